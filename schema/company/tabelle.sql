-- Masters: causals, document types, VAT codes, charges, payment terms,
-- currencies and the logistics code tables.

CREATE TABLE Causali (
  Causale TEXT NOT NULL,
  Descrizione TEXT,
  TipoCausale TEXT,
  TipoReg TEXT,
  InValuta TEXT,
  RegInsoluto TEXT,
  CausRit TEXT,
  IntraCee TEXT,
  RevCharge TEXT,
  ImportNoCee TEXT,
  ImportAutRsm TEXT,
  CausConcatenata TEXT,
  CoPartGruppo TEXT,
  CoPartMastro TEXT,
  CoPartConto TEXT,
  IvaGruppo TEXT,
  IvaMastro TEXT,
  IvaConto TEXT,
  PartGruppo TEXT,
  PartMastro TEXT,
  PartConto TEXT,
  NotaVar TEXT,
  FattDett TEXT,
  RegimeMargine TEXT,
  SplitPay TEXT,
  SegnoPrinc TEXT,
  Trasportatori TEXT,
  PRIMARY KEY (Causale)
);

-- Warehouse causals: what a stock movement does to the progressives.
CREATE TABLE MagCausali (
  MagCausale TEXT NOT NULL,
  Descrizione TEXT,
  TipoMov TEXT,
  CarScar TEXT,
  Segno TEXT,
  Prov TEXT,
  Dest TEXT,
  QualeProgrQta SMALLINT,
  AggMedioCar TEXT,
  AggMedioPon TEXT,
  AggCostoUlt TEXT,
  AcqVen TEXT,
  ValorizzScarico TEXT,
  RipartSpese TEXT,
  MagCausaleDiBa TEXT,
  MagScaricoComp TEXT,
  PRIMARY KEY (MagCausale)
);

-- Document types: Tipo "F" invoices, "B" DDTs; Segno "-" credit notes.
CREATE TABLE FattDocumenti (
  FattDocumento TEXT NOT NULL,
  Descrizione TEXT,
  Tipo TEXT,
  Interno TEXT,
  Segno TEXT,
  RegimeMargine TEXT,
  MagCausale TEXT,
  MagCausaleRientro TEXT,
  Causale TEXT,
  CausaleSosp TEXT,
  TabSconti TEXT,
  PRIMARY KEY (FattDocumento)
);

-- VAT codes: TipoIva "0"/"1" taxable, "2" to "5" exempt.
CREATE TABLE TabIva (
  Iva TEXT NOT NULL,
  Aliquota DOUBLE PRECISION,
  TipoIva TEXT,
  DescrizioneBreve TEXT,
  Descrizione TEXT,
  DescrMemo LONGTEXT,
  ApplBolloEse TEXT,
  RevCharge TEXT,
  PRIMARY KEY (Iva)
);

CREATE TABLE Spese (
  Spesa TEXT NOT NULL,
  Descrizione TEXT,
  Gruppo TEXT,
  Mastro TEXT,
  Conto TEXT,
  AddebitoIva TEXT,
  RifStampa TEXT,
  TipoAddebito TEXT,
  Percentuale DOUBLE PRECISION,
  Importo NUMERIC(19,4),
  ImportoLire NUMERIC(19,4),
  ImportoMin NUMERIC(19,4),
  ImportoMinLire NUMERIC(19,4),
  ImportoMax NUMERIC(19,4),
  ImportoMaxLire NUMERIC(19,4),
  SoggScontoPagam TEXT,
  SoggRitAcc TEXT,
  Iva TEXT,
  Moneta TEXT,
  PRIMARY KEY (Spesa)
);

-- Stamp duty settings; only the first row is read.
CREATE TABLE TaBolli (
  CodEseBollo TEXT,
  GruppoBol TEXT,
  MastroBol TEXT,
  ContoBol TEXT,
  PercBolloTratte DOUBLE PRECISION,
  MaxNoBollo NUMERIC(19,4),
  MaxNoBolloLire NUMERIC(19,4),
  BolloEsente NUMERIC(19,4),
  BolloEsenteLire NUMERIC(19,4),
  Arrotond NUMERIC(19,4),
  ArrotondLire NUMERIC(19,4),
  Sca1BolRB NUMERIC(19,4),
  Sca1BolRBLire NUMERIC(19,4),
  Sca2BolRB NUMERIC(19,4),
  Sca2BolRBLire NUMERIC(19,4),
  Sca3BolRB NUMERIC(19,4),
  Sca3BolRBLire NUMERIC(19,4),
  Sca4BolRB NUMERIC(19,4),
  Sca4BolRBLire NUMERIC(19,4),
  Sca5BolRB NUMERIC(19,4),
  Sca5BolRBLire NUMERIC(19,4),
  Bollo1RB NUMERIC(19,4),
  Bollo1RBLire NUMERIC(19,4),
  Bollo2RB NUMERIC(19,4),
  Bollo2RBLire NUMERIC(19,4),
  Bollo3RB NUMERIC(19,4),
  Bollo3RBLire NUMERIC(19,4),
  Bollo4RB NUMERIC(19,4),
  Bollo4RBLire NUMERIC(19,4),
  Bollo5RB NUMERIC(19,4),
  Bollo5RBLire NUMERIC(19,4)
);

