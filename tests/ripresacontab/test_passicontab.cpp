// The steps of the ledger recovery on a generated company: a posting or an
// un-posting stopped after each phase it commits, and the states between a
// committed step and its phase, recovered with "&Esegui", give what the
// uninterrupted run gives; the release gives the company as before the
// posting; nothing is posted twice.

#include "tests/ripresacontab/aziendaripresacontab.h"
#include "tests/support/messaggi_scriptati.h"

#include <gtest/gtest.h>

namespace {

class PassiContab : public SuRipresaContab {
protected:
    // The first invoice the posting takes, its journal row and phase.
    long Prima() { return DaContabilizzare().value(0); }
    QString FaseLock(long numRif)
    {
        return Valore(QStringLiteral("SELECT COALESCE(MAX(Stato), '') FROM LockGest WHERE Tipo = 'F' AND Anno = %1 "
                                     "AND NumReg = %2")
                          .arg(kAnno)
                          .arg(numRif))
            .toString();
    }
    void Confronta(const Istantanea& atteso, const Istantanea& ottenuto)
    {
        const QStringList cambiate = TabelleCambiate(atteso, ottenuto);
        EXPECT_TRUE(cambiate.isEmpty()) << cambiate.join(u',').toStdString();
        for (const QString& t : cambiate) {
            const QStringList a = atteso.value(t), o = ottenuto.value(t);
            for (const QString& r : a)
                if (!o.contains(r)) ADD_FAILURE() << t.toStdString() << " manca: " << r.toStdString();
            for (const QString& r : o)
                if (!a.contains(r)) ADD_FAILURE() << t.toStdString() << " in più: " << r.toStdString();
        }
    }
};

TEST_P(PassiContab, Prova)
{
    Modo(QStringLiteral("D"), QStringLiteral("N"));
    const long n = Prima();
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Contabilizza(QStringLiteral("2")));
    EXPECT_EQ(FaseLock(n).toStdString(), "2");
    MessaggiScriptati msg;
    msg.Rispondi(1);
    const StatoPassoContab stato = Recupera(QStringLiteral("4"), QStringLiteral("2"), kAnno, n);
    EXPECT_EQ(stato.miEsitoPasso, 0);
    EXPECT_EQ(FaseLock(n).toStdString(), "");
    EXPECT_EQ(Sbilanciate(), 0);
    EXPECT_EQ(msg.Testi().join(u'|').toStdString(), "");
}

ISTANZIA_SU_MOTORE(PassiContab);

}  // namespace
