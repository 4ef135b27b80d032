#include "frame/core/famigliadocumento.h"
#include "tests/footer/fixturepiede.h"

#include <gtest/gtest.h>

namespace {

using PiedePagina = SuPiede;

// What a run reads of a footer: errors, totals and each VAT line with its counter-accounts.
QString Sintesi(const scCalcPiedeFat& piede)
{
    QString testo = QStringLiteral("errori %1 [%2] merce %3 imponibile %4 iva %5 fattura %6 pagare %7 ritenuta %8\n")
                        .arg(piede.oiNumErrori)
                        .arg(piede.osErrori)
                        .arg(piede.odTotMerce.toString(), piede.odTotImponibile.toString(), piede.odTotIva.toString(),
                             piede.odTotFattura.toString(), piede.odTotPagare.toString(), piede.odRitAcc.toString());
    for (scIva& iva : piede.ogIve.ocCollIva) {
        testo += QStringLiteral("  %1 %2 %3\n").arg(iva.osIva, iva.odImpon.toString(), iva.odImpos.toString());
        for (scControP& cp : iva.ocCollControPte)
            testo += QStringLiteral("    %1 %2 %3\n").arg(cp.osIndex(), cp.odImpon.toString(), cp.odImpos.toString());
    }
    return testo;
}

void Tabelle(scCalcPiedeFat& piede)
{
    piede.ImpostaTabelle(FamigliaDocumento::Fatture());
}

// Documents of every shape a page meets: expenses and a payment discount
// (1), withholding and an advance (2), a header without lines (3), a
// number without a document (4), and one left out of the page (5). One
// calculator reading the page gives each footer, errors included, as a new
// calculator reading the document alone.
TEST_P(PiedePagina, StessiPiediDellaLetturaPerDocumento)
{
    FatturaIvataConTrasporto(1);
    Testata(2, {{"Acconto", 100.0}, {"PercRitAcc", 20.0}});
    Riga(2, 1, QStringLiteral("22"), 1000);
    Riga(2, 2, QStringLiteral("E2"), 200, {{"SoggRitAcc", "N"}});
    Riga(2, 3, QStringLiteral("10"), -50.5, {{"SoggRitAcc", "N"}});
    Testata(3);
    Testata(5);
    Riga(5, 1, QStringLiteral("10"), 33.33);

    scCalcPiedeFat pagina(Azienda());
    Tabelle(pagina);
    pagina.LeggiPagina({{2024, 1}, {2024, 2}, {2024, 3}, {2024, 4}});
    for (int numRif : {1, 2, 3, 4, 5}) {
        pagina.CalcPiedeFat(2024, numRif, false, -1);
        EXPECT_EQ(Sintesi(pagina), Sintesi(*Calcola(numRif))) << "documento " << numRif;
    }
}

// The rows of a page are read once, when the page is: a change made after
// it does not show for a document of the page, and shows for one outside
// it; under other tables the page is not used.
TEST_P(PiedePagina, LettaUnaVoltaSoloPerISuoiDocumenti)
{
    Testata(1);
    Riga(1, 1, QStringLiteral("22"), 100);
    Testata(2);
    Riga(2, 1, QStringLiteral("22"), 100);

    scCalcPiedeFat piede(Azienda());
    Tabelle(piede);
    piede.LeggiPagina({{2024, 1}});
    Esegui(QStringLiteral("UPDATE FatDett SET ValTotale = 200, ValUnitario = 200"));
    piede.CalcPiedeFat(2024, 1, false, -1);
    EXPECT_EQ(piede.odTotImponibile, C(100));
    piede.CalcPiedeFat(2024, 2, false, -1);
    EXPECT_EQ(piede.odTotImponibile, C(200));

    piede.osTabDett = QStringLiteral("DdtDett");
    piede.CalcPiedeFat(2024, 1, false, -1);
    EXPECT_EQ(piede.oiNumErrori, 1);
    EXPECT_TRUE(piede.osErrori.contains(QStringLiteral("Documento senza dettagli"))) << piede.osErrori.toStdString();

    Tabelle(piede);
    piede.LeggiPagina({});
    piede.CalcPiedeFat(2024, 1, false, -1);
    EXPECT_EQ(piede.odTotImponibile, C(200));
}

// The withholding tax is worked out from the rows the footer is: those of
// the page, not the ones changed since it was read.
TEST_P(PiedePagina, RitenutaDalleRigheDellaPagina)
{
    Testata(1, {{"PercRitAcc", 20.0}});
    Riga(1, 1, QStringLiteral("22"), 1000);
    Riga(1, 2, QStringLiteral("22"), 200, {{"SoggRitAcc", "N"}});

    scCalcPiedeFat piede(Azienda());
    Tabelle(piede);
    piede.LeggiPagina({{2024, 1}});
    Esegui(QStringLiteral("UPDATE FatDett SET ValTotale = 2 * ValTotale, ValUnitario = 2 * ValUnitario"));
    piede.CalcPiedeFat(2024, 1, false, -1);
    EXPECT_EQ(piede.oiNumErrori, 0) << piede.osErrori.toStdString();
    EXPECT_EQ(piede.odTotImponibile, C(1200));
    EXPECT_EQ(piede.odTotImpRitAcc, C(1000));
    EXPECT_EQ(piede.odRitAcc, C(200));
}

// A page without lines, for a run that writes the lines while it goes: the
// header and expenses come from the page, read before a change, and the
// lines from the database, read after it.
TEST_P(PiedePagina, SenzaDettagliLeggeLeRigheDopoLaPagina)
{
    FatturaIvataConTrasporto(1);
    Testata(2);
    Riga(2, 1, QStringLiteral("22"), 100);

    scCalcPiedeFat piede(Azienda());
    Tabelle(piede);
    piede.LeggiPagina({{2024, 1}, {2024, 2}}, scCalcPiedeFat::PartiPagina::SenzaDettagli);
    Esegui(QStringLiteral("UPDATE FatDett SET ValTotale = 2 * ValTotale, ValUnitario = 2 * ValUnitario"));
    Esegui(QStringLiteral("UPDATE FatTest SET Acconto = 10"));
    for (int numRif : {1, 2}) {
        piede.CalcPiedeFat(2024, numRif, false, -1);
        Esegui(QStringLiteral("UPDATE FatTest SET Acconto = NULL"));
        const auto solo = Calcola(numRif);
        Esegui(QStringLiteral("UPDATE FatTest SET Acconto = 10"));
        EXPECT_EQ(Sintesi(piede), Sintesi(*solo)) << "documento " << numRif;
        EXPECT_EQ(piede.odAcconto, Currency()) << "documento " << numRif;
    }
    piede.CalcPiedeFat(2024, 2, false, -1);
    EXPECT_EQ(piede.odTotImponibile, C(200));
}

// What each VAT line took from its code.
QString Attributi(const scCalcPiedeFat& piede)
{
    QString testo;
    for (scIva& iva : piede.ogIve.ocCollIva) {
        testo += QStringLiteral("%1 [%2] [%3] [%4] tipo %5 esente %6 aliquota %7 bollo %8\n")
                     .arg(iva.osIva, iva.osDescrizione, iva.osDescrLunga, iva.osDescrMemo, iva.osTipoIva)
                     .arg(iva.obIvaEsente)
                     .arg(iva.odAliquota.toString(), iva.osApplBolloEse);
    }
    return testo;
}

// A page reads the attributes of its VAT codes once, and its line and
// expense rows only the code they join: each VAT line takes from its code
// what it takes when the document is read alone, for a code used in two
// documents, a code with a memo, a code written in other letters, a code
// without a VAT row, an expense row's own code and the pooled line of an
// expense whose VAT follows the goods.
TEST_P(PiedePagina, AttributiIvaDeiCodiciComeNellaLetturaPerDocumento)
{
    Esegui(QStringLiteral("UPDATE TabIva SET DescrMemo = 'Esenzione dell''articolo 10' WHERE Iva = 'E1'"));
    FatturaIvataConTrasporto(1);
    MastroSpesa(QStringLiteral("IN"), {});
    Testata(2);
    Riga(2, 1, QStringLiteral("E1"), 100);
    Riga(2, 2, QStringLiteral("e2"), 50);
    Riga(2, 3, QStringLiteral("XX"), 10);
    RigaSpesa(2, 1, QStringLiteral("IN"), {{"Importo", 5.0}, {"Iva", "E15"}});
    Testata(3);
    Riga(3, 1, QStringLiteral("22"), 10);
    Riga(3, 2, QStringLiteral("E1"), 20);

    scCalcPiedeFat pagina(Azienda());
    Tabelle(pagina);
    pagina.LeggiPagina({{2024, 1}, {2024, 2}, {2024, 3}});
    for (int numRif : {1, 2, 3}) {
        pagina.CalcPiedeFat(2024, numRif, false, -1);
        const auto solo = Calcola(numRif);
        EXPECT_EQ(Sintesi(pagina), Sintesi(*solo)) << "documento " << numRif;
        EXPECT_EQ(Attributi(pagina), Attributi(*solo)) << "documento " << numRif;
        if (numRif == 2) {
            EXPECT_TRUE(Attributi(pagina).contains(QStringLiteral("[Esenzione dell'articolo 10] tipo 3 esente 1")))
                << Attributi(pagina).toStdString();
        }
    }
}

ISTANZIA_SU_MOTORE(PiedePagina);

}  // namespace
