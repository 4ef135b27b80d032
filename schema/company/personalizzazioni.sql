-- Company-specific tables. Their names begin with a digit, so every
-- statement quotes them; the program tolerates their absence.

-- Lot rows of printed DDTs for another system; a withdrawal row has
-- Annullato true.
CREATE TABLE "0_RigheDdt" (
  NUM_DDT VARCHAR,
  DATA DATE,
  ORA TIMESTAMP,
  COD_cliente VARCHAR,
  Partita VARCHAR,
  Lotto VARCHAR,
  Peso_netto DOUBLE PRECISION,
  Num_colli DOUBLE PRECISION,
  trasporti_id VARCHAR,
  TARGA VARCHAR,
  Annullato BOOLEAN
);

-- Commission-rights settings; the first row is used.
CREATE TABLE "0_TiskenTab" (
  PercDirittiCommissione DOUBLE PRECISION,
  CauDirCommissione VARCHAR,
  GrConferimenti VARCHAR,
  MaConferimenti VARCHAR,
  ContoConferimenti VARCHAR,
  GrDirittiCommissione VARCHAR,
  MaDirittiCommissione VARCHAR,
  ContoDirittiCommissione VARCHAR
);

-- Payment terms by customer from an amount upwards.
CREATE TABLE "0Kes_TabCliPag" (
  Gruppo VARCHAR NOT NULL,
  Mastro VARCHAR NOT NULL,
  Conto VARCHAR NOT NULL,
  ImportoDa NUMERIC(19,4) NOT NULL,
  Pagamento VARCHAR,
  PRIMARY KEY (Gruppo, Mastro, Conto, ImportoDa)
);
