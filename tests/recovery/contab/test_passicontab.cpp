// The posting steps of the ledger recovery on a generated company: a
// posting stopped after each commit of an invoice, or left at any stored
// phase with the work of the steps before it (as a run stopped between a
// step and its phase, or by an earlier version that committed each phase
// alone, left it), recovered with "&Esegui", gives with the rest of the run
// what the uninterrupted run gives, table by table; "Ripristina fattura a
// non contabilizzato" gives the company as before the posting, and is
// offered only while the invoice has nothing in the ledger.

#include "jobs/recovery/run/motoricontab.h"
#include "tests/recovery/contab/aziendaripresacontab.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/sumotore.h"

#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

constexpr int kAnno = AziendaRipresaContab::kAnno;

// What is done to the stopped company before the recovery: the states
// between a committed step and the phase after it.
enum class Ritocco {
    Nessuno,
    Riavvolgi,      // the row put back to `riavvolgi`, the work of the steps committed kept
    UnaTrasferita,  // as Riavvolgi, and one registration of the invoice transferred
    // The stop came with the invoice's last commit, which deleted its row:
    NonSegnata,  // the row back at `riavvolgi`, the invoice not posted, its steps' work kept
    Postata,     // the row back at `riavvolgi`, the invoice left posted ("C")
};

struct CasoContab {
    const char* nome;
    const char* contFatt;
    const char* creaScad;
    const char* fase;  // the phase whose commit stops the posting
    Ritocco ritocco = Ritocco::Nessuno;
    const char* riavvolgi = "";
    int pulsanti = 3;  // of the question: 3 when the release is offered
};

void PrintTo(const CasoContab& caso, std::ostream* os)
{
    *os << caso.nome;
}

// Each stored phase of each mode. The run commits an invoice's row at "0",
// then each step with its closing phase ("2" when another step follows),
// the last one with the final update; the other phases are rebuilt.
const CasoContab kCasi[] = {
    {"N_S_0", "N", "S", "0", Ritocco::Nessuno, "", 0},
    {"N_S_5", "N", "S", "0", Ritocco::Riavvolgi, "5", 2},
    {"N_S_6", "N", "S", "6", Ritocco::NonSegnata, "6", 2},
    {"A_S_1", "A", "S", "0", Ritocco::Riavvolgi, "1"},
    {"A_S_2", "A", "S", "2"},
    {"A_S_2_come_1", "A", "S", "2", Ritocco::Riavvolgi, "1"},
    {"A_S_5", "A", "S", "2", Ritocco::Riavvolgi, "5", 2},
    {"A_S_6", "A", "S", "6", Ritocco::NonSegnata, "6", 2},
    {"A_S_6_come_5", "A", "S", "6", Ritocco::NonSegnata, "5", 2},
    {"A_N_2", "A", "N", "2", Ritocco::NonSegnata, "2"},
    {"A_N_2_postata", "A", "N", "2", Ritocco::Postata, "2", 2},
    {"D_N_0", "D", "N", "0", Ritocco::Nessuno, "", 0},
    {"D_N_1", "D", "N", "0", Ritocco::Riavvolgi, "1"},
    {"D_N_2", "D", "N", "2"},
    {"D_N_3", "D", "N", "2", Ritocco::Riavvolgi, "3"},
    {"D_N_3_una_trasferita", "D", "N", "2", Ritocco::UnaTrasferita, "3", 2},
    {"D_N_4", "D", "N", "4", Ritocco::NonSegnata, "4", 2},
    {"D_N_4_come_3", "D", "N", "4", Ritocco::NonSegnata, "3", 2},
    {"D_S_2", "D", "S", "2"},
    // Phases as other programs may write them: unknown (no step skipped but
    // by the engine's guard), padded and lower case.
    {"D_N_2_fase_sconosciuta", "D", "N", "2", Ritocco::Riavvolgi, "f", 2},
    {"A_S_6_fase_sconosciuta", "A", "S", "6", Ritocco::NonSegnata, "Z", 2},
};

