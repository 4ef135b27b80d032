// Times the invoice purge on a generated company against the bare DELETE
// statements that remove the same rows, each on its own fresh copy of the
// same company: the whole run of the job (checks, orphan-row checks over the
// whole tables, the cascade in one transaction), its cascade alone, and the
// nine bare statements in one transaction. The three run in turn for a few
// rounds, so that a busy moment of the machine weighs on all of them, and
// the best time of each counts. Every copy must end with the same rows. Runs
// on SQLite, and on PostgreSQL too when CARDELLO_ODBC_CONNECT names a server.
//
//   bench_purge [invoices=20000] [rounds=3]

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "bench/purge/aziendebench.h"
#include "bench/purge/fatturebench.h"
#include "frame/core/globali.h"
#include "frame/messages/servizio_messaggi.h"
#include "jobs/purge/run/cancfat.h"
#include "jobs/purge/run/eseguiintransazione.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "tests/support/aziendainstallata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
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

// The times of one kind of run, round by round, and the rows it left.
struct Misura {
    QList<qint64> ms;
    QStringList righe;
    long piccoKb = 0;  // the highest peak memory of the timed parts

    qint64 Migliore() const { return *std::min_element(ms.cbegin(), ms.cend()); }
    QString Tempi() const
    {
        QStringList testi;
        for (const qint64 t : ms) testi.append(QString::number(t));
        return testi.join(u' ');
    }
};

// Runs `lavoro` with a fresh copy of the company as the company database and
// adds its time and the rows left to `misura`.
template <typename Lavoro>
void SuCopia(AziendaBench& azienda, const QString& nome, Misura& misura, Lavoro lavoro)
{
    DbAzienda db;
    const QString conn = db.ApriConnessione(azienda.Copia(nome));
    {
        const AziendaInstallata installata(db, conn);
        const PiccoMemoria picco;
        QElapsedTimer cronometro;
        cronometro.start();
        lavoro();
        misura.ms.append(cronometro.elapsed());
        misura.piccoKb = std::max(misura.piccoKb, picco.PiccoKb());
        misura.righe.append(ConteggiFatture(db, conn));
    }
    db.ChiudiConnessione(conn);
    azienda.Rilascia(nome);
}

void Riporta(const char* nome, const Misura& misura, const Misura& semplici, int fatture)
{
    std::printf("  %-45s %6lld ms  %s  picco %.1f MB  (%s)\n", nome, static_cast<long long>(misura.Migliore()),
                qPrintable(TestoRapporto(misura.Migliore() / 1000.0, semplici.Migliore() / 1000.0, fatture)),
                misura.piccoKb / 1024.0, qPrintable(misura.Tempi()));
}

bool Confronta(AziendaBench& azienda, int fatture, int giri)
{
    azienda.Crea(kAnnoPurge, fatture);
    CancFat::Selezione selezione;
    selezione.annoLavoro = kAnnoPurge + 3;
    selezione.txt = {{110, QString::number(kAnnoPurge)}, {112, QString::number(kAnnoPurge)}};
    selezione.optCanc = 0;

    Misura lavoro;
    Misura cascata;
    Misura semplici;
    for (int giro = 0; giro < giri; ++giro) {
        SuCopia(azienda, QStringLiteral("lavoro"), lavoro, [&] {
            if (CancFat().Esegui(selezione) != EsitoCancellazione::Terminata)
                throw ErroreRuntime(0, QStringLiteral("la cancellazione non è terminata"));
        });
        SuCopia(azienda, QStringLiteral("cascata"), cascata, [&] {
            EseguiInTransazione(CancFat::CascataFatture().Istruzioni(
                CancFat::Filtro(selezione, {kAnnoPurge, kAnnoPurge}, ggDb->DialettoConn(gsNomeConn))));
        });
        SuCopia(azienda, QStringLiteral("semplici"), semplici, [&] {
            QStringList istruzioni;
            for (const char* tabella :
                 {"FatDetFe", "FatTestFe", "FatScadenze", "FatLiv", "FatMatr", "FatDett", "FatSpese", "FatTest"})
                istruzioni.append(
                    QStringLiteral("DELETE FROM %1 WHERE Anno = %2").arg(QString::fromLatin1(tabella)).arg(kAnnoPurge));
            istruzioni.append(QStringLiteral("DELETE FROM FatAccum WHERE FatAnno = %1").arg(kAnnoPurge));
            EseguiInTransazione(istruzioni);
        });
    }

    std::printf("%s: cancellazione di %d fatture (48 righe ciascuna), il migliore di %d giri\n",
                qPrintable(azienda.Motore()), fatture, giri);
    Riporta("lavoro completo (controlli, orfani, cascata):", lavoro, semplici, fatture);
    Riporta("sola cascata:", cascata, semplici, fatture);
    Riporta("DELETE semplici:", semplici, semplici, fatture);
    const QString attese = semplici.righe.first();
    for (const Misura* m : {&lavoro, &cascata, &semplici}) {
        if (m->righe.count(attese) != giri) {
            std::printf("  RIGHE DIVERSE:\n    lavoro   %s\n    cascata  %s\n    semplici %s\n",
                        qPrintable(lavoro.righe.join(QStringLiteral(" | "))),
                        qPrintable(cascata.righe.join(QStringLiteral(" | "))),
                        qPrintable(semplici.righe.join(QStringLiteral(" | "))));
            return false;
        }
    }
    std::printf("  righe rimaste, uguali in ogni copia: %s\n", qPrintable(attese));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000, kGiriBench};
    if (const auto uscita = LeggiArgomentiBench(argc, argv,
                                                "Cancellazione delle fatture di un anno contro le DELETE semplici "
                                                "delle stesse righe. Con CARDELLO_ODBC_CONNECT anche su PostgreSQL.",
                                                {"fatture", "giri"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = static_cast<int>(argomenti[0]);
    const int giri = static_cast<int>(argomenti[1]);
    Conferma conferma;
    ImpostaServizioMessaggi(&conferma);
    bool riuscito = true;
    try {
        riuscito = Confronta(*AziendaSqlite(), fatture, giri);
        const QString server = qEnvironmentVariable("CARDELLO_ODBC_CONNECT");
        if (!server.isEmpty()) riuscito = Confronta(*AziendaPostgres(server), fatture, giri) && riuscito;
    } catch (const ErroreRuntime& e) {
        std::fprintf(stderr, "Errore(%ld): %s\n", e.numero(), qPrintable(e.descrizione()));
        riuscito = false;
    }
    ImpostaServizioMessaggi(nullptr);
    return riuscito ? 0 : 1;
}
