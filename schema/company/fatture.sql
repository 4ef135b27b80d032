-- Invoice family: the DDT shapes, plus accumulated rows, instalments,
-- e-invoice data and agents' commissions.

-- Stato: Null not printed, "S" printed, "C" posted. Trasferito: Null until
-- the invoice is written to the transfer file, then "S".
CREATE TABLE FatTest (
  LIKE DdtTest,
  AnnoMovProd SMALLINT,
  NumMovProd INTEGER,
  AnnoMovDiBa SMALLINT,
  NumMovDiBa INTEGER,
  Riepilogativa TEXT,
  Abbuono NUMERIC(19,4),
  Bolli TEXT,
  ImponRitAcc NUMERIC(19,4),
  AnnoCont SMALLINT,
  NumCont INTEGER,
  PreDocOrig TEXT,
  NumDocOrig TEXT,
  DataDocOrig DATE,
  PeriodoIva SMALLINT,
  AnnoIva SMALLINT,
  RifAnniPrec TEXT,
  Contratto TEXT,
  CIG TEXT,
  CUP TEXT,
  FattAccomp TEXT,
  CentroDiCosto TEXT
);

CREATE TABLE FatDett (LIKE DdtDett);
CREATE INDEX FatDett_RigLiv ON FatDett (Anno, NumRif, RigLiv);
CREATE TABLE FatDettApp (LIKE DdtDett);
CREATE TABLE FatLiv (LIKE DdtLiv);
CREATE TABLE FatLivApp (LIKE DdtLiv);
CREATE TABLE FatSpese (LIKE DdtSpese);
CREATE TABLE FatMatr (LIKE DdtMatr);
CREATE TABLE FatMatrApp (LIKE DdtMatr);
CREATE TABLE FattRintraccia (LIKE MovMagRintraccia);
CREATE TABLE FattRintracciaApp (LIKE MovMagRintraccia);

-- Links an accumulated invoice row to the DDT rows it sums.
CREATE TABLE FatAccum (
  FatAnno SMALLINT NOT NULL,
  FatNumRif INTEGER NOT NULL,
  FatRigDet INTEGER NOT NULL,
  DdtAnno SMALLINT NOT NULL,
  DdtNumRif INTEGER NOT NULL,
  DdtRigDet INTEGER NOT NULL,
  PRIMARY KEY (FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet)
);

-- Instalments stored with an invoice, Rata from 1.
CREATE TABLE FatScadenze (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  Rata SMALLINT NOT NULL,
  DataScad DATE,
  Importo NUMERIC(19,4),
  ImportoEuro NUMERIC(19,4),
  PagTipo TEXT,
  PRIMARY KEY (Anno, NumRif, Rata)
);

-- E-invoice data of the header: FENumeroBollo "SI" when stamp duty applies.
CREATE TABLE FatTestFe (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  FENumeroBollo TEXT,
  FEImportoBollo DOUBLE PRECISION,
  FEOrdAcqCIG TEXT,
  FEOrdAcqCUP TEXT,
  PRIMARY KEY (Anno, NumRif)
);

CREATE TABLE FatDetFe (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  PRIMARY KEY (Anno, NumRif, RigLiv)
);
CREATE TABLE FatDetFeApp (LIKE FatDetFe);

-- Commission header, one per agent and invoice; IdTest is numbered max+1.
CREATE TABLE FattProvTes (
  IdTest INTEGER NOT NULL,
  Agente TEXT,
  SubAgente TEXT,
  GruppoCli TEXT,
  MastroCli TEXT,
  ContoCli TEXT,
  DataDoc DATE,
  FattDocumento TEXT,
  PreDoc TEXT,
  NumDoc INTEGER,
  Moneta TEXT,
  Listino TEXT,
  Cambio DOUBLE PRECISION,
  TotMerceFatt DOUBLE PRECISION,
  ImportoFatt DOUBLE PRECISION,
  Acconto NUMERIC(19,4),
  StatoSubAge TEXT,
  Stato TEXT,
  Sospeso TEXT,
  TipoCalcoloAge TEXT,
  TipoLiquidAge TEXT,
  TipoCalcoloSub TEXT,
  TipoLiquidSub TEXT,
  PRIMARY KEY (IdTest)
);

CREATE TABLE FattProvDett (
  IdTest INTEGER NOT NULL,
  RigDet INTEGER NOT NULL,
  TipoProv TEXT,
  Articolo TEXT,
  Descrizione TEXT,
  Qta DOUBLE PRECISION,
  ScontoTot TEXT,
  ValUnitario DOUBLE PRECISION,
  ImponProvv DOUBLE PRECISION,
  ImponProvvLire DOUBLE PRECISION,
  ImponProvvEuro DOUBLE PRECISION,
  PercProvv DOUBLE PRECISION,
  Provvigione DOUBLE PRECISION,
  ProvvigioneLire DOUBLE PRECISION,
  ProvvigioneEuro DOUBLE PRECISION,
  PercProvvSub DOUBLE PRECISION,
  ProvvigioneSub DOUBLE PRECISION,
  ProvvigioneLireSub DOUBLE PRECISION,
  ProvvigioneEuroSub DOUBLE PRECISION,
  PRIMARY KEY (IdTest, RigDet)
);
