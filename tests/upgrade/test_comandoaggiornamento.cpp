#include "frame/upgrade/pezziazienda.h"
#include "tests/support/aziendasufile.h"
#include "tests/support/righedb.h"
#include "tests/upgrade/toglipezzirecenti.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Uscita {
    int codice;
    QStringList righe;
    QString errori;
};

Uscita Comando(const QStringList& argomenti)
{
    QProcess p;
    p.start(QStringLiteral(CARDELLO_PROGRAMMA), argomenti);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

// The command on a company file of an earlier version, as the user runs it
// from a terminal: what it does, line by line; then again; then wrongly.
TEST(ComandoAggiornamento, AggiornaUnaVoltaEDiceCosaHaFatto)
{
    AziendaSuFile azienda;
    azienda.Crea(QStringLiteral("Rossi & Figli s.r.l.db"));
    EseguiNelDatabase(azienda.File(), TogliPezziRecenti());

    const Uscita prima = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(prima.codice, 0) << prima.errori.toStdString();
    ASSERT_GE(prima.righe.size(), 3);
    EXPECT_EQ(prima.righe.first(), QStringLiteral("Aggiornamento dell'azienda ") + azienda.File());
    EXPECT_TRUE(prima.righe.contains(
        QStringLiteral("Aggiunta la tabella DdtCaricati (DDT già caricati da un file di scambio)")));
    EXPECT_TRUE(prima.righe.contains(QStringLiteral("Elementi aggiunti: %1").arg(PezziAzienda().size() - 1)))
        << prima.righe.join(u'\n').toStdString();
    EXPECT_EQ(ContaNelDatabase(azienda.File(), QStringLiteral("SELECT count(*) AS n FROM DdtCaricati")), 0);

    const Uscita seconda = Comando({QStringLiteral("--aggiorna-azienda"), azienda.File()});
    EXPECT_EQ(seconda.codice, 0);
    EXPECT_EQ(seconda.righe,
              QStringList({QStringLiteral("Aggiornamento dell'azienda ") + azienda.File(),
                           "Nessun aggiornamento necessario: l'azienda ha già tutto quello che serve al programma."}));

    const Uscita manca = Comando({QStringLiteral("--aggiorna-azienda"), azienda.Percorso(QStringLiteral("manca.db"))});
    EXPECT_EQ(manca.codice, 1);
    EXPECT_EQ(manca.errori, QStringLiteral("Aggiornamento non riuscito (errore 3024): Il file dell'azienda '%1' non "
                                           "esiste.\n")
                                .arg(azienda.Percorso(QStringLiteral("manca.db"))));
    const Uscita senzaAzienda = Comando({QStringLiteral("--aggiorna-azienda")});
    EXPECT_EQ(senzaAzienda.codice, 2);
    EXPECT_TRUE(senzaAzienda.errori.startsWith(QStringLiteral("Uso: cardello --aggiorna-azienda <file dell'azienda>")))
        << senzaAzienda.errori.toStdString();
}

}  // namespace
