/*
 * Checks the purge of the FatXml invoices in the same way: a selection from field texts, scripted
 * answers, then the fingerprint against the expected list. These runs take only a context, and
 * their successful cases show no orphan question between the confirmation and the closing message.
 */
#include "jobs/purge/run/cancfatpass.h"
#include "tests/purge/casiprova.h"

namespace {

// optCanc 0 takes every invoice, 1 the printed ones, 2 the posted ones and 3, the default, those
// that are both.
CancFatPass::Selezione SelPass(const QHash<int, QString>& txt, int optCanc = 3)
{
    CancFatPass::Selezione s;
    static_cast<SelezioneCancellazione&>(s) = Campi(txt);
    s.optCanc = optCanc;
    return s;
}

using CancFatPassTest = CasoCancellazione;

TEST_F(CancFatPassTest, SelezioniCancellanoEsattamenteLeFattureScelte)
{
    struct Caso {
        const char* nome;
        CancFatPass::Selezione selezione;
        QStringList cancellate;
    };
    const QHash<int, QString> anno2023{{110, "2023"}, {112, "2023"}};
    // The first four cases fit together: printed gives 1, 2, 5 and 6, posted gives 1, 3, 5 and 6,
    // and both at once gives what they share, 1, 5 and 6. Fields 10 and 20 bound the reference
    // date and 50 and 60 the date of receipt; when both are filled, an invoice has to satisfy
    // both.
    const QList<Caso> casi{
        {"printed and posted", SelPass(anno2023), {"2023/1", "2023/5", "2023/6"}},
        {"every invoice", SelPass(anno2023, 0), {"2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6"}},
        {"printed", SelPass(anno2023, 1), {"2023/1", "2023/2", "2023/5", "2023/6"}},
        {"posted", SelPass(anno2023, 2), {"2023/1", "2023/3", "2023/5", "2023/6"}},
        {"document type without case", SelPass({{110, "2023"}, {5, "TD04"}}, 0), {"2023/3", "2023/5"}},
        {"lower number only", SelPass({{110, "2023"}, {30, "4"}}, 0), {"2023/4", "2023/5", "2023/6"}},
        {"dates of receipt", SelPass({{110, "2023"}, {50, "01/02/2023"}, {60, "31/03/2023"}}, 0), {"2023/2", "2023/3"}},
        {"reference dates narrow the selection", SelPass({{110, "2023"}, {10, "01/04/2023"}}, 0), {"2023/4", "2023/5"}},
        {"both date ranges",
         SelPass({{110, "2023"}, {10, "01/01/2023"}, {20, "30/04/2023"}, {50, "01/03/2023"}}, 0),
         {"2023/3", "2023/4"}},
        {"child rows without header stay",
         SelPass({{110, "2021"}, {112, "2023"}}, 0),
         {"2022/1", "2023/1", "2023/2", "2023/3", "2023/4", "2023/5", "2023/6"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        SetUp();
        {
            MessaggiScriptati msg;
            msg.Rispondi(1);
            EXPECT_EQ(CancFatPass(Contesto()).Esegui(caso.selezione), EsitoCancellazione::Terminata);
            // The exact list of texts also proves that orphan child rows are kept without asking
            // the user.
            EXPECT_EQ(msg.Testi(), QStringList({"Confermi cancellazione delle fatture?", "Elaborazione terminata"}));
        }
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("FatXml"), caso.cancellate)));
    }
}

TEST_F(CancFatPassTest, RifiutiNonCambianoNulla)
{
    struct Caso {
        const char* nome;
        CancFatPass::Selezione selezione;
        QString messaggio;
        int campo;
    };
    // These checks follow the confirmation, hence the one answer. Only a text that cannot be read
    // as a date or whole number names a field; a wrong order gives -1.
    const QList<Caso> casi{
        {"reference dates descending", SelPass({{110, "2023"}, {10, "02/02/2023"}, {20, "01/02/2023"}}),
         "Si prega di inserire le date di inserimento in ordine crescente", -1},
        {"receipt dates descending", SelPass({{110, "2023"}, {50, "02/02/2023"}, {60, "01/02/2023"}}),
         "Si prega di inserire le date fatture in ordine crescente", -1},
        {"wrong reference date", SelPass({{110, "2023"}, {20, "32/01/2023"}}), "Data Errata", 20},
        {"number not whole", SelPass({{110, "2023"}, {30, "'1'"}}), "Numero Errato: inserire un numero intero", 30},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        MessaggiScriptati msg;
        msg.Rispondi(1);
        int evidenziato = -1;
        EXPECT_EQ(CancFatPass(Contesto()).Esegui(caso.selezione, [&](int i) { evidenziato = i; }),
                  EsitoCancellazione::Interrotta);
        EXPECT_EQ(msg.Ultimo().testo, caso.messaggio);
        EXPECT_EQ(evidenziato, caso.campo);
        // A refused run deletes nothing, so the cases share one company without a new SetUp().
        EXPECT_TRUE(StessaImpronta(azienda->Impronta(), iniziale));
    }
}

TEST_F(CancFatPassTest, NonGuardaNessunBlocco)
{
    azienda->Blocca(QStringLiteral("F"), 2023);
    MessaggiScriptati msg;
    msg.Rispondi(1);
    EXPECT_EQ(CancFatPass(Contesto()).Esegui(SelPass({{110, "2024"}})), EsitoCancellazione::Terminata);
    EXPECT_TRUE(StessaImpronta(azienda->Impronta(), Senza(QStringLiteral("FatXml"), {"2024/1"})));
}

}  // namespace
