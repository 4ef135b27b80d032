-- Stock movements with their staging twins, lots and the stock summaries.
-- A twin ("App") has exactly the columns and key of its live table: rows are
-- staged there and copied back field by field.

CREATE TABLE MovMagTes (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  DataReg DATE,
  MagCausale TEXT,
  MagazzinoProv TEXT,
  MagazzinoDest TEXT,
  GruppoCliFor TEXT,
  MastroCliFor TEXT,
  ContoCliFor TEXT,
  Listino TEXT,
  Moneta TEXT,
  Cambio DOUBLE PRECISION,
  CambioDocOrig DOUBLE PRECISION,
  ImportoSpese NUMERIC(19,4),
  AutMan TEXT,
  Note TEXT,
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
  Articolo TEXT,
  UM TEXT,
  FatCon DOUBLE PRECISION,
  Qta DOUBLE PRECISION,
  QtaAggMag DOUBLE PRECISION,
  ValUnitario NUMERIC(19,4),
  ValTotale NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValScarico NUMERIC(19,4),
  ValScaricoLire NUMERIC(19,4),
  FlagStato TEXT,
  CopiaTaglia SMALLINT,
  TipoProv TEXT,
  AnnoRifProv SMALLINT,
  NumRifProv INTEGER,
  RigaRifProv INTEGER,
  Lunghezza DOUBLE PRECISION,
  Larghezza DOUBLE PRECISION,
  Altezza DOUBLE PRECISION,
  DescPers1 TEXT,
  DescPers2 TEXT,
  DescPers3 TEXT,
  DescPers4 TEXT,
  DescPers5 TEXT,
  DescPers6 TEXT,
  DescPers7 TEXT,
  DescPers8 TEXT,
  DescPers9 TEXT,
  DescPers10 TEXT,
  ValUnitDocOrig NUMERIC(19,4),
  ValTotDocOrig NUMERIC(19,4),
  ListDaAgg TEXT,
  ListDaAggClie TEXT,
  PRIMARY KEY (Anno, NumReg, RigReg)
);
CREATE INDEX MovMagDett_RigLiv ON MovMagDett (Anno, NumReg, RigLiv);
CREATE TABLE MovMagDettApp (LIKE MovMagDett);

CREATE TABLE MovMagLiv (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
  RigLivDoc INTEGER,
  UM TEXT,
  FatCon DOUBLE PRECISION,
  Qta DOUBLE PRECISION,
  QtaAggMag DOUBLE PRECISION,
  ValUnitario NUMERIC(19,4),
  ValTotale NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValScarico NUMERIC(19,4),
  ValScaricoLire NUMERIC(19,4),
  FlagStato TEXT,
  PRIMARY KEY (Anno, NumReg, RigLiv, Livello1, Livello2)
);
CREATE TABLE MovMagLivApp (LIKE MovMagLiv);

CREATE TABLE MovMagMatr (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Matricola TEXT NOT NULL,
  TipOpe TEXT NOT NULL,
  PRIMARY KEY (Anno, NumReg, RigLiv, Matricola, TipOpe)
);
CREATE TABLE MovMagMatrApp (LIKE MovMagMatr);

-- Lot rows of a movement or of a document (a document's NumRif is kept in
-- NumReg); the lot is identified by article, supplier, lot and progressive.
CREATE TABLE MovMagRintraccia (
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Articolo TEXT NOT NULL,
  GruppoCliFor TEXT NOT NULL,
  MastroCliFor TEXT NOT NULL,
  ContoCliFor TEXT NOT NULL,
  Lotto TEXT NOT NULL,
  NrProgLotto SMALLINT NOT NULL,
  DataReg DATE,
  Qta DOUBLE PRECISION,
  TipOpe TEXT,
  LottoPrec TEXT,
  NrProgLottoPrec SMALLINT,
  ArticoloProd TEXT,
  GruppoProd TEXT,
  MastroProd TEXT,
  ContoProd TEXT,
  LottoProd TEXT,
  NrProgLottoProd SMALLINT,
  PRIMARY KEY (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto)
);
CREATE TABLE MovMagRintracciaApp (LIKE MovMagRintraccia);

-- Lot register: Chiuso "A" open, "C" closed.
CREATE TABLE Lotti (
  Articolo TEXT NOT NULL,
  GruppoCliFor TEXT NOT NULL,
  MastroCliFor TEXT NOT NULL,
  ContoCliFor TEXT NOT NULL,
  Lotto TEXT NOT NULL,
  NrProgLotto SMALLINT NOT NULL,
  Chiuso TEXT,
  PRIMARY KEY (Articolo, GruppoCliFor, MastroCliFor, ContoCliFor, Lotto, NrProgLotto)
);

-- Stock progressives per year, warehouse, article and levels. A row is
-- created with its key only and then added to, so every number starts at 0.
CREATE TABLE ArticoliProg (
  Anno SMALLINT NOT NULL,
  Magazzino TEXT NOT NULL,
  Articolo TEXT NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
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

-- Yearly costs of an article; created with its key only, numbers start at 0.
CREATE TABLE ArticoliCosti (
  Anno SMALLINT NOT NULL,
  Articolo TEXT NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
  MedioPonderale NUMERIC(19,4) DEFAULT 0,
  MedioPonderaleLire NUMERIC(19,4) DEFAULT 0,
  CMPValido TEXT,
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
  Articolo TEXT NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
  GruppoFor TEXT NOT NULL,
  MastroFor TEXT NOT NULL,
  ContoFor TEXT NOT NULL,
  Moneta TEXT,
  CostoUltimo DOUBLE PRECISION,
  UltUM TEXT,
  DataUltAcq DATE,
  PRIMARY KEY (Articolo, Livello1, Livello2, GruppoFor, MastroFor, ContoFor)
);
