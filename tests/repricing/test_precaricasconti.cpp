#include "jobs/repricing/run/letturaanagrafiche.h"
#include "jobs/repricing/run/precaricasconti.h"
#include "tests/repricing/aziendaricalcolo.h"

namespace {

class PrecaricamentoSconti : public SuRicalcolo {
protected:
    // Discounts at every key level, codes in another case, with quotes and accents.
    void ScontiDiProva()
    {
        const Valori cliente{{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000001"}};
        for (int a = 0; a < 8; ++a) {
            const QString articolo = QStringLiteral("A%1").arg(a);
            for (double da : {1.0, 5.0, 10.0})
                ScontoChiave("ScoQua",
                             {{"Articolo", articolo}, {"DaQuantita", da}, {"Sconto", QString::number(a + da)}});
        }
        ScontoChiave("ScoQua", {{"Articolo", "a1"}, {"Categoria", "K1"}, {"Sconto", "categoria"}});
        ScontoChiave("ScoQua", cliente
                                   + Valori{{"Articolo", "A2"},
                                            {"DaQuantita", 5.0},
                                            {"Sconto", "cliente"},
                                            {"ScoTabSost", "S"},
                                            {"ScoCliSost", "S"}});
        ScontoChiave("ScoQua", cliente + Valori{{"ArtGruppo", "G1"}, {"ArtSottoGru", "S1"}, {"Sconto", "cli gru"}});
        ScontoChiave("ScoQua", {{"Categoria", "K2"}, {"ArtGruppo", "g2"}, {"Sconto", "cat gru"}});
        ScontoChiave("ScoQua", {{"ArtGruppo", "G1"}, {"DaQuantita", 3.0}, {"Sconto", "gruppo"}, {"Prezzo", 4.5}});
        ScontoChiave("ScoQua", {{"Articolo", "L'ÀRT"}, {"DaQuantita", 2.5}, {"Sconto", "apostrofo"}});
        for (const char* tipo : {"3", "4"}) {
            const Valori conTipo = cliente + Valori{{"Tipo", tipo}};
            ScontoChiave("Sconti", conTipo + Valori{{"Articolo", "A3"}, {"Sconto", tipo}, {"SommaSost", "C"}});
            ScontoChiave("Sconti", conTipo + Valori{{"ArtGruppo", "G2"}, {"Sconto", "g"}, {"SommaSost", "A"}});
        }
        ScontoChiave("Sconti", {{"Articolo", "A4"}, {"Categoria", "K1"}, {"Sconto", "a4"}, {"SommaSost", "S"}});
        ScontoChiave("Sconti", {{"Categoria", "k2"},
                                {"ArtGruppo", "G1"},
                                {"ArtSottoGru", "S1"},
                                {"Sconto", "cgs"},
                                {"Prezzo", 9.0},
                                {"PrezzoLire", 17000.0},
                                {"SommaSost", "N"}});
        ScontoChiave("Sconti", {{"Categoria", "K1"}, {"ArtGruppo", "G2"}, {"Sconto", "cg"}, {"SommaSost", "N"}});
    }

    // Rows of every combination of article, customer, category, group, priority and quantity.
    static QList<RigaSconti> Righe()
    {
        const QStringList articoli{"A0", "A1", "a2", "A3", "A4", "A7", "L'àrt", "ZZ"};
        const QStringList conti{"0601000001", "0601000002", QString()};
        const QStringList categorie{"K1", "K2", "k9"};
        const QList<double> quantita{0.5, 1, 2.5, 5, 7.5, 10, 12};
        QList<RigaSconti> righe;
        int n = 0;
        for (const QString& articolo : articoli) {
            for (const QString& conto : conti) {
                for (const QString& categoria : categorie) {
                    RigaSconti riga;
                    riga.chiavi.articolo = articolo;
                    riga.chiavi.conto = conto;
                    riga.chiavi.tipo = n % 2 ? QStringLiteral("3") : QStringLiteral("4");
                    riga.chiavi.categoria = categoria;
                    riga.chiavi.artGruppo = n % 3 ? QStringLiteral("G1") : QStringLiteral("G2");
                    riga.chiavi.artSottoGru = QStringLiteral("S1");
                    riga.chiavi.priorita = n % 4 < 2 ? QStringLiteral("1") : QStringLiteral("2");
                    riga.chiavi.moneta = n % 5 ? QStringLiteral("Euro") : QStringLiteral("L.");
                    riga.quantita = quantita[n % quantita.size()];
                    righe.append(riga);
                    ++n;
                }
            }
        }
        // The same keys again at every quantity: more lookups than one block reads.
        const qsizetype prime = righe.size();
        for (qsizetype i = 0; i < prime; ++i) {
            for (double q : quantita) {
                RigaSconti riga = righe[i];
                riga.quantita = q;
                righe.append(riga);
            }
        }
        return righe;
    }
};

void AttesoUguale(const ScontoTrovato& letto, const ScontoTrovato& atteso)
{
    EXPECT_DOUBLE_EQ(letto.prezzo, atteso.prezzo);
    EXPECT_EQ(letto.codice, atteso.codice);
    EXPECT_EQ(letto.sconto, atteso.sconto);
}

// The page's reads answer every lookup of its rows, across the blocks they
// are read in, with the row the lookup itself chooses.
TEST_P(PrecaricamentoSconti, OgniRigaTrovaLoScontoDellaSuaLetturaAncheOltreIlPrimoBlocco)
{
    ScontiDiProva();
    const QList<RigaSconti> righe = Righe();
    LetturaAnagrafiche precaricata(Db(), Conn());
    PrecaricaSconti(Azienda(), precaricata, righe, true);
    LetturaAnagrafiche diretta(Db(), Conn());
    int trovati = 0;
    for (const RigaSconti& riga : righe) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(riga.chiavi.articolo, riga.chiavi.conto, riga.chiavi.categoria, riga.chiavi.priorita)
                         .arg(riga.quantita)
                         .toStdString());
        const SqlConValori qta = SqlScontiQta(Azienda(), riga.chiavi, riga.quantita);
        ASSERT_TRUE(precaricata.Conosce(LetturaAnagrafiche::Chiave(qta.sql, qta.valori)));
        const ScontoTrovato atteso = LeggiScontiQta(Azienda(), diretta, riga.chiavi, riga.quantita);
        AttesoUguale(LeggiScontiQta(Azienda(), precaricata, riga.chiavi, riga.quantita), atteso);
        if (atteso.codice != QLatin1String("T")) ++trovati;
        if (riga.chiavi.conto.isEmpty()) continue;
        const SqlConValori tab = SqlScontiTab(Azienda(), riga.chiavi);
        ASSERT_TRUE(precaricata.Conosce(LetturaAnagrafiche::Chiave(tab.sql, tab.valori)));
        const ScontoTrovato attesoTab = LeggiScontiTab(Azienda(), diretta, riga.chiavi);
        AttesoUguale(LeggiScontiTab(Azienda(), precaricata, riga.chiavi), attesoTab);
        if (attesoTab.codice != QLatin1String("T")) ++trovati;
    }
    // Most lookups find a row: the comparison is not between two empty answers.
    EXPECT_GT(trovati, righe.size());
}

// Without quantity discounts, or without a customer, the lookups that would not run are not read.
TEST_P(PrecaricamentoSconti, SiLeggonoSoloLeRicercheCheLeRigheFaranno)
{
    ScontiDiProva();
    RigaSconti senzaCliente;
    senzaCliente.chiavi.articolo = QStringLiteral("A1");
    senzaCliente.chiavi.tipo = QStringLiteral("3");
    senzaCliente.chiavi.categoria = QStringLiteral("K1");
    senzaCliente.chiavi.artGruppo = QStringLiteral("G1");
    senzaCliente.chiavi.artSottoGru = QStringLiteral("S1");
    senzaCliente.quantita = 5;
    RigaSconti senzaQuantita = senzaCliente;
    senzaQuantita.chiavi.conto = QStringLiteral("0601000001");
    senzaQuantita.quantita = 0;
    LetturaAnagrafiche lettura(Db(), Conn());
    PrecaricaSconti(Azienda(), lettura, {senzaCliente, senzaQuantita}, false);
    const SqlConValori qta = SqlScontiQta(Azienda(), senzaCliente.chiavi, senzaCliente.quantita);
    EXPECT_FALSE(lettura.Conosce(LetturaAnagrafiche::Chiave(qta.sql, qta.valori)));
    const SqlConValori tabSenzaCliente = SqlScontiTab(Azienda(), senzaCliente.chiavi);
    EXPECT_FALSE(lettura.Conosce(LetturaAnagrafiche::Chiave(tabSenzaCliente.sql, tabSenzaCliente.valori)));
    const SqlConValori tab = SqlScontiTab(Azienda(), senzaQuantita.chiavi);
    EXPECT_TRUE(lettura.Conosce(LetturaAnagrafiche::Chiave(tab.sql, tab.valori)));
}

ISTANZIA_SU_MOTORE(PrecaricamentoSconti);

}  // namespace
