-- Masters: chart of accounts with customers and suppliers, and the parties
-- and groupings the accounts refer to. Account codes are texts: group and
-- ledger parts of 2 characters, the account part the rest.

CREATE TABLE PianoConti (
  Gruppo TEXT NOT NULL,
  Mastro TEXT NOT NULL,
  Conto TEXT NOT NULL,
  Tipo TEXT,
  Descrizione TEXT,
  RagSoc TEXT,
  RagSoc2 TEXT,
  StatoGiurid TEXT,
  Sesso TEXT,
  CodFisc TEXT,
  PartIva TEXT,
  CodTrascodifica TEXT,
  FECodIPA TEXT,
  DataAp DATE,
  Indirizzo TEXT,
  CAP TEXT,
  Localita TEXT,
  Comune TEXT,
  Pr TEXT,
  Stato TEXT,
  Telefono TEXT,
  Telefono1 TEXT,
  Telefono2 TEXT,
  Fax TEXT,
  EMail TEXT,
  PersRiferimento TEXT,
  NoteCf LONGTEXT,
  DatNascita DATE,
  LocalitaNascita TEXT,
  PrNascita TEXT,
  StatoNascita TEXT,
  Listino TEXT,
  Categoria TEXT,
  Zona TEXT,
  Agente1 TEXT,
  IndSped TEXT,
  Pagamento TEXT,
  Banca TEXT,
  CCorrente TEXT,
  RagRB TEXT,
  RagDDT TEXT,
  Moneta TEXT,
  CDC TEXT,
  Fido NUMERIC(19,4),
  Rischio NUMERIC(19,4),
  Sconto TEXT,
  PercRicListClie DOUBLE PRECISION,
  SpeseBan TEXT,
  MeseNoEf1 SMALLINT,
  MeseNoEf2 SMALLINT,
  GioMesSucc1 SMALLINT,
  GioMesSucc2 SMALLINT,
  BlackList TEXT,
  IvaCassaDisabil TEXT,
  DataProcConcDa DATE,
  DataProcConcA DATE,
  BeneServizio TEXT,
  OperazRilev TEXT,
  CliForFittizio TEXT,
  SoggRitAcconto TEXT,
  Cointest TEXT,
  GruppoContr TEXT,
  MastroContr TEXT,
  ContoContr TEXT,
  PRIMARY KEY (Gruppo, Mastro, Conto)
);

-- Joint holders of an account and their shares.
CREATE TABLE PdcCointTest (
  Cointest TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Cointest)
);

CREATE TABLE PdcCointDett (
  Cointest TEXT NOT NULL,
  Gruppo TEXT NOT NULL,
  Mastro TEXT NOT NULL,
  Conto TEXT NOT NULL,
  Perc DOUBLE PRECISION,
  PRIMARY KEY (Cointest, Gruppo, Mastro, Conto)
);

-- Countries; Cee "N" marks a country outside the European Union.
CREATE TABLE Stati (
  Stato TEXT NOT NULL,
  Descrizione TEXT,
  Iso TEXT,
  Cee TEXT,
  PRIMARY KEY (Stato)
);

-- Region of a postcode by its first two characters.
CREATE TABLE Cap (
  IniCap TEXT NOT NULL,
  Regione TEXT,
  PRIMARY KEY (IniCap)
);

CREATE TABLE Categorie (
  Categoria TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Categoria)
);

CREATE TABLE Agenti (
  Agente TEXT NOT NULL,
  Descrizione TEXT,
  SubAgente TEXT,
  TipoCalcolo TEXT,
  TipoLiquid TEXT,
  Valuta TEXT,
  Provv DOUBLE PRECISION,
  PRIMARY KEY (Agente)
);

CREATE TABLE Banche (
  Banca TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Banca)
);

CREATE TABLE CentriDiCosto (
  CentroDiCosto TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (CentroDiCosto)
);
