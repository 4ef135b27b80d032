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
-- The recovery lists find the jobs they show by type and job code compared as
-- the journal compares codes, trimmed and without case, whatever spelling a
-- row holds. Only a statement that repeats the condition Tipo <> '' uses it:
-- a look-up by year and number keeps LockGest_Numero, which SQLite, having
-- no statistics, would give up for an equality on the type alone.
CREATE INDEX LockGest_Lavoro ON LockGest (UPPER(TRIM(Tipo)), UPPER(TRIM(Gestione))) WHERE Tipo <> '';
-- PostgreSQL estimates an equality on an expression at a fixed fraction of
-- the rows unless it has statistics on it: thousands of rows of one type in
-- a journal of hundreds of thousands that holds a handful, enough for it to
-- read every child row in place of the few under the jobs listed. ANALYZE
-- (or the autovacuum) keeps them; they need PostgreSQL 14 or later. SQLite,
-- without statistics, keeps to the index.
CREATE STATISTICS LockGest_TipoLavoro ON (UPPER(TRIM(Tipo))) FROM LockGest;
-- The rows of a job under its parent's year and number. Only the rows that
-- have a parent: the others, most of a busy journal, all share year and
-- number 0, and would make PostgreSQL judge a look-up dearer than reading
-- the whole table.
CREATE INDEX LockGest_Figli ON LockGest (PadreAnno, PadreNumReg) WHERE PadreTipo <> '';

-- Worklist of the documents a batch run produced, filled by that run.
CREATE TABLE DocDaElab (
  Utente VARCHAR NOT NULL,
  Programma VARCHAR NOT NULL,
  Comando VARCHAR,
  Anno SMALLINT NOT NULL,
  NumReg INTEGER NOT NULL,
  PRIMARY KEY (Utente, Programma, Anno, NumReg)
);
