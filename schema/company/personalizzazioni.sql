-- Company-specific tables. Their names begin with a digit, so every
-- statement quotes them; the program tolerates their absence.

-- Lot rows of printed DDTs for another system; a withdrawal row has
-- Annullato true.
CREATE TABLE "0_RigheDdt" (
  NUM_DDT TEXT,
  DATA DATE,
  ORA TIMESTAMP,
  COD_cliente TEXT,
  Partita TEXT,
  Lotto TEXT,
  Peso_netto DOUBLE PRECISION,
  Num_colli DOUBLE PRECISION,
  trasporti_id TEXT,
  TARGA TEXT,
  Annullato BOOLEAN
);

-- Commission-rights settings; the first row is used.
CREATE TABLE "0_TiskenTab" (
  PercDirittiCommissione DOUBLE PRECISION,
  CauDirCommissione TEXT,
  GrConferimenti TEXT,
  MaConferimenti TEXT,
  ContoConferimenti TEXT,
  GrDirittiCommissione TEXT,
  MaDirittiCommissione TEXT,
  ContoDirittiCommissione TEXT
);

-- Payment terms by customer from an amount upwards.
CREATE TABLE "0Kes_TabCliPag" (
  Gruppo TEXT NOT NULL,
  Mastro TEXT NOT NULL,
  Conto TEXT NOT NULL,
  ImportoDa NUMERIC(19,4) NOT NULL,
  Pagamento TEXT,
  PRIMARY KEY (Gruppo, Mastro, Conto, ImportoDa)
);
