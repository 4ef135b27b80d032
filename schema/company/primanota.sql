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
  Causale VARCHAR,
  InValuta VARCHAR,
  DescrAgg VARCHAR,
  Pagamento VARCHAR,
  PreDoc VARCHAR,
  PreProt VARCHAR,
  NumDoc VARCHAR,
  NumProt INTEGER,
  PreDocOrig VARCHAR,
  NumDocOrig VARCHAR,
  DataDocOrig DATE,
  Moneta VARCHAR,
  Cambio DOUBLE PRECISION,
  PeriodoIva SMALLINT,
  AnnoIva SMALLINT,
  AnnoFat SMALLINT,
  NumRifFat INTEGER,
  RagRB VARCHAR,
  Banca VARCHAR,
  RifAnniPrec VARCHAR,
  Contratto VARCHAR,
  CIG VARCHAR,
  CUP VARCHAR,
  BlackList VARCHAR,
  IvaPerCassa VARCHAR,
  Trasferito VARCHAR,
  CentroDiCosto VARCHAR,
  DescrCausale VARCHAR,
  DescrLib VARCHAR,
  StatoGio VARCHAR,
  StatoIva VARCHAR,
  FlagPartChiusa VARCHAR,
  DatiIntraCee VARCHAR,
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
  PreProt VARCHAR,
  NumProt INTEGER,
  DataProt DATE,
  PreDoc VARCHAR,
  NumDoc VARCHAR,
  DataDoc DATE,
  TipoPartita VARCHAR,
  GruppoPartita VARCHAR,
  MastroPartita VARCHAR,
  ContoPartita VARCHAR,
  TipoCPartita VARCHAR,
  GruppoCPartita VARCHAR,
  MastroCPartita VARCHAR,
  ContoCPartita VARCHAR,
  DareAvere VARCHAR,
  ImportoMon NUMERIC(19,4),
  Importo NUMERIC(19,4),
  ImpostaMon NUMERIC(19,4),
  Imposta NUMERIC(19,4),
  ImpostaIndetrMon NUMERIC(19,4),
  ImpostaIndetr NUMERIC(19,4),
  Cambio DOUBLE PRECISION,
  Iva VARCHAR,
  BeneUsato VARCHAR,
  CentroDiCosto VARCHAR,
  Forzatura VARCHAR,
  CompGiornMens VARCHAR,
  DataCompDa DATE,
  DataCompA DATE,
  BlackList VARCHAR,
  IvaPerCassa VARCHAR,
  DescrAgg VARCHAR,
  ForzaturaMonCor VARCHAR,
  FlagPartChiusa VARCHAR,
  PRIMARY KEY (Anno, NumReg, RigReg)
);
CREATE INDEX MovPnDettFatt_Protocollo ON MovPnDettFatt (PreProt, NumProt, DataProt);

CREATE TABLE MovPnIvaFatt (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigaIva INTEGER NOT NULL,
  TipoPartita VARCHAR,
  GruppoPartita VARCHAR,
  MastroPartita VARCHAR,
  ContoPartita VARCHAR,
  Iva VARCHAR,
  ImponibileMon NUMERIC(19,4),
  Imponibile NUMERIC(19,4),
  ImpostaMon NUMERIC(19,4),
  Imposta NUMERIC(19,4),
  ImpVentilazione NUMERIC(19,4),
  ImponibileNDMon NUMERIC(19,4),
  ImponibileND NUMERIC(19,4),
  ImpostaNDMon NUMERIC(19,4),
  ImpostaND NUMERIC(19,4),
  Forzatura VARCHAR,
  PRIMARY KEY (Anno, NumReg, RigaIva)
);

-- StatoGio and StatoIva are the print marks of the journal and VAT books.
CREATE TABLE MovPnTes (LIKE MovPnTesFatt);
CREATE INDEX MovPnTes_Fattura ON MovPnTes (AnnoFat, NumRifFat);
-- The ledger numbers run on across the years: the next one is the highest of all.
CREATE INDEX MovPnTes_Numero ON MovPnTes (NumReg);
CREATE TABLE MovPnDett (LIKE MovPnDettFatt);
CREATE INDEX MovPnDett_Protocollo ON MovPnDett (PreProt, NumProt, DataProt);
CREATE TABLE MovPnIva (LIKE MovPnIvaFatt);

CREATE TABLE MovPnTesFitt (LIKE MovPnTesFatt);
CREATE TABLE MovPnDettFitt (LIKE MovPnDettFatt);
CREATE TABLE MovPnIvaFitt (LIKE MovPnIvaFatt);

-- Account progressives per year; created with the key only, amounts start at 0.
CREATE TABLE PdcProg (
  Anno SMALLINT NOT NULL,
  PartTipo VARCHAR NOT NULL,
  CoPartGruppo VARCHAR NOT NULL,
  CoPartMastro VARCHAR NOT NULL,
  CoPartConto VARCHAR NOT NULL,
  SaldoIniziale NUMERIC(19,4) DEFAULT 0,
  ProgrDare NUMERIC(19,4) DEFAULT 0,
  ProgrAvere NUMERIC(19,4) DEFAULT 0,
  UltAgg DATE,
  PRIMARY KEY (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto)
);

-- VAT books by year, register kind and protocol prefix.
CREATE TABLE LibriIva (
  Anno SMALLINT NOT NULL,
  TipoReg VARCHAR NOT NULL,
  Pref VARCHAR NOT NULL,
  Attivita VARCHAR,
  PRIMARY KEY (Anno, TipoReg, Pref)
);

-- VAT settlement settings by year and activity; TipoLiq "M" monthly.
CREATE TABLE IvaRiep (
  Anno SMALLINT NOT NULL,
  DitAttivita VARCHAR NOT NULL,
  TipoLiq VARCHAR,
  IvaPerCassaDa DATE,
  IvaPerCassaA DATE,
  PRIMARY KEY (Anno, DitAttivita)
);
