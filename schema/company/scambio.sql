-- Code translations for the exports, and the received e-invoices that
-- another program stages here.

-- Unused internal codes hold "~ç~".
CREATE TABLE TabTrascod (
  Tabella TEXT NOT NULL,
  CodInt1 TEXT NOT NULL,
  CodInt2 TEXT NOT NULL,
  CodInt3 TEXT NOT NULL,
  CodExt TEXT,
  PRIMARY KEY (Tabella, CodInt1, CodInt2, CodInt3)
);

CREATE TABLE FatXmlTest (
  XmlAnno SMALLINT NOT NULL,
  XmlNumRif INTEGER NOT NULL,
  Stampato TEXT,
  Contabilizzato TEXT,
  DGD_TipoDocumento TEXT,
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
