#pragma once

#include "jobs/recovery/run/passicontab.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/istantanea.h"
#include "tests/support/menuprova.h"
#include "tests/support/sumotore.h"

#include <QString>
#include <QVariant>
#include <optional>

// A generated company (demo generator, its menu parameters) whose printed
// invoices of kAnno are posted, un-posted and interrupted by the tests of
// the ledger recovery, on each database engine. The demo's own interrupted
// jobs are removed: the tests make theirs.
class SuRipresaContab : public SuMotore {
protected:
    static constexpr int kAnno = 2023;

    void SetUp() override;
    void TearDown() override;

    void Esegui(const QString& sql);
    QVariant Valore(const QString& sql);
    // The posting mode ("Fat.ContFatt") and the open items ("Fat.FattCreaScad").
    void Modo(const QString& contFatt, const QString& creaScad);

    // Posts the printed invoices of the year. With `fase`, the run stops for
    // good, as a kill would, right after the journal row of the `fattura`-th
    // invoice it locks has committed that phase; true when it stopped there.
    bool Contabilizza(const QString& fase = QString(), int fattura = 1);
    // Takes the posted invoice back to printed, stopped likewise at `fase`.
    bool Decontabilizza(long numRif, const QString& fase = QString());

    // The job's row as the dialog lists it, and the step its OK handler runs
    // for it, with the ask flag on; the state the step leaves.
    StatoPassoContab Recupera(const QString& gestione, const QString& fase, int anno, long numReg);

    // Every table of the company.
    Istantanea Foto() { return FotografaTabelle(Db(), Conn()); }
    // Registrations of transit and ledger whose sides differ; invoices of
    // the year posted with other than one main ledger or transit registration.
    int Sbilanciate();
    int PrincipaliErrate();
    // The printed invoices of the year, in the order the posting takes them.
    QList<long> DaContabilizzare();

    MenuProva m_menu;
    std::optional<AziendaInstallata> m_azienda;
};
