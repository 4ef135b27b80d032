-- The main menu's database: the towns of Italy and the parameter store.

-- Towns with their province and cadastral code; the exports join them with
-- PianoConti on Comune and Pr.
CREATE TABLE Comuni (
  Comune VARCHAR NOT NULL,
  SiglaProv VARCHAR NOT NULL,
  CodErariale VARCHAR,
  CAP VARCHAR,
  PRIMARY KEY (Comune, SiglaProv)
);

-- Company parameters and personal settings by key, the value as text.
CREATE TABLE ParametriMenu (
  Chiave VARCHAR NOT NULL,
  Valore VARCHAR,
  PRIMARY KEY (Chiave)
);
