-- The main menu's database: the towns of Italy and the parameter store.

-- Towns with their province and cadastral code; the exports join them with
-- PianoConti on Comune and Pr.
CREATE TABLE Comuni (
  Comune TEXT NOT NULL,
  SiglaProv TEXT NOT NULL,
  CodErariale TEXT,
  CAP TEXT,
  PRIMARY KEY (Comune, SiglaProv)
);

-- Company parameters and personal settings by key, the value as text.
CREATE TABLE ParametriMenu (
  Chiave TEXT NOT NULL,
  Valore TEXT,
  PRIMARY KEY (Chiave)
);
