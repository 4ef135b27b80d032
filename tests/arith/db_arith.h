#pragma once

#include "frame/core/globali.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/sumotore.h"

// A fresh company database per test, with the tables the helpers read,
// installed as the program's ggDb and gsNomeConn.
class DbArith : public SuMotore {
protected:
    void SetUp() override
    {
        SuMotore::SetUp();
        if (IsSkipped()) return;
        Prova().Applica(QString::fromUtf8(Tabelle));
        ggDb = &Db();
        gsNomeConn = Conn();
        UtilComuni::ImpostaDialetto(DialettoDb());
    }

    void TearDown() override
    {
        ggDb = nullptr;
        gsNomeConn.clear();
        SuMotore::TearDown();
    }

    void Esegui(const QString& sql) { Db().Execute(Conn(), sql); }

    static constexpr const char* Tabelle = R"(
CREATE TABLE Monete (Moneta TEXT COLLATE NOCASE PRIMARY KEY, NumDec INTEGER, NumDecGest INTEGER,
  Operatore TEXT COLLATE NOCASE, Cee TEXT COLLATE NOCASE);
CREATE TABLE ArrotEuro (FinoA NUMERIC(19,4) PRIMARY KEY, ValArrot NUMERIC(19,4), TipoArrot TEXT COLLATE NOCASE);
CREATE TABLE ArrotLire (FinoA NUMERIC(19,4) PRIMARY KEY, ValArrot NUMERIC(19,4), TipoArrot TEXT COLLATE NOCASE);
CREATE TABLE TabTrascod (Tabella TEXT COLLATE NOCASE, CodInt1 TEXT COLLATE NOCASE, CodInt2 TEXT COLLATE NOCASE,
  CodInt3 TEXT COLLATE NOCASE, CodExt TEXT COLLATE NOCASE, PRIMARY KEY (Tabella, CodInt1, CodInt2, CodInt3));
CREATE TABLE ArticoliProg (Anno INTEGER, Articolo TEXT COLLATE NOCASE, Magazzino TEXT COLLATE NOCASE,
  Livello1 TEXT COLLATE NOCASE, Livello2 TEXT COLLATE NOCASE, QtaIniziale NUMERIC(19,4), QtaCarico NUMERIC(19,4),
  QtaSCarico NUMERIC(19,4), QtaOrdFor NUMERIC(19,4), QtaImpCli NUMERIC(19,4),
  PRIMARY KEY (Anno, Articolo, Magazzino, Livello1, Livello2));
CREATE TABLE ArtListini (Articolo TEXT COLLATE NOCASE, Listino TEXT COLLATE NOCASE, Livello1 TEXT COLLATE NOCASE,
  Livello2 TEXT COLLATE NOCASE, DataInizio DATE, DataFine DATE, Prezzo NUMERIC(19,4),
  PRIMARY KEY (Articolo, Listino, Livello1, Livello2, DataInizio));
CREATE TABLE Articoli (Articolo TEXT COLLATE NOCASE PRIMARY KEY, Descrizione TEXT COLLATE NOCASE,
  MessProm TEXT COLLATE NOCASE);
CREATE TABLE IvaRiep (Anno INTEGER, DitAttivita TEXT COLLATE NOCASE, TipoLiq TEXT COLLATE NOCASE,
  IvaPerCassaDa DATE, IvaPerCassaA DATE, PRIMARY KEY (Anno, DitAttivita));
CREATE TABLE MovPnTes (Anno INTEGER, NumReg INTEGER, PreDoc TEXT COLLATE NOCASE, NumDoc TEXT COLLATE NOCASE,
  DataDoc DATE, IvaPerCassa TEXT COLLATE NOCASE, PRIMARY KEY (Anno, NumReg));
CREATE TABLE MovPnDett (Anno INTEGER, NumReg INTEGER, RigReg INTEGER, GruppoPartita TEXT COLLATE NOCASE,
  MastroPartita TEXT COLLATE NOCASE, ContoPartita TEXT COLLATE NOCASE, PRIMARY KEY (Anno, NumReg, RigReg));
)";
};
