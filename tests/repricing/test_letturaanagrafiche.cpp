#include "jobs/repricing/run/letturaanagrafiche.h"
#include "jobs/repricing/run/scontiriga.h"
#include "platform/util/utilcomuni.h"
#include "tests/repricing/aziendaricalcolo.h"

#include <functional>

namespace {

class MemoriaAnagrafiche : public SuRicalcolo {
protected:
    // A lookup as the run asks it, under its key.
    struct Ricerca {
        QByteArray chiave;
        std::function<std::optional<QVariantList>(LetturaAnagrafiche&)> leggi;
    };

    // Zone lookups by text (found, missing, with an apostrophe) and discount lookups by bound
    // values, found at the article, at the article group, or not at all: 16 in all.
    QList<Ricerca> Ricerche()
    {
        const Valori cliente{{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}, {"Tipo", "3"}};
        ScontoChiave("Sconti", cliente + Valori{{"Articolo", "A1"}, {"Sconto", "5+2"}, {"SommaSost", "C"}});
        ScontoChiave("Sconti", cliente + Valori{{"Articolo", "L'ÀRT"}, {"Sconto", "3"}, {"SommaSost", "S"}});
        ScontoChiave("Sconti", {{"ArtGruppo", "G2"}, {"Categoria", "K1"}, {"Sconto", "gruppo"}, {"SommaSost", "A"}});
        QList<Ricerca> ricerche;
        const QStringList colonne{QStringLiteral("Sconto"), QStringLiteral("ScontoLire")};
        for (const char* zona : {"Z1", "Z2", "Z9", "L'Ù"}) {
            const QString sql = QStringLiteral("SELECT Sconto, ScontoLire FROM Zone WHERE Zona = ")
                                + UtilComuni::ValoreSql(QString::fromUtf8(zona), TipoTesto);
            ricerche.append({LetturaAnagrafiche::Chiave(sql, colonne),
                             [sql, colonne](LetturaAnagrafiche& l) { return l.Prima(sql, colonne); }});
        }
        for (const char* articolo : {"A1", "A2", "L'àrt", "A3"}) {
            for (const char* gruppo : {"G1", "G2", "G3"}) {
                ChiaviSconto chiavi;
                chiavi.articolo = QString::fromUtf8(articolo);
                chiavi.conto = QStringLiteral("0601000001");
                chiavi.tipo = QStringLiteral("3");
                chiavi.categoria = QStringLiteral("K1");
                chiavi.artGruppo = QString::fromUtf8(gruppo);
                chiavi.artSottoGru = QStringLiteral("S1");
                chiavi.priorita = QStringLiteral("1");
                const SqlConValori sql = SqlScontiTab(Azienda(), chiavi);
                ricerche.append({LetturaAnagrafiche::Chiave(sql.sql, sql.valori),
                                 [sql](LetturaAnagrafiche& l) { return l.PrimaConValori(sql.sql, sql.valori); }});
            }
        }
        return ricerche;
    }
};

std::string Testo(const std::optional<QVariantList>& riga)
{
    if (!riga) return "nessuna riga";
    QStringList valori;
    for (const QVariant& valore : *riga) valori.append(valore.isNull() ? QStringLiteral("Null") : valore.toString());
    return valori.join(u'|').toStdString();
}

// A reader keeping two answers a generation drops the older answers as it reads others:
// every answer read again after being dropped, found or not, by text or by bound values,
// is the one read the first time, and the one an unbounded reader gives; an answer asked
// for between every other read is never dropped.
TEST_P(MemoriaAnagrafiche, UnaRispostaRilettaDopoEssereStataLasciataEQuellaLettaPrima)
{
    const QList<Ricerca> ricerche = Ricerche();
    const Ricerca& frequente = ricerche.front();
    LetturaAnagrafiche piccola(Db(), Conn(), 2);
    LetturaAnagrafiche intera(Db(), Conn());
    QList<std::optional<QVariantList>> prime;
    int trovate = 0;
    for (const Ricerca& r : ricerche) {
        prime.append(r.leggi(piccola));
        trovate += prime.back().has_value();
        EXPECT_EQ(Testo(prime.back()), Testo(r.leggi(intera)));
        EXPECT_EQ(Testo(frequente.leggi(piccola)), Testo(frequente.leggi(intera)));
    }
    // Both found and missing answers are compared, and the first answers were dropped.
    EXPECT_GT(trovate, 2);
    EXPECT_LT(trovate, ricerche.size() - 2);
    EXPECT_FALSE(piccola.Conosce(ricerche[1].chiave));
    EXPECT_TRUE(piccola.Conosce(frequente.chiave));
    for (int giro = 0; giro < 2; ++giro) {
        for (qsizetype i = 0; i < ricerche.size(); ++i)
            EXPECT_EQ(Testo(ricerche[i].leggi(piccola)), Testo(prime[i])) << "ricerca " << i << ", giro " << giro;
    }
}

// An answer read beforehand stays for as many answers kept after it as a generation holds:
// a page's rows find what was read for them; after that it is read again from the database.
TEST_P(MemoriaAnagrafiche, UnaRispostaLettaPrimaRestaPerUnaGenerazione)
{
    const QList<Ricerca> ricerche = Ricerche();
    constexpr qsizetype kPerGenerazione = 3;
    const Ricerca& zona = ricerche.front();
    LetturaAnagrafiche intera(Db(), Conn());
    const std::optional<QVariantList> vera = zona.leggi(intera);
    ASSERT_TRUE(vera.has_value());
    for (qsizetype gia = 0; gia < kPerGenerazione; ++gia) {
        SCOPED_TRACE(gia);
        LetturaAnagrafiche lettura(Db(), Conn(), kPerGenerazione);
        for (qsizetype i = 0; i < gia; ++i) ricerche[1 + i].leggi(lettura);
        lettura.Ricorda(zona.chiave, QVariantList{99, 0});
        for (qsizetype i = 0; i < kPerGenerazione; ++i) ricerche[4 + i].leggi(lettura);
        EXPECT_EQ(Testo(zona.leggi(lettura)), "99|0");
        // Read last, an answer can have come back to the newer generation: two generations of others drop it.
        for (qsizetype i = 0; i < 2 * kPerGenerazione; ++i) ricerche[4 + kPerGenerazione + i].leggi(lettura);
        EXPECT_FALSE(lettura.Conosce(zona.chiave));
        EXPECT_EQ(Testo(zona.leggi(lettura)), Testo(vera));
    }
}

ISTANZIA_SU_MOTORE(MemoriaAnagrafiche);

}  // namespace
