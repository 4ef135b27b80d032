#pragma once

#include "jobs/recovery/run/statoripristino.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/databaseprova.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class MenuClient;

// A generated company (demo generator, its menu parameters) on one database
// engine, installed as the program's company while it lives, whose printed
// invoices of kAnno the tests of the ledger recovery post, un-post and
// interrupt. The demo's own interrupted jobs are removed: the tests make
// theirs. Invoices paid by bank transfer are collected when posted, a
// second registration of theirs. Two made with the same engine hold the
// same rows; so does Genera on that engine.
class AziendaRipresaContab {
public:
    static constexpr int kAnno = 2023;

    explicit AziendaRipresaContab(Motore motore);
    // Writes the company on the connection `conn` of a database that holds the
    // company's schema only (as AziendaCopiabile makes one): the menu's schema
    // and parameters, the demo's rows, no journal row. The connection stays
    // the caller's, so that the database can be copied once it is closed.
    static void Genera(DbAzienda& db, const QString& conn);
    ~AziendaRipresaContab();
    AziendaRipresaContab(const AziendaRipresaContab&) = delete;
    AziendaRipresaContab& operator=(const AziendaRipresaContab&) = delete;

    DatabaseProva& Prova() { return m_prova; }
    ContestoAzienda Contesto() { return m_prova.Contesto(&m_menu); }
    MenuProva& Menu() { return m_menu; }

    void Esegui(const QString& sql);
    QVariant Valore(const QString& sql);
    QList<QVariant> Colonna(const QString& sql);
    // The posting mode ("Fat.ContFatt") and the open items ("Fat.FattCreaScad").
    void Modo(const QString& contFatt, const QString& creaScad);

    // Posts the printed invoices of the year. With `fase`, the run stops for
    // good, as a kill would, right after the journal row of the `fattura`-th
    // invoice it locks has committed that phase; true when it stopped there.
    bool Contabilizza(const QString& fase = QString(), int fattura = 1);
    // Takes the posted invoice back to printed, stopped likewise at `fase`.
    bool Decontabilizza(long numRif, const QString& fase = QString());
    // The step that the dialog's OK handler runs for the listed job, with the
    // ask flag on; the state it leaves.
    // The outcome miEsitoPasso.
    int Recupera(const QString& gestione, const QString& fase, int anno, long numReg);

    // Every table of the company.
    Istantanea Foto() { return FotografaTabelle(m_prova.Db(), m_prova.Conn()); }
    // Registrations of transit and ledger whose sides differ.
    int Sbilanciate();
    // Posted invoices of the year with more than one main registration
    // (transit or ledger), or in modes "A" and "D" without one.
    int PrincipaliErrate();
    // The printed invoices of the year, in the order the posting takes them.
    QList<long> DaContabilizzare();
    // The phase of the invoice's journal row of job `gestione`; empty without one.
    QString Fase(long numRif, const QString& gestione = QStringLiteral("4"));

private:
    DatabaseProva m_prova;
    MenuProva m_menu;
    std::optional<AziendaInstallata> m_installata;
    MenuClient* m_menuPrima = nullptr;
};
