-- Masters: articles, price lists, promotions and discounts.
-- Level columns hold "~ç~" where an article has no level; the key columns of
-- ScoQua and Sconti hold the same marker cut to the column's width.

CREATE TABLE Articoli (
  Articolo TEXT NOT NULL,
  Descrizione TEXT,
  ArtUM TEXT,
  ArtUMVen TEXT,
  FatConVen DOUBLE PRECISION,
  FatConAcq DOUBLE PRECISION,
  DistBase TEXT,
  Sconto TEXT,
  IvaAcquisti TEXT,
  IvaVendite TEXT,
  ArtMag TEXT,
  LivGruppo1 TEXT,
  LivGruppo2 TEXT,
  FlagLivLis SMALLINT,
  Maggior DOUBLE PRECISION,
  Cauzione TEXT,
  MessProm TEXT,
  Inattivo TEXT,
  Settore TEXT,
  ArtGruppo TEXT,
  ArtSottoGru TEXT,
  GruppoForAb TEXT,
  MastroForAb TEXT,
  ContoForAb TEXT,
  PRIMARY KEY (Articolo)
);

CREATE TABLE ArtGruppi (
  ArtGruppo TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (ArtGruppo)
);

CREATE TABLE ArtUnitaMisura (
  ArtUM TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (ArtUM)
);

-- Level values allowed in each level group (sizes, colours).
CREATE TABLE LivComp (
  LivGruppo TEXT NOT NULL,
  Livello TEXT NOT NULL,
  Descrizione TEXT,
  PRIMARY KEY (LivGruppo, Livello)
);

-- Components of a bill of materials, quantity per stock unit of the parent.
CREATE TABLE ArtLegami (
  ArticoloPadre TEXT NOT NULL,
  ArticoloFiglio TEXT NOT NULL,
  Qta DOUBLE PRECISION,
  UM TEXT,
  QualeImporto TEXT,
  Listino TEXT,
  PRIMARY KEY (ArticoloPadre, ArticoloFiglio)
);

CREATE TABLE Listini (
  Listino TEXT NOT NULL,
  Descrizione TEXT,
  Moneta TEXT,
  Ivato TEXT,
  Sconto TEXT,
  ScoSomSost TEXT,
  PRIMARY KEY (Listino)
);

-- Price of an article in a price list from a date; DataFine 31/12/9999 is an
-- open end.
CREATE TABLE ArtListini (
  Articolo TEXT NOT NULL,
  Listino TEXT NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
  DataInizio DATE NOT NULL,
  DataFine DATE,
  Prezzo DOUBLE PRECISION,
  PrezzoLire DOUBLE PRECISION,
  Sconto TEXT,
  ScoSomSost TEXT,
  PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizio)
);

CREATE TABLE ArtLisPromozioni (
  Articolo TEXT NOT NULL,
  Listino TEXT NOT NULL,
  Livello1 TEXT NOT NULL,
  Livello2 TEXT NOT NULL,
  DataInizioProm DATE NOT NULL,
  DataFineProm DATE,
  PrezzoProm NUMERIC(19,4),
  PrezzoLireProm NUMERIC(19,4),
  ScontoClie TEXT,
  MessProm TEXT,
  Descrizione TEXT,
  PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizioProm)
);

-- Quantity discounts by article, customer, category and article group.
CREATE TABLE ScoQua (
  Articolo TEXT NOT NULL,
  Gruppo TEXT NOT NULL,
  Mastro TEXT NOT NULL,
  Conto TEXT NOT NULL,
  Categoria TEXT NOT NULL,
  ArtGruppo TEXT NOT NULL,
  ArtSottoGru TEXT NOT NULL,
  DaQuantita DOUBLE PRECISION NOT NULL,
  Prezzo NUMERIC(19,4),
  PrezzoLire NUMERIC(19,4),
  Sconto TEXT,
  ScoTabSost TEXT,
  ScoCliSost TEXT,
  PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, Categoria, ArtGruppo, ArtSottoGru, DaQuantita)
);

CREATE TABLE Sconti (
  Articolo TEXT NOT NULL,
  Gruppo TEXT NOT NULL,
  Mastro TEXT NOT NULL,
  Conto TEXT NOT NULL,
  Tipo TEXT NOT NULL,
  Categoria TEXT NOT NULL,
  ArtGruppo TEXT NOT NULL,
  ArtSottoGru TEXT NOT NULL,
  Prezzo NUMERIC(19,4),
  PrezzoLire NUMERIC(19,4),
  Sconto TEXT,
  SommaSost TEXT,
  PRIMARY KEY (Articolo, Gruppo, Mastro, Conto, Tipo, Categoria, ArtGruppo, ArtSottoGru)
);

-- Customer zones and their discount in the company currency.
CREATE TABLE Zone (
  Zona TEXT NOT NULL,
  Descrizione TEXT,
  Sconto NUMERIC(19,4),
  ScontoLire NUMERIC(19,4),
  PRIMARY KEY (Zona)
);