-- Payment terms: one Periodo/Percentuale pair per instalment, up to twelve.
CREATE TABLE Pagamenti (
  Pagamento TEXT NOT NULL,
  Descrizione TEXT,
  PagTipo TEXT,
  Decorrenza TEXT,
  Periodicita TEXT,
  NumScad SMALLINT,
  TrattamIva TEXT,
  GiornoFisso SMALLINT,
  NumGGMM SMALLINT,
  Periodo1 SMALLINT,
  Percentuale1 DOUBLE PRECISION,
  Periodo2 SMALLINT,
  Percentuale2 DOUBLE PRECISION,
  Periodo3 SMALLINT,
  Percentuale3 DOUBLE PRECISION,
  Periodo4 SMALLINT,
  Percentuale4 DOUBLE PRECISION,
  Periodo5 SMALLINT,
  Percentuale5 DOUBLE PRECISION,
  Periodo6 SMALLINT,
  Percentuale6 DOUBLE PRECISION,
  Periodo7 SMALLINT,
  Percentuale7 DOUBLE PRECISION,
  Periodo8 SMALLINT,
  Percentuale8 DOUBLE PRECISION,
  Periodo9 SMALLINT,
  Percentuale9 DOUBLE PRECISION,
  Periodo10 SMALLINT,
  Percentuale10 DOUBLE PRECISION,
  Periodo11 SMALLINT,
  Percentuale11 DOUBLE PRECISION,
  Periodo12 SMALLINT,
  Percentuale12 DOUBLE PRECISION,
  ScadValuta TEXT,
  Spesa TEXT,
  PRIMARY KEY (Pagamento)
);

CREATE TABLE PagTipi (
  PagTipo TEXT NOT NULL,
  Descrizione TEXT,
  TipoEffetto TEXT,
  AddBolli TEXT,
  RegIncAut TEXT,
  Gruppo TEXT,
  Mastro TEXT,
  Conto TEXT,
  Causale TEXT,
  PRIMARY KEY (PagTipo)
);

-- Currencies: NumDec decimals of amounts, NumDecGest of unit prices;
-- Operatore "/" when the rate is units per euro, "*" when euro per unit.
CREATE TABLE Monete (
  Moneta TEXT NOT NULL,
  Descrizione TEXT,
  NumDec SMALLINT,
  NumDecGest SMALLINT,
  Operatore TEXT,
  Cee TEXT,
  PRIMARY KEY (Moneta)
);

-- Price-rounding bands, read in order of FinoA.
CREATE TABLE ArrotLire (
  FinoA DOUBLE PRECISION,
  ValArrot DOUBLE PRECISION,
  TipoArrot TEXT
);

CREATE TABLE ArrotEuro (
  FinoA DOUBLE PRECISION,
  ValArrot DOUBLE PRECISION,
  TipoArrot TEXT
);

CREATE TABLE Magazzini (
  Magazzino TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Magazzino)
);

CREATE TABLE CauTrasporti (
  CauTrasporto TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (CauTrasporto)
);

CREATE TABLE Rese (
  Resa TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Resa)
);

CREATE TABLE Trasporti (
  Trasporto TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Trasporto)
);

CREATE TABLE Vettori (
  Vettore TEXT NOT NULL,
  Descrizione TEXT,
  CodTrascodifica TEXT,
  Targa TEXT,
  PRIMARY KEY (Vettore)
);

CREATE TABLE Lingue (
  Lingua TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (Lingua)
);

-- Generic code tables, one family per TipoTab ("FETipDoc": e-invoice
-- document types).
CREATE TABLE Decodifiche (
  TipoTab TEXT NOT NULL,
  Codice TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (TipoTab, Codice)
);
