#include "frame/arith/livello_assente.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "jobs/repricing/run/precaricaprezzi.h"
#include "platform/util/utilcomuni.h"
#include "tests/repricing/aziendaricalcolo.h"

namespace {

class PrecaricamentoPrezzi : public SuRicalcolo {
protected:
    // Prices and promotions by date and level, codes in another case, with quotes and accents.
    void PrezziDiProva()
    {
        Listino("L'À", "N", "3", "L");
        for (int a = 0; a < 12; ++a) {
            const QString articolo = a == 11 ? QStringLiteral("l'àrt") : QStringLiteral("P%1").arg(a);
            Prezzo(articolo, "BASE", QDate(2024, 1, 1), 10 + a, {{"PrezzoLire", 20000.0 + a}, {"ScoSomSost", "L"}});
            Prezzo(articolo, "BASE", QDate(2024, 3, 1), 20 + a, {{"Sconto", "2"}, {"ScoSomSost", "M"}});
            Prezzo(articolo, "L'À", QDate(2024, 2, 1), 30 + a, {{"ScoSomSost", "L"}});
            for (const char* l : {"S", "M"})
                Prezzo(articolo, "BASE", QDate(2024, 2, 1), 40 + a, {{"Livello1", l}, {"PrezzoLire", 41000.0}});
            if (a % 3 == 0) {
                Promozione(articolo, "base", QDate(2024, 2, 1), QDate(2024, 2, 29), 5 + a,
                           {{"PrezzoLireProm", 9000.0}, {"MessProm", "S"}, {"Descrizione", "Febbraio"}});
                Promozione(articolo, "BASE", QDate(2024, 2, 10), QDate(2024, 3, 10), 6 + a, {{"ScontoClie", "S"}});
            }
        }
    }

    // Requests of every article, list, date, level and currency.
    static QList<RichiestaPrezzo> Richieste()
    {
        const QList<QDate> date{QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 2, 1),  QDate(2024, 2, 15),
                                QDate(2024, 2, 29),  QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 3, 11)};
        QList<RichiestaPrezzo> richieste;
        for (int a = 0; a < 13; ++a) {
            for (const char* listino : {"BASE", "l'à", "NESSUNO"}) {
                for (const QDate& data : date) {
                    for (int variante = 0; variante < 4; ++variante) {
                        RichiestaPrezzo r;
                        r.articolo = a == 11 ? QStringLiteral("L'ÀRT") : QStringLiteral("p%1").arg(a);
                        r.listino = QString::fromUtf8(listino);
                        r.data = data;
                        r.moneta = variante == 1 ? QStringLiteral("L.") : QStringLiteral("Euro");
                        if (variante >= 2) {
                            r.numeroLivelli = variante - 1;
                            r.livello1 = QStringLiteral("S");
                            r.livello2 = gsLivelloAssente;
                        }
                        richieste.append(r);
                    }
                }
            }
        }
        return richieste;
    }
};

// The page's reads answer both reads of every price search, across the
// blocks they are read in, with the row each read chooses itself.
TEST_P(PrecaricamentoPrezzi, OgniRicercaTrovaIlPrezzoDelleSueLettureAncheOltreIlPrimoBlocco)
{
    m_menu.parametri.insert("Mag.GesTaglie", "S");
    PrezziDiProva();
    const QList<RichiestaPrezzo> richieste = Richieste();
    LetturaAnagrafiche precaricata(Db(), Conn());
    PrecaricaPrezzi(Azienda(), precaricata, richieste);
    LetturaAnagrafiche diretta(Db(), Conn());
    int trovate = 0;
    for (const RichiestaPrezzo& r : richieste) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(r.articolo, r.listino, r.data.toDate().toString(Qt::ISODate), r.moneta)
                         .arg(r.numeroLivelli.value_or(-1))
                         .toStdString());
        const LettureDelPrezzo sql = SqlPrezzoArt(Azienda(), r);
        for (const auto& [testo, colonne] :
             {std::pair{sql.promozione, sql.colonnePromozione}, std::pair{sql.listino, sql.colonneListino}}) {
            ASSERT_TRUE(precaricata.Conosce(LetturaAnagrafiche::Chiave(testo, colonne)));
            const std::optional<QVariantList> attesa = diretta.Prima(testo, colonne);
            const std::optional<QVariantList> letta = precaricata.Prima(testo, colonne);
            ASSERT_EQ(letta.has_value(), attesa.has_value());
            if (!attesa) continue;
            ++trovate;
            EXPECT_DOUBLE_EQ(UtilComuni::ConvDouble(letta->at(0)), UtilComuni::ConvDouble(attesa->at(0)));
            for (qsizetype i = 1; i < attesa->size(); ++i)
                EXPECT_EQ(letta->at(i).toString(), attesa->at(i).toString()) << colonne[i].toStdString();
        }
    }
    // Most searches find a price: the comparison is not between two empty answers.
    EXPECT_GT(trovate, richieste.size() / 4);
}

ISTANZIA_SU_MOTORE(PrecaricamentoPrezzi);

}  // namespace
