/*
 * Checks DecodificaCampo, which reads fields of a code's record through the decoder and the menu
 * that the globals ggAiutoDecod and ggMenuClient point to. The fixture fills three tables of the
 * company database, ties its decoder to that connection and sets both globals for the length of
 * one test. The caller's QVariant carries the field names in and the values out, so the tests fill
 * it again before each call.
 */
#include "frame/core/globali.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/lookup/decodifica_campo.h"
#include "platform/decoder/velaiutodecoddb.h"
#include "platform/util/errore.h"
#include "tests/lookup/stampa_testo.h"
#include "tests/support/menuprova.h"
#include "tests/support/suazienda.h"

#include <gtest/gtest.h>

namespace {

// Document types, causals and articles of a company, read through the
// program's decoder; the user's settings skip inactive articles.
class DecodificaCampoTest : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        // A skip raised in the base SetUp returns only from that function; without this check the
        // inserts would run with no usable connection.
        if (IsSkipped()) return;
        QSqlDatabase base = Db().Database(Conn());
        for (const char* sql : {
                 "INSERT INTO FattDocumenti (FattDocumento, Descrizione, Tipo, Segno) VALUES "
                 "('FI', 'Fattura immediata', 'F', '+'), ('NC', 'Nota di credito', 'F', '-')",
                 "INSERT INTO Causali (Causale, Descrizione, TipoCausale, TipoReg, InValuta) VALUES "
                 "('VEN', 'Vendite', 'F', 'V', NULL), ('ACQ', 'Acquisti', 'F', 'A', 'S')",
                 "INSERT INTO Articoli (Articolo, Descrizione, ArtUM, Inattivo) VALUES "
                 "('A001', 'Cacciavite', 'PZ', 'N'), ('A002', 'Chiave inglese', 'PZ', 's'), "
                 "('A003', 'Martello', 'PZ', NULL)",
             })
            Db().Execute(Conn(), QString::fromUtf8(sql));
        decoder.Inizializza(nullptr, nullptr, base, DialettoDb(), 0x80000005, 255, QStringLiteral("p"),
                            QStringLiteral("dd/mm/yyyy"));
        // The inactive-article test depends on this setting: it is what makes A002 unreadable.
        menu.parametri.insert(QStringLiteral("Personal.Articoli.§NoDecInattivi"), QStringLiteral("S"));
        ggMenuClient = &menu;
        ggAiutoDecod = &decoder;
    }

    void TearDown() override
    {
        // The globals point to members of this fixture, so they are cleared before those members
        // are destroyed.
        ggAiutoDecod = nullptr;
        ggMenuClient = nullptr;
        SuAzienda::TearDown();
    }

    VelAiutoDecodDb decoder;
    MenuProva menu;
};

TEST_P(DecodificaCampoTest, UnCampoOUnElencoDiCampiDelCodice)
{
    // A plain string asks for one field and is replaced by its value. The code matches whatever
    // its case: "nc" finds NC, whose Segno is "-".
    QVariant campi = QStringLiteral("Segno");
    EXPECT_EQ(DecodificaCampo(QStringLiteral("FattDocumento"), QStringLiteral("nc"), campi).toInt(), -1);
    EXPECT_EQ(campi.toString(), "-");

    // A list comes back as a list of values in the order of the names, and a NULL column stays
    // null instead of becoming empty text.
    campi = QVariantList{QStringLiteral("TipoReg"), QStringLiteral("InValuta"), QStringLiteral("TipoCausale")};
    QString descrizione;
    DecodificaCampo(QStringLiteral("Causale"), QStringLiteral("VEN"), descrizione, QVariant(), 0, 8, QString(), 0,
                    campi, QString());
    const QVariantList valori = campi.toList();
    ASSERT_EQ(valori.size(), 3);
    EXPECT_EQ(valori[0].toString(), "V");
    EXPECT_TRUE(valori[1].isNull());
    EXPECT_EQ(valori[2].toString(), "F");
    EXPECT_EQ(descrizione, "Vendite");

    // An unknown code is no error: the result is 1 instead of -1 and the field reads as empty
    // text. A field the table lacks, as below, throws.
    campi = QVariantList{QStringLiteral("TipoReg")};
    EXPECT_EQ(DecodificaCampo(QStringLiteral("Causale"), QStringLiteral("XXX"), campi).toInt(), 1);
    EXPECT_EQ(campi.toList().value(0).toString(), "");

    campi = QStringLiteral("Colore");
    EXPECT_THROW(DecodificaCampo(QStringLiteral("Causale"), QStringLiteral("VEN"), campi), ErroreRuntime);
}

TEST_P(DecodificaCampoTest, GliArticoliInattiviNonSiLeggono)
{
    struct Caso {
        const char* articolo;
        const char* filtro;
        const char* descrizione;
    };
    // A002 is flagged with a small "s" and still counts as inactive. The filter adds to the code:
    // A001 exists, but its unit is PZ, so asking for MT finds nothing.
    const Caso casi[] = {
        {"A001", "", "Cacciavite"},
        {"A002", "", ""},
        {"A003", "", "Martello"},  // never flagged: active
        {"A003", "ArtUM = 'PZ'", "Martello"},
        {"A001", "ArtUM = 'MT'", ""},
    };
    for (const Caso& c : casi) {
        QVariant campi = QStringLiteral("Descrizione");
        DecodificaCampo(QStringLiteral("Articolo"), QString::fromUtf8(c.articolo), campi, QString::fromUtf8(c.filtro));
        EXPECT_EQ(campi.toString(), QString::fromUtf8(c.descrizione)) << c.articolo << " " << c.filtro;
    }
}

TEST_P(DecodificaCampoTest, SenzaDecodificatoreLErroreArrivaAlChiamante)
{
    // SetUp has already set the global, so it is cleared here to reach the case with no decoder.
    ggAiutoDecod = nullptr;
    QVariant campi = QStringLiteral("Segno");
    try {
        DecodificaCampo(QStringLiteral("FattDocumento"), QStringLiteral("FI"), campi);
        FAIL() << "nessun errore";
    } catch (const ErroreRuntime& e) {
        EXPECT_EQ(e.numero(), 91);
    }
}

// The TEST_P bodies above run only through an instantiation such as this one.
ISTANZIA_SU_MOTORE(DecodificaCampoTest);

}  // namespace
