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

-- The openings of a company file by the programs that may write it, each
-- named by an identifier no other opening on any computer has, with the
-- name of its program's presence entry beside the file (empty where it has
-- none). A program that takes over what another program may still be doing
-- (a recovery step, a journal switch, the upgrade) first records here that
-- the sessions whose entries are gone or stale have ended; every write
-- transaction of a program reads its own row first and writes nothing once
-- it is ended or gone. Rows of ended sessions are removed a day later.
CREATE TABLE SessioniAzienda (
  IdSessione VARCHAR NOT NULL,
  Voce VARCHAR,
  Host VARCHAR,
  Utente VARCHAR,
  Postazione VARCHAR,
  Inizio TIMESTAMP,
  Terminata VARCHAR,
  Fine TIMESTAMP,
  PRIMARY KEY (IdSessione)
);

-- The keys that the recovery steps of a session claim, each recorded in a
-- transaction that first reads the others' live claims: SQLite decides two
-- claims made at once, whatever a network folder shows of the presence
-- entries. A claim counts while its session has not ended.
CREATE TABLE PreseSessioni (
  Chiave VARCHAR NOT NULL,
  IdSessione VARCHAR NOT NULL,
  PRIMARY KEY (Chiave, IdSessione)
);

-- The computers that opened the company file through a network folder. While
-- any row is here the file is never switched to the write-ahead log, which
-- programs on other computers cannot share; only the administrator's explicit
-- choice (cardello --aggiorna-azienda --registro-wal) clears it.
CREATE TABLE AperturaInRete (
  Host VARCHAR NOT NULL,
  Ora TIMESTAMP,
  PRIMARY KEY (Host)
);
