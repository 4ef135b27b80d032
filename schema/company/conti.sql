-- Masters: chart of accounts with customers and suppliers, and the parties
-- and groupings the accounts refer to. Account codes are texts: group and
-- ledger parts of 2 characters, the account part the rest.

CREATE TABLE PianoConti (
  Gruppo VARCHAR NOT NULL,
  Mastro VARCHAR NOT NULL,
  Conto VARCHAR NOT NULL,
  Tipo VARCHAR,
  Descrizione VARCHAR,
  RagSoc VARCHAR,
  RagSoc2 VARCHAR,
  StatoGiurid VARCHAR,
  Sesso VARCHAR,
  CodFisc VARCHAR,
  PartIva VARCHAR,
  CodTrascodifica VARCHAR,
  FECodIPA VARCHAR,
  DataAp DATE,
  Indirizzo VARCHAR,
  CAP VARCHAR,
  Localita VARCHAR,
  Comune VARCHAR,
  Pr VARCHAR,
  Stato VARCHAR,
  Telefono VARCHAR,
  Telefono1 VARCHAR,
  Telefono2 VARCHAR,
  Fax VARCHAR,
  EMail VARCHAR,
  PersRiferimento VARCHAR,
  NoteCf TEXT,
  DatNascita DATE,
  LocalitaNascita VARCHAR,
  PrNascita VARCHAR,
  StatoNascita VARCHAR,
  Listino VARCHAR,
  Categoria VARCHAR,
  Zona VARCHAR,
  Agente1 VARCHAR,
  IndSped VARCHAR,
  Pagamento VARCHAR,
  Banca VARCHAR,
  CCorrente VARCHAR,
  RagRB VARCHAR,
  RagDDT VARCHAR,
  Moneta VARCHAR,
  CDC VARCHAR,
  Fido NUMERIC(19,4),
  Rischio NUMERIC(19,4),
  Sconto VARCHAR,
  PercRicListClie DOUBLE PRECISION,
  SpeseBan VARCHAR,
  MeseNoEf1 SMALLINT,
  MeseNoEf2 SMALLINT,
  GioMesSucc1 SMALLINT,
  GioMesSucc2 SMALLINT,
  BlackList VARCHAR,
  IvaCassaDisabil VARCHAR,
  DataProcConcDa DATE,
  DataProcConcA DATE,
  BeneServizio VARCHAR,
  OperazRilev VARCHAR,
  CliForFittizio VARCHAR,
  SoggRitAcconto VARCHAR,
  Cointest VARCHAR,
  GruppoContr VARCHAR,
  MastroContr VARCHAR,
  ContoContr VARCHAR,
  PRIMARY KEY (Gruppo, Mastro, Conto)
);

-- Joint holders of an account and their shares.
CREATE TABLE PdcCointTest (
  Cointest VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Cointest)
);

CREATE TABLE PdcCointDett (
  Cointest VARCHAR NOT NULL,
  Gruppo VARCHAR NOT NULL,
  Mastro VARCHAR NOT NULL,
  Conto VARCHAR NOT NULL,
  Perc DOUBLE PRECISION,
  PRIMARY KEY (Cointest, Gruppo, Mastro, Conto)
);

-- Countries; Cee "N" marks a country outside the European Union.
CREATE TABLE Stati (
  Stato VARCHAR NOT NULL,
  Descrizione VARCHAR,
  Iso VARCHAR,
  Cee VARCHAR,
  PRIMARY KEY (Stato)
);

-- Region of a postcode by its first two characters.
CREATE TABLE Cap (
  IniCap VARCHAR NOT NULL,
  Regione VARCHAR,
  PRIMARY KEY (IniCap)
);

CREATE TABLE Categorie (
  Categoria VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Categoria)
);

CREATE TABLE Agenti (
  Agente VARCHAR NOT NULL,
  Descrizione VARCHAR,
  SubAgente VARCHAR,
  TipoCalcolo VARCHAR,
  TipoLiquid VARCHAR,
  Valuta VARCHAR,
  Provv DOUBLE PRECISION,
  PRIMARY KEY (Agente)
);

CREATE TABLE Banche (
  Banca VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Banca)
);

CREATE TABLE CentriDiCosto (
  CentroDiCosto VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (CentroDiCosto)
);
