-- Masters: articles, price lists, promotions and discounts.
-- Level columns hold "~ç~" where an article has no level; the key columns of
-- ScoQua and Sconti hold the same marker cut to the column's width.

CREATE TABLE Articoli (
  Articolo VARCHAR NOT NULL,
  Descrizione VARCHAR,
  ArtUM VARCHAR,
  ArtUMVen VARCHAR,
  FatConVen DOUBLE PRECISION,
  FatConAcq DOUBLE PRECISION,
  DistBase VARCHAR,
  Sconto VARCHAR,
  IvaAcquisti VARCHAR,
  IvaVendite VARCHAR,
  ArtMag VARCHAR,
  LivGruppo1 VARCHAR,
  LivGruppo2 VARCHAR,
  FlagLivLis SMALLINT,
  Maggior DOUBLE PRECISION,
  Cauzione VARCHAR,
  MessProm VARCHAR,
  Inattivo VARCHAR,
  Settore VARCHAR,
  ArtGruppo VARCHAR,
  ArtSottoGru VARCHAR,
  GruppoForAb VARCHAR,
  MastroForAb VARCHAR,
  ContoForAb VARCHAR,
  PRIMARY KEY (Articolo)
);

CREATE TABLE ArtGruppi (
  ArtGruppo VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (ArtGruppo)
);

CREATE TABLE ArtUnitaMisura (
  ArtUM VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (ArtUM)
);

-- Level values allowed in each level group (sizes, colours).
CREATE TABLE LivComp (
  LivGruppo VARCHAR NOT NULL,
  Livello VARCHAR NOT NULL,
  Descrizione VARCHAR,
  PRIMARY KEY (LivGruppo, Livello)
);

-- Components of a bill of materials, quantity per stock unit of the parent.
CREATE TABLE ArtLegami (
  ArticoloPadre VARCHAR NOT NULL,
  ArticoloFiglio VARCHAR NOT NULL,
  Qta DOUBLE PRECISION,
  UM VARCHAR,
  QualeImporto VARCHAR,
  Listino VARCHAR,
  PRIMARY KEY (ArticoloPadre, ArticoloFiglio)
);

CREATE TABLE Listini (
  Listino VARCHAR NOT NULL,
  Descrizione VARCHAR,
  Moneta VARCHAR,
  Ivato VARCHAR,
  Sconto VARCHAR,
  ScoSomSost VARCHAR,
  PRIMARY KEY (Listino)
);

-- Price of an article in a price list from a date; DataFine 31/12/9999 is an
-- open end.
CREATE TABLE ArtListini (
  Articolo VARCHAR NOT NULL,
  Listino VARCHAR NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  DataInizio DATE NOT NULL,
  DataFine DATE,
  Prezzo DOUBLE PRECISION,
  PrezzoLire DOUBLE PRECISION,
  Sconto VARCHAR,
  ScoSomSost VARCHAR,
  PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizio)
);

CREATE TABLE ArtLisPromozioni (
  Articolo VARCHAR NOT NULL,
  Listino VARCHAR NOT NULL,
  Livello1 VARCHAR NOT NULL,
  Livello2 VARCHAR NOT NULL,
  DataInizioProm DATE NOT NULL,
  DataFineProm DATE,
  PrezzoProm NUMERIC(19,4),
  PrezzoLireProm NUMERIC(19,4),
  ScontoClie VARCHAR,
  MessProm VARCHAR,
  Descrizione VARCHAR,
  PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizioProm)
);

-- Quantity discounts by article, customer, category and article group.
CREATE TABLE ScoQua (
  Articolo VARCHAR NOT NULL,
  Gruppo VARCHAR NOT NULL,
  Mastro VARCHAR NOT NULL,
  Conto VARCHAR NOT NULL,
  Categoria VARCHAR NOT NULL,
  ArtGruppo VARCHAR NOT NULL,
  ArtSottoGru VARCHAR NOT NULL,
  DaQuantita DOUBLE PRECISION NOT NULL,
  Prezzo NUMERIC(19,4),
  PrezzoLire NUMERIC(19,4),
  Sconto VARCHAR,
  ScoTabSost VARCHAR,
  ScoCliSost VARCHAR,
  PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, Categoria, ArtGruppo, ArtSottoGru, DaQuantita)
);

CREATE TABLE Sconti (
  Articolo VARCHAR NOT NULL,
  Gruppo VARCHAR NOT NULL,
  Mastro VARCHAR NOT NULL,
  Conto VARCHAR NOT NULL,
  Tipo VARCHAR NOT NULL,
  Categoria VARCHAR NOT NULL,
  ArtGruppo VARCHAR NOT NULL,
  ArtSottoGru VARCHAR NOT NULL,
  Prezzo NUMERIC(19,4),
  PrezzoLire NUMERIC(19,4),
  Sconto VARCHAR,
  SommaSost VARCHAR,
  PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru)
);

-- Customer zones and their discount in the company currency.
CREATE TABLE Zone (
  Zona VARCHAR NOT NULL,
  Descrizione VARCHAR,
  Sconto NUMERIC(19,4),
  ScontoLire NUMERIC(19,4),
  PRIMARY KEY (Zona)
);
