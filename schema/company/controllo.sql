-- Job journal and control tables.

-- One row per object a multi-step job works on: the lock of a document and
-- the phase the job has reached. A second insert of the same object must fail.
CREATE TABLE LockGest (
  Tipo VARCHAR NOT NULL,
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  Utente VARCHAR,
  Stato VARCHAR,
  Ora TIMESTAMP,
  Gestione VARCHAR,
  Varie VARCHAR,
  PadreTipo VARCHAR,
  PadreAnno SMALLINT,
  PadreNumReg INTEGER,
  PRIMARY KEY (Tipo, Anno, NumReg)
);
CREATE INDEX LockGest_Padre ON LockGest (PadreTipo, PadreAnno, PadreNumReg);
-- The journal finds a row by its year and number and compares the type itself,
-- trimmed and without case.
CREATE INDEX LockGest_Numero ON LockGest (Anno, NumReg);

-- Worklist of the documents a batch run produced, filled by that run.
CREATE TABLE DocDaElab (
  Utente VARCHAR NOT NULL,
  Programma VARCHAR NOT NULL,
  Comando VARCHAR,
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  PRIMARY KEY (Utente, Programma, Anno, NumReg)
);