// The points where the release is offered.
const CasoContab kRipristini[] = {
    {"A_S_1", "A", "S", "0", Ritocco::Riavvolgi, "1"},
    {"A_S_2", "A", "S", "2"},
    {"A_S_2_come_1", "A", "S", "2", Ritocco::Riavvolgi, "1"},
    {"A_N_2", "A", "N", "2", Ritocco::NonSegnata, "2"},
    {"D_N_1", "D", "N", "0", Ritocco::Riavvolgi, "1"},
    {"D_N_2", "D", "N", "2"},
    {"D_N_3", "D", "N", "2", Ritocco::Riavvolgi, "3"},
    {"D_N_2_fase_spaziata", "D", "N", "2", Ritocco::Riavvolgi, " 2 "},
};

class RipresaContab : public ::testing::TestWithParam<std::tuple<Motore, CasoContab>> {
protected:
    void SetUp() override
    {
        if (!DatabaseProva::Disponibile(Motore())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
        m_azienda = std::make_unique<AziendaRipresaContab>(Motore());
        m_azienda->Modo(QString::fromLatin1(C().contFatt), QString::fromLatin1(C().creaScad));
    }
    void TearDown() override { m_azienda.reset(); }

    ::Motore Motore() const { return std::get<0>(GetParam()); }
    const CasoContab& C() const { return std::get<1>(GetParam()); }
    AziendaRipresaContab& A() { return *m_azienda; }

    // The company after the uninterrupted run of the case's mode, made once per mode.
    struct Completa {
        Istantanea foto;
        QList<long> conSecondarie;  // invoices (in posting order) with more than one registration
        QList<long> ordine;
    };
    const Completa& Atteso()
    {
        static std::map<QString, Completa> cache;
        const QString chiave = QString::fromLatin1(C().contFatt) + QString::fromLatin1(C().creaScad);
        auto trovato = cache.find(chiave);
        if (trovato != cache.end()) return trovato->second;
        AziendaRipresaContab completa(Motore());
        completa.Modo(QString::fromLatin1(C().contFatt), QString::fromLatin1(C().creaScad));
        Completa c;
        c.ordine = completa.DaContabilizzare();
        EXPECT_FALSE(completa.Contabilizza());
        c.foto = completa.Foto();
        for (const long n : c.ordine)
            if (completa
                    .Valore(QStringLiteral("SELECT (SELECT COUNT(*) FROM MovPnTes WHERE AnnoFat = %1 AND NumRifFat "
                                           "= %2) + (SELECT COUNT(*) FROM MovPnTesFatt WHERE AnnoFat = %1 AND "
                                           "NumRifFat = %2)")
                                .arg(kAnno)
                                .arg(n))
                    .toInt()
                > 1)
                c.conSecondarie << n;
        return cache.emplace(chiave, c).first->second;
    }

    static void Confronta(const Istantanea& atteso, const Istantanea& ottenuto)
    {
        for (const QString& t : TabelleCambiate(atteso, ottenuto)) {
            // The menu's parameters name the company's own file.
            if (t == u"parametrimenu") continue;
            const QStringList a = atteso.value(t), o = ottenuto.value(t);
            for (const QString& r : a)
                if (!o.contains(r)) ADD_FAILURE() << t.toStdString() << " manca: " << r.toStdString();
            for (const QString& r : o)
                if (!a.contains(r)) ADD_FAILURE() << t.toStdString() << " in più: " << r.toStdString();
        }
    }

    // Stops the posting at the case's phase on the invoice it names, and
    // builds the case's state; the invoice.
    long Interrompi()
    {
        const Completa& atteso = Atteso();
        long numRif = atteso.ordine.value(0);
        int quale = 1;
        if (C().ritocco == Ritocco::UnaTrasferita) {
            if (atteso.conSecondarie.isEmpty()) {
                ADD_FAILURE() << "nessuna fattura con registrazioni secondarie";
                return 0;
            }
            numRif = atteso.conSecondarie.first();
            quale = static_cast<int>(atteso.ordine.indexOf(numRif)) + 1;
        }
        EXPECT_TRUE(A().Contabilizza(QString::fromLatin1(C().fase), quale));
        const bool chiusa = C().ritocco == Ritocco::NonSegnata || C().ritocco == Ritocco::Postata;
        EXPECT_EQ(A().Fase(numRif).toStdString(), chiusa ? "" : C().fase);
        if (HasFailure()) return 0;
        const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumRif = %2").arg(kAnno).arg(numRif);
        if (chiusa)
            A().Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES "
                                      "('F', %1, %2, 'prova', '%3', '4')")
                           .arg(kAnno)
                           .arg(numRif)
                           .arg(QLatin1String(C().riavvolgi)));
        else if (*C().riavvolgi)
            A().Esegui(QStringLiteral("UPDATE LockGest SET Stato = '%1' WHERE Tipo = 'F' AND Anno = %2 AND NumReg = %3")
                           .arg(QLatin1String(C().riavvolgi))
                           .arg(kAnno)
                           .arg(numRif));
        switch (C().ritocco) {
        case Ritocco::Nessuno:
        case Ritocco::Riavvolgi: break;
        case Ritocco::NonSegnata:
            A().Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'S', AnnoCont = 0, NumCont = 0") + chiave);
            break;
        case Ritocco::UnaTrasferita: {
            const QList<QVariant> registrazioni = A().Colonna(
                QStringLiteral("SELECT NumReg FROM MovPnTesFatt WHERE AnnoFat = %1 AND NumRifFat = %2 ORDER BY NumReg")
                    .arg(kAnno)
                    .arg(numRif));
            EXPECT_GT(registrazioni.size(), 1);
            const EsitoCaricamento esito =
                CaricaMovimentoTransito(A().Contesto(), kAnno, registrazioni.value(0).toLongLong());
            EXPECT_EQ(esito.errori, 0) << esito.testoErrori.toStdString();
            break;
        }
        case Ritocco::Postata:
            A().Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'C', AnnoCont = 0, NumCont = 0") + chiave);
            break;
        }
        return numRif;
    }

    std::unique_ptr<AziendaRipresaContab> m_azienda;
};

