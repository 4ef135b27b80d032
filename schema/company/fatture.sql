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
  Riepilogativa VARCHAR,
  Abbuono NUMERIC(19,4),
  Bolli VARCHAR,
  ImponRitAcc NUMERIC(19,4),
  AnnoCont SMALLINT,
  NumCont INTEGER,
  PreDocOrig VARCHAR,
  NumDocOrig VARCHAR,
  DataDocOrig DATE,
  PeriodoIva SMALLINT,
  AnnoIva SMALLINT,
  RifAnniPrec VARCHAR,
  Contratto VARCHAR,
  CIG VARCHAR,
  CUP VARCHAR,
  FattAccomp VARCHAR,
  CentroDiCosto VARCHAR
);
CREATE INDEX FatTest_Lotti ON FatTest (Anno, NumRif, Stato, Riepilogativa, MagazzProv);

CREATE TABLE FatDett (LIKE DdtDett);
CREATE INDEX FatDett_RigLiv ON FatDett (Anno, NumRif, RigLiv);
-- The invoice rows made from a source document's row (a DDT's movement re-priced from them).
CREATE INDEX FatDett_Provenienza ON FatDett (AnnoRifProv, NumRifProv, RigaRifProv);
CREATE TABLE FatDettApp (LIKE DdtDett);
CREATE TABLE FatLiv (LIKE DdtLiv);
CREATE TABLE FatLivApp (LIKE DdtLiv);
CREATE TABLE FatSpese (LIKE DdtSpese);
CREATE TABLE FatMatr (LIKE DdtMatr);
CREATE TABLE FatMatrApp (LIKE DdtMatr);
CREATE TABLE FattRintraccia (LIKE MovMagRintraccia);
CREATE INDEX FattRintraccia_Lotto ON FattRintraccia (Articolo, Lotto, NrProgLotto, GruppoCliFor, MastroCliFor, ContoCliFor, Anno, NumReg, RigLiv, TipOpe, Qta);
CREATE TABLE FattRintracciaApp (LIKE MovMagRintraccia);
CREATE INDEX FattRintracciaApp_Lotto ON FattRintracciaApp (Articolo, Lotto, NrProgLotto, GruppoCliFor, MastroCliFor, ContoCliFor, Anno, NumReg, RigLiv, TipOpe, Qta);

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
CREATE INDEX FatAccum_Ddt ON FatAccum (DdtAnno, DdtNumRif, DdtRigDet);

-- Instalments stored with an invoice, Rata from 1.
CREATE TABLE FatScadenze (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  Rata SMALLINT NOT NULL,
  DataScad DATE,
  Importo NUMERIC(19,4),
  ImportoEuro NUMERIC(19,4),
  PagTipo VARCHAR,
  PRIMARY KEY (Anno, NumRif, Rata)
);

-- E-invoice data of the header: FENumeroBollo "SI" when stamp duty applies.
CREATE TABLE FatTestFe (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  FENumeroBollo VARCHAR,
  FEImportoBollo DOUBLE PRECISION,
  FEOrdAcqCIG VARCHAR,
  FEOrdAcqCUP VARCHAR,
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
  Agente VARCHAR,
  SubAgente VARCHAR,
  GruppoCli VARCHAR,
  MastroCli VARCHAR,
  ContoCli VARCHAR,
  DataDoc DATE,
  FattDocumento VARCHAR,
  PreDoc VARCHAR,
  NumDoc INTEGER,
  Moneta VARCHAR,
  Listino VARCHAR,
  Cambio DOUBLE PRECISION,
  TotMerceFatt DOUBLE PRECISION,
  ImportoFatt DOUBLE PRECISION,
  Acconto NUMERIC(19,4),
  StatoSubAge VARCHAR,
  Stato VARCHAR,
  Sospeso VARCHAR,
  TipoCalcoloAge VARCHAR,
  TipoLiquidAge VARCHAR,
  TipoCalcoloSub VARCHAR,
  TipoLiquidSub VARCHAR,
  PRIMARY KEY (IdTest)
);

CREATE TABLE FattProvDett (
  IdTest INTEGER NOT NULL,
  RigDet INTEGER NOT NULL,
  TipoProv VARCHAR,
  Articolo VARCHAR,
  Descrizione VARCHAR,
  Qta DOUBLE PRECISION,
  ScontoTot VARCHAR,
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
