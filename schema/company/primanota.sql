-- Ledger: the transit entries of invoices (…Fatt) before their transfer, the
-- general ledger and its second set (…Fitt) with the same shape, the account
-- progressives and the VAT books. "Mon" amounts are in the registration
-- currency, the plain ones in the accounting currency.

-- Trasferito: Null until the movement is exported, then "S".
CREATE TABLE MovPnTesFatt (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  DataReg DATE,
  DataDoc DATE,
  DataProt DATE,
  Causale TEXT,
  InValuta TEXT,
  DescrAgg TEXT,
  Pagamento TEXT,
  PreDoc TEXT,
  PreProt TEXT,
  NumDoc TEXT,
  NumProt INTEGER,
  PreDocOrig TEXT,
  NumDocOrig TEXT,
  DataDocOrig DATE,
  Moneta TEXT,
  Cambio DOUBLE PRECISION,
  PeriodoIva SMALLINT,
  AnnoIva SMALLINT,
  AnnoFat SMALLINT,
  NumRifFat INTEGER,
  RagRB TEXT,
  Banca TEXT,
  RifAnniPrec TEXT,
  Contratto TEXT,
  CIG TEXT,
  CUP TEXT,
  BlackList TEXT,
  IvaPerCassa TEXT,
  Trasferito TEXT,
  CentroDiCosto TEXT,
  DescrCausale TEXT,
  DescrLib TEXT,
  StatoGio TEXT,
  StatoIva TEXT,
  FlagPartChiusa TEXT,
  DatiIntraCee TEXT,
  DataScad DATE,
  PRIMARY KEY (Anno, NumReg)
);
CREATE INDEX MovPnTesFatt_Fattura ON MovPnTesFatt (AnnoFat, NumRifFat);

-- TipoPartita "1" ledger account, "3" customer; DareAvere "D"/"A";
-- Forzatura "I" marks the VAT-account row.
CREATE TABLE MovPnDettFatt (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigReg INTEGER NOT NULL,
  RigLiv INTEGER,
  PreProt TEXT,
  NumProt INTEGER,
  DataProt DATE,
  PreDoc TEXT,
  NumDoc TEXT,
  DataDoc DATE,
  TipoPartita TEXT,
  GruppoPartita TEXT,
  MastroPartita TEXT,
  ContoPartita TEXT,
  TipoCPartita TEXT,
  GruppoCPartita TEXT,
  MastroCPartita TEXT,
  ContoCPartita TEXT,
  DareAvere TEXT,
  ImportoMon NUMERIC(19,4),
  Importo NUMERIC(19,4),
  ImpostaMon NUMERIC(19,4),
  Imposta NUMERIC(19,4),
  ImpostaIndetrMon NUMERIC(19,4),
  ImpostaIndetr NUMERIC(19,4),
  Cambio DOUBLE PRECISION,
  Iva TEXT,
  BeneUsato TEXT,
  CentroDiCosto TEXT,
  Forzatura TEXT,
  CompGiornMens TEXT,
  DataCompDa DATE,
  DataCompA DATE,
  BlackList TEXT,
  IvaPerCassa TEXT,
  DescrAgg TEXT,
  ForzaturaMonCor TEXT,
  FlagPartChiusa TEXT,
  PRIMARY KEY (Anno, NumReg, RigReg)
);

CREATE TABLE MovPnIvaFatt (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigaIva INTEGER NOT NULL,
  TipoPartita TEXT,
  GruppoPartita TEXT,
  MastroPartita TEXT,
  ContoPartita TEXT,
  Iva TEXT,
  ImponibileMon NUMERIC(19,4),
  Imponibile NUMERIC(19,4),
  ImpostaMon NUMERIC(19,4),
  Imposta NUMERIC(19,4),
  ImpVentilazione NUMERIC(19,4),
  ImponibileNDMon NUMERIC(19,4),
  ImponibileND NUMERIC(19,4),
  ImpostaNDMon NUMERIC(19,4),
  ImpostaND NUMERIC(19,4),
  Forzatura TEXT,
  PRIMARY KEY (Anno, NumReg, RigaIva)
);

-- StatoGio and StatoIva are the print marks of the journal and VAT books.
CREATE TABLE MovPnTes (LIKE MovPnTesFatt);
CREATE INDEX MovPnTes_Fattura ON MovPnTes (AnnoFat, NumRifFat);
CREATE TABLE MovPnDett (LIKE MovPnDettFatt);
CREATE TABLE MovPnIva (LIKE MovPnIvaFatt);

CREATE TABLE MovPnTesFitt (LIKE MovPnTesFatt);
CREATE TABLE MovPnDettFitt (LIKE MovPnDettFatt);
CREATE TABLE MovPnIvaFitt (LIKE MovPnIvaFatt);

-- Account progressives per year; created with the key only, amounts start at 0.
CREATE TABLE PdcProg (
  Anno SMALLINT NOT NULL,
  PartTipo TEXT NOT NULL,
  CoPartGruppo TEXT NOT NULL,
  CoPartMastro TEXT NOT NULL,
  CoPartConto TEXT NOT NULL,
  SaldoIniziale NUMERIC(19,4) DEFAULT 0,
  ProgrDare NUMERIC(19,4) DEFAULT 0,
  ProgrAvere NUMERIC(19,4) DEFAULT 0,
  UltAgg DATE,
  PRIMARY KEY (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto)
);

-- VAT books by year, register kind and protocol prefix.
CREATE TABLE LibriIva (
  Anno SMALLINT NOT NULL,
  TipoReg TEXT NOT NULL,
  Pref TEXT NOT NULL,
  Attivita TEXT,
  PRIMARY KEY (Anno, TipoReg, Pref)
);

-- VAT settlement settings by year and activity; TipoLiq "M" monthly.
CREATE TABLE IvaRiep (
  Anno SMALLINT NOT NULL,
  DitAttivita TEXT NOT NULL,
  TipoLiq TEXT,
  IvaPerCassaDa DATE,
  IvaPerCassaA DATE,
  PRIMARY KEY (Anno, DitAttivita)
);
