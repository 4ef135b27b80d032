-- Masters: causals, document types, VAT codes, charges, payment terms,
-- currencies and the logistics code tables.

CREATE TABLE Causali (
  Causale VARCHAR NOT NULL,
  Descrizione VARCHAR,
  TipoCausale VARCHAR,
  TipoReg VARCHAR,
  InValuta VARCHAR,
  RegInsoluto VARCHAR,
  CausRit VARCHAR,
  IntraCee VARCHAR,
  RevCharge VARCHAR,
  ImportNoCee VARCHAR,
  ImportAutRsm VARCHAR,
  CausConcatenata VARCHAR,
  CoPartGruppo VARCHAR,
  CoPartMastro VARCHAR,
  CoPartConto VARCHAR,
  IvaGruppo VARCHAR,
  IvaMastro VARCHAR,
  IvaConto VARCHAR,
  PartGruppo VARCHAR,
  PartMastro VARCHAR,
  PartConto VARCHAR,
  NotaVar VARCHAR,
  FattDett VARCHAR,
  RegimeMargine VARCHAR,
  SplitPay VARCHAR,
  SegnoPrinc VARCHAR,
  Trasportatori VARCHAR,
  PRIMARY KEY (Causale)
);

-- Warehouse causals: what a stock movement does to the progressives.
CREATE TABLE MagCausali (
  MagCausale VARCHAR NOT NULL,
  Descrizione VARCHAR,
  TipoMov VARCHAR,
  CarScar VARCHAR,
  Segno VARCHAR,
  Prov VARCHAR,
  Dest VARCHAR,
  QualeProgrQta SMALLINT,
  AggMedioCar VARCHAR,
  AggMedioPon VARCHAR,
  AggCostoUlt VARCHAR,
  AcqVen VARCHAR,
  ValorizzScarico VARCHAR,
  RipartSpese VARCHAR,
  MagCausaleDiBa VARCHAR,
  MagScaricoComp VARCHAR,
  PRIMARY KEY (MagCausale)
);

-- Document types: Tipo "F" invoices, "B" DDTs; Segno "-" credit notes.
CREATE TABLE FattDocumenti (
  FattDocumento VARCHAR NOT NULL,
  Descrizione VARCHAR,
  Tipo VARCHAR,
  Interno VARCHAR,
  Segno VARCHAR,
  RegimeMargine VARCHAR,
  MagCausale VARCHAR,
  MagCausaleRientro VARCHAR,
  Causale VARCHAR,
  CausaleSosp VARCHAR,
  TabSconti VARCHAR,
  PRIMARY KEY (FattDocumento)
);

-- VAT codes: TipoIva "0"/"1" taxable, "2" to "5" exempt.
CREATE TABLE TabIva (
  Iva VARCHAR NOT NULL,
  Aliquota DOUBLE PRECISION,
  TipoIva VARCHAR,
  DescrizioneBreve VARCHAR,
  Descrizione VARCHAR,
  DescrMemo TEXT,
  ApplBolloEse VARCHAR,
  RevCharge VARCHAR,
  PRIMARY KEY (Iva)
);

CREATE TABLE Spese (
  Spesa VARCHAR NOT NULL,
  Descrizione VARCHAR,
  Gruppo VARCHAR,
  Mastro VARCHAR,
  Conto VARCHAR,
  AddebitoIva VARCHAR,
  RifStampa VARCHAR,
  TipoAddebito VARCHAR,
  Percentuale DOUBLE PRECISION,
  Importo NUMERIC(19,4),
  ImportoLire NUMERIC(19,4),
  ImportoMin NUMERIC(19,4),
  ImportoMinLire NUMERIC(19,4),
  ImportoMax NUMERIC(19,4),
  ImportoMaxLire NUMERIC(19,4),
  SoggScontoPagam VARCHAR,
  SoggRitAcc VARCHAR,
  Iva VARCHAR,
  Moneta VARCHAR,
  PRIMARY KEY (Spesa)
);

-- Stamp duty settings; only the first row is read.
CREATE TABLE TaBolli (
  CodEseBollo VARCHAR,
  GruppoBol VARCHAR,
  MastroBol VARCHAR,
  ContoBol VARCHAR,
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
  Pagamento VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PagTipo VARCHAR,
  Decorrenza VARCHAR,
  Periodicita VARCHAR,
  NumScad SMALLINT,
  TrattamIva VARCHAR,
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
  ScadValuta VARCHAR,
  Spesa VARCHAR,
  PRIMARY KEY (Pagamento)
);

CREATE TABLE PagTipi (
  PagTipo VARCHAR NOT NULL,
  Descrizione VARCHAR,
  TipoEffetto VARCHAR,
  AddBolli VARCHAR,
  RegIncAut VARCHAR,
  Gruppo VARCHAR,
  Mastro VARCHAR,
  Conto VARCHAR,
  Causale VARCHAR,
  PRIMARY KEY (PagTipo)
);

-- Currencies: NumDec decimals of amounts, NumDecGest of unit prices;
-- Operatore "/" when the rate is units per euro, "*" when euro per unit.
CREATE TABLE Monete (
  Moneta VARCHAR NOT NULL,
  Descrizione VARCHAR,
  NumDec SMALLINT,
  NumDecGest SMALLINT,
  Operatore VARCHAR,
  Cee VARCHAR,
  PRIMARY KEY (Moneta)
);

-- Price-rounding bands, read in order of FinoA.
CREATE TABLE ArrotLire (
  FinoA DOUBLE PRECISION,
  ValArrot DOUBLE PRECISION,
  TipoArrot VARCHAR
);

CREATE TABLE ArrotEuro (
  FinoA DOUBLE PRECISION,
  ValArrot DOUBLE PRECISION,
  TipoArrot VARCHAR
);

CREATE TABLE Magazzini (
  Magazzino VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Magazzino)
);

CREATE TABLE CauTrasporti (
  CauTrasporto VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (CauTrasporto)
);

CREATE TABLE Rese (
  Resa VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Resa)
);

CREATE TABLE Trasporti (
  Trasporto VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Trasporto)
);

CREATE TABLE Vettori (
  Vettore VARCHAR NOT NULL,
  Descrizione VARCHAR,
  CodTrascodifica VARCHAR,
  Targa VARCHAR,
  PRIMARY KEY (Vettore)
);

CREATE TABLE Lingue (
  Lingua VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (Lingua)
);

-- Generic code tables, one family per TipoTab ("FETipDoc": e-invoice
-- document types).
CREATE TABLE Decodifiche (
  TipoTab VARCHAR NOT NULL,
  Codice VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (TipoTab, Codice)
);
