-- Code translations for the exports, and the received e-invoices that
-- another program stages here.

-- Unused internal codes hold "~ç~".
CREATE TABLE TabTrascod (
  Tabella VARCHAR NOT NULL,
  CodInt1 VARCHAR NOT NULL,
  CodInt2 VARCHAR NOT NULL,
  CodInt3 VARCHAR NOT NULL,
  CodExt VARCHAR,
  PRIMARY KEY (Tabella, CodInt1, CodInt2, CodInt3)
);

CREATE TABLE FatXmlTest (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Stampato VARCHAR,
  Contabilizzato VARCHAR,
  DGD_TipoDocumento VARCHAR,
  DataRicSdi DATE,
  PRIMARY KEY (XmlAnno, XmlNumRif)
);

CREATE TABLE FatXmlDatiGen (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Riga INTEGER NOT NULL,
  PRIMARY KEY (XmlAnno, XmlNumRif, Riga)
);

CREATE TABLE FatXmlDett (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Riga INTEGER NOT NULL,
  PRIMARY KEY (XmlAnno, XmlNumRif, Riga)
);

CREATE TABLE FatXmlIva (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Riga INTEGER NOT NULL,
  PRIMARY KEY (XmlAnno, XmlNumRif, Riga)
);

CREATE TABLE FatXmlPag (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Riga INTEGER NOT NULL,
  PRIMARY KEY (XmlAnno, XmlNumRif, Riga)
);
