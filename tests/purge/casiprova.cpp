/*
 * Gives each purge test a newly built company and the fingerprint taken before the run, from which
 * Senza derives the expected one. Deletions are then checked by comparing lists of text lines.
 */
#include "tests/purge/casiprova.h"

#include "frame/core/globali.h"

void CasoCancellazione::SetUp()
{
    if (!DatabaseProva::Disponibile(MotoreDellaProva())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    // The old company must go before the new one is built, since the assignment alone would have
    // both alive at once; tests call SetUp again between cases.
    azienda.reset();
    azienda = std::make_unique<AziendaProva>(MotoreDellaProva());
    iniziale = azienda->Impronta();
}

void CasoCancellazione::TearDown()
{
    azienda.reset();
}

QStringList CasoCancellazione::Senza(const QString& famiglia, const QStringList& documenti) const
{
    QStringList attesa = iniziale;
    for (const QString& documento : documenti) {
        for (const QString& riga : AziendaProva::RigheDi(iniziale, documento, famiglia)) attesa.removeAll(riga);
    }
    return attesa;
}

QString CasoCancellazione::FilePdf() const
{
    return cartella.filePath(QStringLiteral("orfani.pdf"));
}

SelezioneCancellazione Campi(const QHash<int, QString>& txt, int annoLavoro)
{
    SelezioneCancellazione s;
    s.annoLavoro = annoLavoro;
    s.txt = txt;
    return s;
}

::testing::AssertionResult StessaImpronta(const QStringList& trovata, const QStringList& attesa)
{
    if (trovata == attesa) return ::testing::AssertionSuccess();
    QStringList mancanti = attesa;
    QStringList inPiu;
    for (const QString& riga : trovata) {
        // removeOne takes out one copy at a time, so repeated lines are counted.
        if (!mancanti.removeOne(riga)) inPiu.append(riga);
    }
    return ::testing::AssertionFailure() << "righe mancanti: " << mancanti.join(QStringLiteral(", ")).toStdString()
                                         << "\nrighe in più: " << inPiu.join(QStringLiteral(", ")).toStdString();
}