TEST_P(RipresaContab, EseguiDaOgniPuntoDaLoStessoEsitoDelRunIntero)
{
    const long numRif = Interrompi();
    ASSERT_GT(numRif, 0);
    const QString fase = A().Fase(numRif);
    {
        MessaggiScriptati msg;
        msg.Rispondi(1);
        EXPECT_EQ(A().Recupera(QStringLiteral("4"), fase, kAnno, numRif), 0);
        ASSERT_FALSE(msg.Mostrati().isEmpty());
        const auto& domanda = msg.Mostrati().first();
        if (C().pulsanti == 0) {
            EXPECT_EQ(domanda.testo.toStdString(), "Annullo il ripristino dalla stampa della fattura");
        } else {
            EXPECT_EQ(domanda.testo.toStdString(), "Continuo con la contabilizzazione della fattura?");
            EXPECT_EQ(domanda.pulsanti.size(), C().pulsanti) << domanda.pulsanti.join(u'/').toStdString();
        }
        EXPECT_EQ(msg.Ultimo().testo,
                  QStringLiteral("Controllare lo stato di evasione della fattura riferimento n°%1 %2")
                      .arg(numRif)
                      .arg(kAnno));
    }
    EXPECT_EQ(A().Fase(numRif).toStdString(), "");
    EXPECT_EQ(A().Sbilanciate(), 0);
    MessaggiScriptati resto;
    EXPECT_FALSE(A().Contabilizza());
    Confronta(Atteso().foto, A().Foto());
    EXPECT_EQ(A().PrincipaliErrate(), 0);
}

class RipristinoContab : public RipresaContab {};

TEST_P(RipristinoContab, RiportaLaFatturaComePrimaDellaContabilizzazione)
{
    const Istantanea prima = A().Foto();
    const long numRif = Interrompi();
    ASSERT_GT(numRif, 0);
    {
        MessaggiScriptati msg;
        msg.Rispondi(2);
        EXPECT_EQ(A().Recupera(QStringLiteral("4"), A().Fase(numRif), kAnno, numRif), 0);
        EXPECT_EQ(msg.Testi(), QStringList{QStringLiteral("Continuo con la contabilizzazione della fattura?")});
    }
    Confronta(prima, A().Foto());
    MessaggiScriptati resto;
    EXPECT_FALSE(A().Contabilizza());
    Confronta(Atteso().foto, A().Foto());
}

