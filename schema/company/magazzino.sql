-- Stock movements with their staging twins, lots and the stock summaries.
-- A twin ("App") has exactly the columns and key of its live table: rows are
-- staged there and copied back field by field.

CREATE TABLE MovMagTes (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  DataReg DATE,
  MagCausale VARCHAR,
  MagazzinoProv VARCHAR,
  MagazzinoDest VARCHAR,
  GruppoCliFor VARCHAR,
  MastroCliFor VARCHAR,
  ContoCliFor VARCHAR,
  Listino VARCHAR,
  Moneta VARCHAR,
  Cambio DOUBLE PRECISION,
  CambioDocOrig DOUBLE PRECISION,
  ImportoSpese NUMERIC(19,4),
  AutMan VARCHAR,
  Note VARCHAR,
  PRIMARY KEY (Anno, NumReg)
);

-- Movement rows: RigReg is the running row number, RigLiv the link to the
-- level rows, serials and lots (the document row's RigLiv).
CREATE TABLE MovMagDett (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigReg INTEGER NOT NULL,
  RigLiv INTEGER,
  RigDoc INTEGER,
  Articolo VARCHAR,
  UM VARCHAR,
  FatCon DOUBLE PRECISION,
  Qta DOUBLE PRECISION,
  QtaAggMag DOUBLE PRECISION,
  ValUnitario NUMERIC(19,4),
  ValTotale NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValScarico NUMERIC(19,4),
  ValScaricoLire NUMERIC(19,4),
  FlagStato VARCHAR,
  CopiaTaglia SMALLINT,
  TipoProv VARCHAR,
  AnnoRifProv SMALLINT,
  NumRifProv INTEGER,
  RigaRifProv INTEGER,
  Lunghezza DOUBLE PRECISION,
  Larghezza DOUBLE PRECISION,
  Altezza DOUBLE PRECISION,
  DescPers1 VARCHAR,
  DescPers2 VARCHAR,
  DescPers3 VARCHAR,
  DescPers4 VARCHAR,
  DescPers5 VARCHAR,
  DescPers6 VARCHAR,
  DescPers7 VARCHAR,
  DescPers8 VARCHAR,
  DescPers9 VARCHAR,
  DescPers10 VARCHAR,
  ValUnitDocOrig NUMERIC(19,4),
  ValTotDocOrig NUMERIC(19,4),
  ListDaAgg VARCHAR,
  ListDaAggClie VARCHAR,
  PRIMARY KEY (Anno, NumReg, RigReg)
);
CREATE INDEX MovMagDett_RigLiv ON MovMagDett (Anno, NumReg, RigLiv);
CREATE TABLE MovMagDettApp (LIKE MovMagDett);

CREATE TABLE MovMagLiv (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  RigLivDoc INTEGER,
  UM VARCHAR,
  FatCon DOUBLE PRECISION,
  Qta DOUBLE PRECISION,
  QtaAggMag DOUBLE PRECISION,
  ValUnitario NUMERIC(19,4),
  ValTotale NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValScarico NUMERIC(19,4),
  ValScaricoLire NUMERIC(19,4),
  FlagStato VARCHAR,
  PRIMARY KEY (Anno, NumReg, RigLiv, Livello1, Livello2)
);
CREATE TABLE MovMagLivApp (LIKE MovMagLiv);

CREATE TABLE MovMagMatr (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Matricola VARCHAR NOT NULL,
  TipOpe VARCHAR NOT NULL,
  PRIMARY KEY (Anno, NumReg, RigLiv, Matricola, TipOpe)
);
CREATE TABLE MovMagMatrApp (LIKE MovMagMatr);

-- Lot rows of a movement or of a document (a document's NumRif is kept in
-- NumReg); the lot is identified by article, supplier, lot and progressive.
-- Every lot-row table has an index on that identity, followed by the columns
-- the balance of a lot sums (document, row, operation, quantity): a balance
-- reads a lot's rows from the index alone, its few entries side by side,
-- however many rows the company has.
CREATE TABLE MovMagRintraccia (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Articolo VARCHAR NOT NULL,
  GruppoCliFor VARCHAR NOT NULL,
  MastroCliFor VARCHAR NOT NULL,
  ContoCliFor VARCHAR NOT NULL,
  Lotto VARCHAR NOT NULL,
  NrProgLotto SMALLINT NOT NULL,
  DataReg DATE,
  Qta DOUBLE PRECISION,
  TipOpe VARCHAR,
  LottoPrec VARCHAR,
  NrProgLottoPrec SMALLINT,
  ArticoloProd VARCHAR,
  GruppoProd VARCHAR,
  MastroProd VARCHAR,
  ContoProd VARCHAR,
  LottoProd VARCHAR,
  NrProgLottoProd SMALLINT,
  PRIMARY KEY (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto)
);
CREATE INDEX MovMagRintraccia_Lotto ON MovMagRintraccia (Articolo, Lotto, NrProgLotto, GruppoCliFor, MastroCliFor, ContoCliFor, Anno, NumReg, RigLiv, TipOpe, Qta);
CREATE TABLE MovMagRintracciaApp (LIKE MovMagRintraccia);
CREATE INDEX MovMagRintracciaApp_Lotto ON MovMagRintracciaApp (Articolo, Lotto, NrProgLotto, GruppoCliFor, MastroCliFor, ContoCliFor, Anno, NumReg, RigLiv, TipOpe, Qta);

-- Lot register: Chiuso "A" open, "C" closed.
CREATE TABLE Lotti (
  Articolo VARCHAR NOT NULL,
  GruppoCliFor VARCHAR NOT NULL,
  MastroCliFor VARCHAR NOT NULL,
  ContoCliFor VARCHAR NOT NULL,
  Lotto VARCHAR NOT NULL,
  NrProgLotto SMALLINT NOT NULL,
  Chiuso VARCHAR,
  PRIMARY KEY (Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto)
);

-- Stock progressives per year, warehouse, article and levels. A row is
-- created with its key only and then added to, so every number starts at 0.
CREATE TABLE ArticoliProg (
  Anno SMALLINT NOT NULL,
  Magazzino VARCHAR NOT NULL,
  Articolo VARCHAR NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  QtaIniziale DOUBLE PRECISION DEFAULT 0,
  QtaCarico DOUBLE PRECISION DEFAULT 0,
  QtaScarico DOUBLE PRECISION DEFAULT 0,
  ValIniziale NUMERIC(19,4) DEFAULT 0,
  ValCarico NUMERIC(19,4) DEFAULT 0,
  ValScarico NUMERIC(19,4) DEFAULT 0,
  ValScaUC NUMERIC(19,4) DEFAULT 0,
  ValInizialeLire NUMERIC(19,4) DEFAULT 0,
  ValCaricoLire NUMERIC(19,4) DEFAULT 0,
  ValScaricoLire NUMERIC(19,4) DEFAULT 0,
  ValScaUCLire NUMERIC(19,4) DEFAULT 0,
  DataUltCarico DATE,
  DataUltScarico DATE,
  ProgrQta1 DOUBLE PRECISION DEFAULT 0,
  ProgrQta2 DOUBLE PRECISION DEFAULT 0,
  ProgrQta3 DOUBLE PRECISION DEFAULT 0,
  ProgrQta4 DOUBLE PRECISION DEFAULT 0,
  ProgrQta5 DOUBLE PRECISION DEFAULT 0,
  ProgrQtaIniz1 DOUBLE PRECISION DEFAULT 0,
  ProgrQtaIniz2 DOUBLE PRECISION DEFAULT 0,
  ProgrQtaIniz3 DOUBLE PRECISION DEFAULT 0,
  ProgrQtaIniz4 DOUBLE PRECISION DEFAULT 0,
  ProgrQtaIniz5 DOUBLE PRECISION DEFAULT 0,
  QtaOrdFor DOUBLE PRECISION DEFAULT 0,
  QtaImpCli NUMERIC(19,4) DEFAULT 0,
  ValImpCli NUMERIC(19,4) DEFAULT 0,
  ValImpCliLire NUMERIC(19,4) DEFAULT 0,
  PRIMARY KEY (Anno, Magazzino, Articolo, Livello1, Livello2)
);
-- The article's stock over every warehouse of a year, read for each row a
-- posting values at the weighted average cost.
CREATE INDEX ArticoliProg_Articolo ON ArticoliProg (Anno, Articolo, Livello1, Livello2);

-- Yearly costs of an article; created with its key only, numbers start at 0.
CREATE TABLE ArticoliCosti (
  Anno SMALLINT NOT NULL,
  Articolo VARCHAR NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  MedioPonderale NUMERIC(19,4) DEFAULT 0,
  MedioPonderaleLire NUMERIC(19,4) DEFAULT 0,
  CMPValido VARCHAR,
  CostoUltimo NUMERIC(19,4) DEFAULT 0,
  CostoUltimoLire NUMERIC(19,4) DEFAULT 0,
  DataCostoUltimo DATE,
  CostoPiu NUMERIC(19,4) DEFAULT 0,
  CostoPiuLire NUMERIC(19,4) DEFAULT 0,
  DataCostoPiu DATE,
  QtaAcquisti DOUBLE PRECISION DEFAULT 0,
  ValAcquisti NUMERIC(19,4) DEFAULT 0,
  ValAcquistiLire NUMERIC(19,4) DEFAULT 0,
  QtaVenduto DOUBLE PRECISION DEFAULT 0,
  ValVenduto NUMERIC(19,4) DEFAULT 0,
  ValVendutoLire NUMERIC(19,4) DEFAULT 0,
  QtaMedioC DOUBLE PRECISION DEFAULT 0,
  ValMedioC NUMERIC(19,4) DEFAULT 0,
  ValMedioCLire NUMERIC(19,4) DEFAULT 0,
  Standard NUMERIC(19,4) DEFAULT 0,
  StandardLire NUMERIC(19,4) DEFAULT 0,
  PRIMARY KEY (Anno, Articolo, Livello1, Livello2)
);

-- What each supplier last charged for an article.
CREATE TABLE ArticoliFor (
  Articolo VARCHAR NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  GruppoFor VARCHAR NOT NULL,
  MastroFor VARCHAR NOT NULL,
  ContoFor VARCHAR NOT NULL,
  Moneta VARCHAR,
  CostoUltimo DOUBLE PRECISION,
  UltUM VARCHAR,
  DataUltAcq DATE,
  PRIMARY KEY (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor)
);
