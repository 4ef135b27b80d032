-- Customer orders, quotes and purchase orders: read, or de-updated when an
-- invoice or DDT made from them is undone.

-- Stato: "" not fulfilled, "P" partly, "E" fulfilled.
CREATE TABLE OrdVenTest (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  OrdAperto VARCHAR,
  FattDocumento VARCHAR,
  MagazzProv VARCHAR,
  PrezziIvati VARCHAR,
  PreDoc VARCHAR,
  NumDoc INTEGER,
  DataDoc DATE,
  Stato VARCHAR,
  PRIMARY KEY (Anno, NumRif)
);

CREATE TABLE OrdVenDett (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  TipoRiga VARCHAR,
  StatoRiga VARCHAR,
  Articolo VARCHAR,
  Iva VARCHAR,
  Qta NUMERIC(19,4),
  QtaEvasa NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  PRIMARY KEY (Anno, NumRif, RigLiv)
);

CREATE TABLE OrdVenLiv (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  RigLiv INTEGER NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  StatoRiga VARCHAR,
  Qta NUMERIC(19,4),
  QtaEvasa NUMERIC(19,4),
  ValEuro NUMERIC(19,4),
  ValLire NUMERIC(19,4),
  PRIMARY KEY (Anno, NumRif, RigLiv, Livello1, Livello2)
);

CREATE TABLE PrevTest (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  PreDoc VARCHAR,
  NumDoc INTEGER,
  DataDoc DATE,
  PRIMARY KEY (Anno, NumRif)
);

-- The header columns the footer reads, with the supplier account.
CREATE TABLE OrdAcqTes (
  Anno SMALLINT NOT NULL,
  NumRif INTEGER NOT NULL,
  DataRif DATE,
  FattDocumento VARCHAR,
  PreDoc VARCHAR,
  NumDoc INTEGER,
  DataDoc DATE,
  GruppoFor VARCHAR,
  MastroFor VARCHAR,
  ContoFor VARCHAR,
  Iva VARCHAR,
  Listino VARCHAR,
  PrezziIvati VARCHAR,
  Moneta VARCHAR,
  Cambio DOUBLE PRECISION,
  Pagamento VARCHAR,
  ScontoPag VARCHAR,
  Acconto NUMERIC(19,4),
  TotMerce NUMERIC(19,4),
  TotSpese NUMERIC(19,4),
  TotIva NUMERIC(19,4),
  TotDocum NUMERIC(19,4),
  TotImpon NUMERIC(19,4),
  PRIMARY KEY (Anno, NumRif)
);