std::string NomeCaso(const ::testing::TestParamInfo<std::tuple<Motore, CasoContab>>& info)
{
    return NomeMotore(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).nome;
}

// A journal row of an invoice that is no longer there: the engine says so,
// the row stays for the release.
class FatturaCancellata : public ::testing::TestWithParam<Motore> {};

TEST_P(FatturaCancellata, EseguiLoDiceELaRigaResta)
{
    if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    AziendaRipresaContab a(GetParam());
    a.Modo(QStringLiteral("D"), QStringLiteral("N"));
    a.Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione) VALUES ('F', %1, "
                            "99999, 'prova', '2', '4')")
                 .arg(kAnno));
    {
        MessaggiScriptati msg;
        msg.Rispondi(1);
        EXPECT_EQ(a.Recupera(QStringLiteral("4"), QStringLiteral("2"), kAnno, 99999), 0);
        EXPECT_EQ(msg.Testi(),
                  QStringList({"Continuo con la contabilizzazione della fattura?", "Non ci sono fatture da elaborare",
                               QStringLiteral("Controllare lo stato di evasione della fattura "
                                              "riferimento n°99999 %1")
                                   .arg(kAnno)}));
    }
    EXPECT_EQ(a.Fase(99999).toStdString(), "2");
    MessaggiScriptati msg;
    msg.Rispondi(2);
    EXPECT_EQ(a.Recupera(QStringLiteral("4"), QStringLiteral("2"), kAnno, 99999), 0);
    EXPECT_EQ(a.Fase(99999).toStdString(), "");
}

// The release also deletes the transit rows and VAT rows of any
// registration whose header is missing, whatever its invoice.
class RilascioContab : public ::testing::TestWithParam<Motore> {};

TEST_P(RilascioContab, CancellaAncheLeRigheDiTransitoSenzaTestata)
{
    if (!DatabaseProva::Disponibile(GetParam())) GTEST_SKIP() << "CARDELLO_ODBC_CONNECT non impostata";
    AziendaRipresaContab a(GetParam());
    a.Modo(QStringLiteral("D"), QStringLiteral("N"));
    const Istantanea prima = a.Foto();
    const long numRif = a.DaContabilizzare().value(0);
    ASSERT_TRUE(a.Contabilizza(QStringLiteral("2"), 1));
    // Rows whose header another program deleted, of this year and of another.
    for (const int anno : {kAnno, kAnno - 1}) {
        a.Esegui(QStringLiteral("INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, DareAvere, Importo) VALUES (%1, "
                                "99999, 1, 'D', 10)")
                     .arg(anno));
        a.Esegui(QStringLiteral("INSERT INTO MovPnIvaFatt (Anno, NumReg, RigaIva, Iva, Imponibile) VALUES (%1, 99999, "
                                "1, '22', 10)")
                     .arg(anno));
    }
    MessaggiScriptati msg;
    msg.Rispondi(2);
    EXPECT_EQ(a.Recupera(QStringLiteral("4"), QStringLiteral("2"), kAnno, numRif), 0);
    QStringList cambiate = TabelleCambiate(prima, a.Foto());
    cambiate.removeAll(QStringLiteral("parametrimenu"));  // they name the company's own file
    EXPECT_EQ(cambiate.join(u' ').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Motore, FatturaCancellata, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);
INSTANTIATE_TEST_SUITE_P(Motore, RilascioContab, ::testing::Values(CARDELLO_MOTORE_PROVA), NomeParametroMotore);

INSTANTIATE_TEST_SUITE_P(Caso, RipresaContab,
                         ::testing::Combine(::testing::Values(CARDELLO_MOTORE_PROVA), ::testing::ValuesIn(kCasi)),
                         NomeCaso);
INSTANTIATE_TEST_SUITE_P(Caso, RipristinoContab,
                         ::testing::Combine(::testing::Values(CARDELLO_MOTORE_PROVA), ::testing::ValuesIn(kRipristini)),
                         NomeCaso);

}  // namespace
