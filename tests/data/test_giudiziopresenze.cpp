// The judgement of another program's presence entry, row by row of the table
// that decides it: each set of facts matches exactly one row, and each row's
// outcome is what a real reading of real entries gives, the facts made true
// by the entry's text, the reader's way, a process that ended and the time
// the entry is watched unchanged.
#include "platform/data/contenutopresenza.h"
#include "platform/data/filesystemdirete.h"
#include "platform/data/osservatorepresenze.h"
#include "platform/data/presenzafile.h"
#include "platform/data/processopresente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The period the entries of these tests declare: stale after five of them.
constexpr int kPeriodoGiudizio = 300;

// The facts of the bits of `n`, one per fact.
FattiPresenza FattiDaBit(int n)
{
    return {.leggibile = (n & 1) != 0,
            .stessaVia = (n & 2) != 0,
            .blocchiVoce = (n & 4) != 0,
            .blocchiPropri = (n & 8) != 0,
            .ferma = (n & 16) != 0,
            .processoFinito = (n & 32) != 0,
            .cambiata = (n & 64) != 0};
}
constexpr int kCombinazioniFatti = 128;

const char* NomeEsito(EsitoPresenza esito)
{
    switch (esito) {
    case EsitoPresenza::Viva: return "viva";
    case EsitoPresenza::Indecisa: return "indecisa";
    case EsitoPresenza::Rimossa: return "rimossa";
    case EsitoPresenza::FermaTenuta: return "ferma ma tenuta";
    case EsitoPresenza::MaiFerma: return "mai ferma";
    }
    return "?";
}

// The outcome the rules give for `fatti`, said apart from the table: only
// an ended process removes an entry; an entry that cannot be read, or of
// another way where either lacks the locks, is present and never stale; the
// programs that share its program's lock (the same way, or two ways that
// both carry the locks) take it for alive, undecided, or stale but kept.
EsitoPresenza Atteso(const FattiPresenza& fatti)
{
    if (fatti.leggibile && fatti.processoFinito) return EsitoPresenza::Rimossa;
    const bool bloccoComune = fatti.stessaVia || (fatti.blocchiVoce && fatti.blocchiPropri);
    if (!fatti.leggibile || !bloccoComune) return EsitoPresenza::MaiFerma;
    if (fatti.ferma) return EsitoPresenza::FermaTenuta;
    return fatti.cambiata ? EsitoPresenza::Viva : EsitoPresenza::Indecisa;
}

// Every set of facts is decided, by one row only: no outcome depends on the
// order of the rows, and each is the one the rules give. Whatever the ways,
// no row removes an entry but for its ended process.
TEST(GiudizioPresenze, OgniInsiemeDiFattiHaUnaSolaRiga)
{
    for (int n = 0; n < kCombinazioniFatti; ++n) {
        SCOPED_TRACE(n);
        const FattiPresenza fatti = FattiDaBit(n);
        int righe = 0;
        for (const RigaGiudizio& riga : TabellaGiudizio()) righe += RigaVale(riga, fatti) ? 1 : 0;
        EXPECT_EQ(righe, 1);
        const EsitoPresenza esito = GiudicaPresenza(fatti);
        EXPECT_EQ(esito, Atteso(fatti)) << NomeEsito(esito) << ", atteso " << NomeEsito(Atteso(fatti));
    }
}

// What the reading gives of an entry judged `esito`: whether it is listed
// and what its flags say; false with a message otherwise.
::testing::AssertionResult Giudicata(const QString& cartella, const QString& nome, const QList<AltraPresenza>& lette,
                                     EsitoPresenza esito)
{
    const auto trovata =
        std::find_if(lette.begin(), lette.end(), [&](const AltraPresenza& a) { return a.nome == nome; });
    const bool esiste = QFileInfo::exists(cartella + u'/' + nome);
    if (esito == EsitoPresenza::Rimossa) {
        if (trovata == lette.end() && !esiste) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "non rimossa (elencata " << (trovata != lette.end()) << ", file " << esiste << ")";
    }
    if (trovata == lette.end() || !esiste)
        return ::testing::AssertionFailure()
               << "rimossa (elencata " << (trovata != lette.end()) << ", file " << esiste << ")";
    const bool viva = esito == EsitoPresenza::Viva;
    const bool senzaBlocchi = esito == EsitoPresenza::MaiFerma;
    const bool tenuta = esito == EsitoPresenza::FermaTenuta;
    // A program of another way without the locks keeps its counter's word, as before.
    const bool vivaAttesa = viva || (senzaBlocchi && trovata->viva);
    if (trovata->viva != vivaAttesa || trovata->senzaBlocchiComuni != senzaBlocchi || trovata->fermaTenuta != tenuta)
        return ::testing::AssertionFailure() << "viva " << trovata->viva << ", senzaBlocchiComuni "
                                             << trovata->senzaBlocchiComuni << ", fermaTenuta " << trovata->fermaTenuta;
    return ::testing::AssertionSuccess();
}

