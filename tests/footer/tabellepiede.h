#pragma once

// The tables a document footer reads, with the columns the footer uses, as
// the company schema defines them. "TX" stands for a text column compared
// without regard to case.
inline const char* const DdlPiede = R"(
CREATE TABLE Monete (Moneta TX NOT NULL PRIMARY KEY, NumDec SMALLINT, NumDecGest SMALLINT);
CREATE TABLE TabIva (Iva TX NOT NULL PRIMARY KEY, Aliquota DOUBLE PRECISION, TipoIva TX, DescrizioneBreve TX,
  Descrizione TX, DescrMemo TX, ApplBolloEse TX);
CREATE TABLE FattDocumenti (FattDocumento TX NOT NULL PRIMARY KEY, Segno TX, RegimeMargine TX);
CREATE TABLE PagTipi (PagTipo TX NOT NULL PRIMARY KEY, TipoEffetto TX, AddBolli TX);
CREATE TABLE Pagamenti (Pagamento TX NOT NULL PRIMARY KEY, PagTipo TX, NumScad SMALLINT);
CREATE TABLE Stati (Stato TX NOT NULL PRIMARY KEY, Iso TX, Cee TX);
CREATE TABLE PianoConti (Gruppo TX NOT NULL, Mastro TX NOT NULL, Conto TX NOT NULL, Stato TX,
  PRIMARY KEY (Gruppo, Mastro, Conto));
CREATE TABLE Articoli (Articolo TX NOT NULL PRIMARY KEY, Cauzione TX);
CREATE TABLE Spese (Spesa TX NOT NULL PRIMARY KEY, Gruppo TX, Mastro TX, Conto TX, AddebitoIva TX, RifStampa TX,
  TipoAddebito TX, Percentuale DOUBLE PRECISION, ImportoLire NUMERIC(19,4), ImportoMin NUMERIC(19,4),
  ImportoMax NUMERIC(19,4), SoggScontoPagam TX);
CREATE TABLE TaBolli (CodEseBollo TX, GruppoBol TX, MastroBol TX, ContoBol TX, PercBolloTratte DOUBLE PRECISION,
  MaxNoBollo NUMERIC(19,4), MaxNoBolloLire NUMERIC(19,4), BolloEsente NUMERIC(19,4), BolloEsenteLire NUMERIC(19,4),
  Arrotond NUMERIC(19,4), ArrotondLire NUMERIC(19,4),
  Sca1BolRB NUMERIC(19,4), Sca1BolRBLire NUMERIC(19,4), Sca2BolRB NUMERIC(19,4), Sca2BolRBLire NUMERIC(19,4),
  Sca3BolRB NUMERIC(19,4), Sca3BolRBLire NUMERIC(19,4), Sca4BolRB NUMERIC(19,4), Sca4BolRBLire NUMERIC(19,4),
  Sca5BolRB NUMERIC(19,4), Sca5BolRBLire NUMERIC(19,4),
  Bollo1RB NUMERIC(19,4), Bollo1RBLire NUMERIC(19,4), Bollo2RB NUMERIC(19,4), Bollo2RBLire NUMERIC(19,4),
  Bollo3RB NUMERIC(19,4), Bollo3RBLire NUMERIC(19,4), Bollo4RB NUMERIC(19,4), Bollo4RBLire NUMERIC(19,4),
  Bollo5RB NUMERIC(19,4), Bollo5RBLire NUMERIC(19,4));
CREATE TABLE FatTest (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, DataRif DATE, FattDocumento TX,
  GruppoCli TX, MastroCli TX, ContoCli TX, Iva TX, PrezziIvati TX, Moneta TX, Pagamento TX, ScontoPag TX,
  Acconto NUMERIC(19,4), Abbuono NUMERIC(19,4), Bolli TX, Peso DOUBLE PRECISION, ScoPagSuDett TX,
  PercRitAcc DOUBLE PRECISION, PRIMARY KEY (Anno, NumRif));
CREATE TABLE FatDett (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet INTEGER NOT NULL, RigLiv INTEGER,
  TipoRiga TX, Articolo TX, Qta DOUBLE PRECISION, ValUnitario NUMERIC(19,4), ValTotale NUMERIC(19,4), ScontoTot TX,
  FlScontoPag TX, Iva TX, GruppoVen TX, MastroVen TX, ContoVen TX, Omaggio TX, CentroDiCosto TX, BeneUsato TX,
  SoggRitAcc TX, CompGiornMens TX, DataCompDa DATE, DataCompA DATE, PRIMARY KEY (Anno, NumRif, RigDet));
CREATE TABLE FatLiv (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigLiv INTEGER NOT NULL, Livello1 TX NOT NULL,
  Livello2 TX NOT NULL, Qta DOUBLE PRECISION, ValUnitario NUMERIC(19,4), ValTotale NUMERIC(19,4), ScontoTot TX,
  PRIMARY KEY (Anno, NumRif, RigLiv, Livello1, Livello2));
CREATE TABLE FatSpese (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, Riga INTEGER NOT NULL, Spesa TX, Iva TX,
  Percentuale DOUBLE PRECISION, Importo NUMERIC(19,4), ImportoMin NUMERIC(19,4), ImportoMax NUMERIC(19,4),
  SoggRitAcc TX, CassaPrev TX, TipoAddebito TX, Gruppo TX, Mastro TX, Conto TX, PRIMARY KEY (Anno, NumRif, Riga));
CREATE TABLE DdtTest (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, DataRif DATE, FattDocumento TX,
  GruppoCli TX, MastroCli TX, ContoCli TX, Iva TX, PrezziIvati TX, Moneta TX, Pagamento TX, ScontoPag TX,
  Acconto NUMERIC(19,4), Peso DOUBLE PRECISION, PercRitAcc DOUBLE PRECISION, PRIMARY KEY (Anno, NumRif));
CREATE TABLE DdtDett (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, RigDet INTEGER NOT NULL, RigLiv INTEGER,
  TipoRiga TX, Articolo TX, Qta DOUBLE PRECISION, ValUnitario NUMERIC(19,4), ValTotale NUMERIC(19,4), ScontoTot TX,
  FlScontoPag TX, Iva TX, GruppoVen TX, MastroVen TX, ContoVen TX, Omaggio TX, CentroDiCosto TX, BeneUsato TX,
  SoggRitAcc TX, CompGiornMens TX, DataCompDa DATE, DataCompA DATE, PRIMARY KEY (Anno, NumRif, RigDet));
CREATE TABLE OrdAcqTes (Anno SMALLINT NOT NULL, NumRif INTEGER NOT NULL, DataRif DATE, FattDocumento TX,
  GruppoFor TX, MastroFor TX, ContoFor TX, Iva TX, PrezziIvati TX, Moneta TX, Pagamento TX, ScontoPag TX,
  Acconto NUMERIC(19,4), PRIMARY KEY (Anno, NumRif))
)";
