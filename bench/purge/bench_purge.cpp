// Times the invoice purge on a generated company against the bare DELETE
// statements that remove the same rows, each on its own copy of the same
// company: the whole run of the job (checks, orphan-row checks over the
// whole tables, the cascade in one transaction), its cascade alone, and the
// nine bare statements in one transaction. Every copy must end with the same
// rows. Runs on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names
// a server.
//
//   bench_purge [invoices=20000]

#include "bench/purge/aziendebench.h"
#include "bench/purge/fatturebench.h"
#include "frame/core/globali.h"
#include "frame/dialogs/servizio_messaggi.h"
#include "jobs/purge/cancfat.h"
#include "jobs/purge/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

constexpr int kAnnoPurge = 2023;

// Confirms every question, as the user who starts the purge would.
class Conferma : public ServizioMessaggi {
public:
    int MostraMsgCom(const RichiestaMsgCom&) override { return 1; }
    int MostraMsgBox(const QString&, int, int, const QString&) override { return RispOk; }
    QString MostraInputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString MostraSceltaCartella(const QString&) override { return {}; }
};

struct Misura {
    qint64 ms = 0;
    QString righe;
};

// Runs `lavoro` with a fresh copy of the company as the company database.
template <typename Lavoro>
Misura SuCopia(AziendaBench& azienda, const QString& nome, Lavoro lavoro)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(azienda.Copia(nome));
    ggDb = &db;
    gsNomeConn = conn;
    UtilComuni::ImpostaDialetto(db.DialettoConn(conn));
    QElapsedTimer cronometro;
    cronometro.start();
    lavoro();
    Misura misura{cronometro.elapsed(), ConteggiFatture(db, conn)};
    ggDb = nullptr;
    db.ChiudiConnessione(conn);
    return misura;
}

bool Confronta(AziendaBench& azienda, int fatture)
{
    azienda.Crea(kAnnoPurge, fatture);
    CancFat::Selezione selezione;
    selezione.annoLavoro = kAnnoPurge + 3;
    selezione.txt = {{110, QString::number(kAnnoPurge)}, {112, QString::number(kAnnoPurge)}};
    selezione.optCanc = 0;

    const Misura lavoro = SuCopia(azienda, QStringLiteral("lavoro"), [&] {
        if (CancFat().Esegui(selezione) != EsitoCancellazione::Terminata)
            throw ErroreRuntime(0, QStringLiteral("la cancellazione non è terminata"));
    });
    const Misura cascata = SuCopia(azienda, QStringLiteral("cascata"), [&] {
        EseguiInTransazione(CancFat::CascataFatture().Istruzioni(
            CancFat::Filtro(selezione, {kAnnoPurge, kAnnoPurge}, ggDb->DialettoConn(gsNomeConn))));
    });
    const Misura semplici = SuCopia(azienda, QStringLiteral("semplici"), [&] {
        QStringList istruzioni;
        for (const char* tabella : {"FatDetFe", "FatTestFe", "FatScadenze", "FatLiv", "FatMatr", "FatDett", "FatSpese", "FatTest"})
            istruzioni.append(QStringLiteral("DELETE FROM %1 WHERE Anno = %2").arg(QString::fromLatin1(tabella)).arg(kAnnoPurge));
        istruzioni.append(QStringLiteral("DELETE FROM FatAccum WHERE FatAnno = %1").arg(kAnnoPurge));
        EseguiInTransazione(istruzioni);
    });

    const double base = double(qMax<qint64>(1, semplici.ms));
    std::printf("%s: cancellazione di %d fatture (48 righe ciascuna)\n", qPrintable(azienda.Motore()), fatture);
    std::printf("  lavoro completo (controlli, orfani, cascata): %6lld ms  rapporto %.2f\n",
                static_cast<long long>(lavoro.ms), double(lavoro.ms) / base);
    std::printf("  sola cascata:                                %6lld ms  rapporto %.2f\n",
                static_cast<long long>(cascata.ms), double(cascata.ms) / base);
    std::printf("  DELETE semplici:                             %6lld ms\n", static_cast<long long>(semplici.ms));
    if (lavoro.righe != semplici.righe || cascata.righe != semplici.righe) {
        std::printf("  RIGHE DIVERSE:\n    lavoro   %s\n    cascata  %s\n    semplici %s\n", qPrintable(lavoro.righe),
                    qPrintable(cascata.righe), qPrintable(semplici.righe));
        return false;
    }
    std::printf("  righe rimaste, uguali nelle tre copie: %s\n", qPrintable(semplici.righe));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int fatture = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    Conferma conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        riuscito = Confronta(*AziendaSqlite(), fatture);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty()) riuscito = Confronta(*AziendaPostgres(server), fatture) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