// One entry written by the test, for one set of facts.
struct VoceDiProva {
    int bit = 0;
    FattiPresenza fatti;
    EsitoPresenza esito = EsitoPresenza::Indecisa;
    QString nome;
};

// The rows of the table, each set of facts they match an entry of its own in
// the folder of a reader whose way carries the locks or does not, watched as
// the facts ask: seen first, then changed (or not) at once, then, for the
// stale ones, left unchanged past their staleness time; a process ended
// (its pid given to the entry) right before the reading that judges it, or,
// for an entry whose way lacks the locks, also at a reading a period before.
TEST(GiudizioPresenze, OgniRigaDecideComeLaLetturaVera)
{
    QProcess finito;
    finito.start(QStringLiteral("true"), {});
    ASSERT_TRUE(finito.waitForStarted(10000));
    const qint64 pidFinito = finito.processId();
    ASSERT_TRUE(finito.waitForFinished(10000));

    QTemporaryDir cartelle;
    ASSERT_TRUE(cartelle.isValid());
    // The reader of each way: index 1 carries the locks (the local disk), 0 does not (a share without them).
    const QString presenze[2] = {cartelle.filePath(QStringLiteral("senza blocchi.db-presenze")),
                                 cartelle.filePath(QStringLiteral("l'azienda è qui.db-presenze"))};
    std::unique_ptr<OsservatorePresenze> lettori[2];
    {
        const FileSystemDiReteSimulato senzaBlocchi(true, false);
        lettori[0] = std::make_unique<OsservatorePresenze>(presenze[0]);
    }
    lettori[1] = std::make_unique<OsservatorePresenze>(presenze[1]);
    ASSERT_FALSE(lettori[0]->Via().blocchi);
    ASSERT_TRUE(lettori[1]->Via().blocchi);
    for (const QString& cartella : presenze) ASSERT_TRUE(QDir().mkpath(cartella));

    std::vector<VoceDiProva> voci;
    for (const RigaGiudizio& riga : TabellaGiudizio()) {
        for (int n = 0; n < kCombinazioniFatti; ++n) {
            const FattiPresenza fatti = FattiDaBit(n);
            if (!RigaVale(riga, fatti)) continue;
            // An entry that cannot be read declares no period: it is stale
            // only after five seconds, longer than this test watches it. Nor
            // does it say its way, its locks or its process: one entry of it
            // stands for all of them.
            if (!fatti.leggibile && (fatti.ferma || fatti.stessaVia || fatti.blocchiVoce || fatti.processoFinito))
                continue;
            voci.push_back({.bit = n,
                            .fatti = fatti,
                            .esito = riga.esito,
                            .nome = QStringLiteral("caso-%1.presenza").arg(n, 3, 10, QLatin1Char('0'))});
        }
    }
    const auto scrivi = [&](const VoceDiProva& voce, quint64 contatore, bool processoFinito) {
        const int lato = voce.fatti.blocchiPropri ? 1 : 0;
        QByteArray testo;
        if (voce.fatti.leggibile) {
            ContenutoPresenza contenuto;
            contenuto.contatore = contatore;
            contenuto.periodo = kPeriodoGiudizio;
            contenuto.processo = QuestoProcesso();
            if (processoFinito) contenuto.processo.pid = pidFinito;
            contenuto.via =
                voce.fatti.stessaVia ? lettori[lato]->Via().identita : QStringLiteral("un'altra macchina|0:99");
            contenuto.nomeVia = QStringLiteral("la cartella di rete di prova");
            contenuto.blocchi = voce.fatti.blocchiVoce;
            testo = contenuto.Testo();
        } else {
            testo = "non una presenza " + QByteArray::number(contatore);
        }
        QSaveFile file(presenze[lato] + u'/' + voce.nome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
        ASSERT_TRUE(file.commit());
    };
    const auto verifica = [&](bool ferme) {
        const QList<AltraPresenza> lette[2] = {lettori[0]->Leggi(), lettori[1]->Leggi()};
        for (const VoceDiProva& voce : voci) {
            if (voce.fatti.ferma != ferme) continue;
            const int lato = voce.fatti.blocchiPropri ? 1 : 0;
            EXPECT_TRUE(Giudicata(presenze[lato], voce.nome, lette[lato], voce.esito))
                << "fatti " << voce.bit << ", atteso " << NomeEsito(voce.esito);
        }
    };

    // An entry whose way lacks the locks is taken for ended only once its
    // process was also found gone a period before, its counter unchanged.
    const auto dueLetture = [](const VoceDiProva& voce) {
        return voce.fatti.processoFinito && !voce.fatti.blocchiVoce;
    };
    const auto leggi = [&] {
        for (OsservatorePresenze* lettore : {lettori[0].get(), lettori[1].get()}) lettore->Leggi();
    };
    for (const VoceDiProva& voce : voci) scrivi(voce, 1, false);
    leggi();
    for (const VoceDiProva& voce : voci) {
        const bool finitoOra = voce.fatti.processoFinito && !voce.fatti.ferma;
        if (voce.fatti.cambiata || finitoOra) scrivi(voce, voce.fatti.cambiata ? 2 : 1, finitoOra);
    }
    leggi();
    QThread::msleep(kPeriodoGiudizio + 50);
    verifica(false);
    for (const VoceDiProva& voce : voci)
        if (voce.fatti.ferma && dueLetture(voce)) scrivi(voce, voce.fatti.cambiata ? 2 : 1, true);
    leggi();
    QThread::msleep(kPeriodiPresenzaFerma * kPeriodoGiudizio + 200);
    for (const VoceDiProva& voce : voci)
        if (voce.fatti.ferma && voce.fatti.processoFinito && !dueLetture(voce))
            scrivi(voce, voce.fatti.cambiata ? 2 : 1, true);
    verifica(true);
}

// A program of this same way, which lacks the locks, stopped: once its
// entry is stale, a program taking the file for itself still finds it in
// its way and names it, and leaves it where it is.
TEST(GiudizioPresenze, UnaVoceFermaMaTenutaFermaChiPrendeIlFile)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QString azienda = cartella.filePath(QStringLiteral("ditta dell'Àncora.db"));
    QFile file(azienda);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const FileSystemDiReteSimulato senzaBlocchi(true, false);
    const QString presenze = azienda + QStringLiteral("-presenze");
    ASSERT_TRUE(QDir().mkpath(presenze));
    ContenutoPresenza fermo;
    fermo.contatore = 7;
    fermo.periodo = 100;
    fermo.processo = QuestoProcesso();
    fermo.processo.utente = QStringLiteral("VERDI");
    fermo.via = OsservatorePresenze(presenze).Via().identita;
    fermo.nomeVia = QStringLiteral("una cartella di rete senza i blocchi");
    fermo.blocchi = false;
    const QString voce = presenze + QStringLiteral("/fermo.presenza");
    QSaveFile scritta(voce);
    ASSERT_TRUE(scritta.open(QIODevice::WriteOnly));
    scritta.write(fermo.Testo());
    ASSERT_TRUE(scritta.commit());

    PresenzaFile presenza(azienda);
    EXPECT_FALSE(presenza.Esclusiva(true));
    ASSERT_EQ(presenza.Ostacoli().size(), 1);
    EXPECT_TRUE(presenza.Ostacoli().first().fermaTenuta);
    EXPECT_EQ(presenza.Ostacoli().first().contenuto.processo.utente, QStringLiteral("VERDI"));
    EXPECT_TRUE(QFileInfo::exists(voce));
}

}  // namespace
