#include "engines/ledger/convpiedevaluta.h"
#include "platform/util/utilcomuni.h"
#include "tests/posting/aziendacontab.h"

#include <QSqlQuery>

namespace {

// One cost-centre and accrual item of a counter-account.
struct Voce {
    QString conto, centro, competenza;
    double impon, impos;
};

// Adds to a footer built by hand a VAT line with its items (the first item
// of an account creates the counter-account).
void LineaIva(scCalcPiedeFat& piede, const QString& iva, double impon, double impos, const QList<Voce>& voci)
{
    piede.ogIve.AddIva(iva);
    scIva& linea = piede.ogIve.ogIva(iva);
    linea.odImpon = C(impon);
    linea.odImpos = C(impos);
    for (const Voce& v : voci) {
        if (!linea.obCPEsiste(v.conto))
            linea.AddControP(v.conto, v.centro, v.competenza);
        else
            linea.AddCdcComp(v.conto, v.centro, v.competenza);
        scControPCDCComp& voce = linea.ogCdcComp(v.conto, v.centro, v.competenza);
        voce.odImpon = C(v.impon);
        voce.odImpos = C(v.impos);
    }
    piede.odTotImponibile += C(impon);
    piede.odTotIva += C(impos);
    piede.odTotFattura = piede.odTotImponibile + piede.odTotIva;
    piede.odTotPagare = piede.odTotFattura;
}

}  // namespace

class PiediValuta : public SuContab {
protected:
    void SetUp() override
    {
        SuContab::SetUp();
        if (IsSkipped()) return;
        Esegui(QStringLiteral("UPDATE Monete SET Operatore = '/' WHERE Moneta = 'USD'"));
    }

    // The revenue rows of the invoice: "rigreg importo iva [beneusato] [comp da a]".
    QStringList Ricavi(int numRif)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral(
                   "SELECT d.RigReg, d.Importo, d.Iva, d.BeneUsato, d.CompGiornMens, d.DataCompDa, d.DataCompA, "
                   "d.CentroDiCosto FROM MovPnDettFatt d INNER JOIN MovPnTesFatt t ON t.Anno = d.Anno AND "
                   "t.NumReg = d.NumReg WHERE t.AnnoFat = 2024 AND t.NumRifFat = %1 AND t.Causale = 'V' AND "
                   "d.Forzatura IN ('N', 'S') ORDER BY d.RigReg")
                   .arg(numRif));
        QStringList righe;
        while (q.next()) {
            QString r = q.value(0).toString() + u' ' + Currency::fromVariant(q.value(1)).toString() + u' '
                        + q.value(2).toString() + u' ' + q.value(7).toString();
            if (!q.isNull(3)) r += QStringLiteral(" usato ") + q.value(3).toString();
            if (!q.value(4).toString().isEmpty())
                r += QStringLiteral(" comp %1 %2 %3")
                         .arg(q.value(4).toString(),
                              UtilComuni::ConvData(q.value(5)).toString(QStringLiteral("dd/MM/yyyy")),
                              UtilComuni::ConvData(q.value(6)).toString(QStringLiteral("dd/MM/yyyy")));
            else if (!q.isNull(5) || !q.isNull(6))
                r += QStringLiteral(" date non nulle");
            righe << r;
        }
        return righe;
    }
};

// A foreign invoice: in the invoice's currency when its causal says so,
// else in euro; the exchange difference of the conversion balances the
// registration in the accounting currency.
TEST_P(PiediValuta, DifferenzaCambioBilanciaLaRegistrazione)
{
    const struct {
        const char* nome;
        const char* causale;
        const char* documento;
        double diff;
    } casi[] = {
        {"valuta_in_valuta", "VD", "FT", 0.37},
        {"valuta_non_in_valuta", "V", "FT", -0.37},
        {"valuta_nota_credito", "NC", "NC", 0.37},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Fattura(++numRif, {{"Moneta", "USD"}, {"Cambio", 1.1}, {"FattDocumento", caso.documento}});
        auto documento = Calcola(numRif);
        // 100 USD and 22 of VAT at 1.1: 90.91 and 20.00; the item rounds 0.37 away from the line.
        scCalcPiedeFat convertito(Azienda());
        LineaIva(convertito, QStringLiteral("22"), 90.91, 20.00, {{"0401000001", "", "", 90.91 - caso.diff, 20.00}});
        const bool inValuta = QString::fromLatin1(caso.causale) == u"VD";
        const Esito e = Registra(numRif, QString::fromLatin1(caso.causale), convertito,
                                 inValuta ? *documento : convertito, QStringLiteral("USD"), 1.1, caso.diff);
        EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
        EXPECT_EQ(Sbilanciate(numRif), QStringList());
        ConfrontaAtteso(QString::fromLatin1(caso.nome), Movimenti(numRif));
    }
}

// The commission rights are computed on the invoice's own currency and, for
// a registration in currency, converted before they enter the accounts.
TEST_P(PiediValuta, DirittiDiCommissioneInValutaConvertiti)
{
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FC"}, {"Segno", "+"}});
    Personale("TiskenCont", "FattCommerc", "FC");
    Fattura(1, {{"FattDocumento", "FC"}, {"Peso", 100.0}, {"Moneta", "USD"}, {"Cambio", 1.1}}, {1000.0});
    Riga(1, 2, QStringLiteral("E2"), 200.0, {{"SoggRitAcc", "N"}});
    auto documento = Calcola(1);
    scCalcPiedeFat destinazione(Azienda());
    scCalcPiedeFat* convertito = &destinazione;
    double diff = 0;
    ConvPiedeValuta(Azienda(), *documento, convertito, QStringLiteral("USD"), 1.1, QStringLiteral("/"), diff);
    const Esito e = Registra(1, QStringLiteral("VD"), *convertito, *documento, QStringLiteral("USD"), 1.1, diff);
    EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
    // (1000 + 200 - 100) × 5 % = 55 USD, at 1.1 USD per euro 50.00 euro.
    QSqlQuery q(Db().Database(Conn()));
    q.exec(QStringLiteral(
        "SELECT d.Importo, d.ImportoMon, t.Moneta, t.Cambio FROM MovPnDettFatt d INNER JOIN MovPnTesFatt t "
        "ON t.Anno = d.Anno AND t.NumReg = d.NumReg WHERE t.Causale = 'DIR'"));
    int righe = 0;
    while (q.next()) {
        ++righe;
        EXPECT_EQ(Currency::fromVariant(q.value(0)), C(50));
        EXPECT_EQ(Currency::fromVariant(q.value(1)), C(50));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Euro"));
        EXPECT_EQ(q.value(3).toDouble(), 1.0);
    }
    EXPECT_EQ(righe, 2);
}

// The revenue rows follow the VAT summary: one per item, the zero items
// left out only under "NonImportoZero" (the last one kept when nothing else
// has a row), the used-goods value and the accrual period split out.
TEST_P(PiediValuta, RigheDiRicavoDalRiepilogoIva)
{
    const struct Caso {
        const char* nome;
        const char* filtro;
        QList<std::tuple<QString, double, QList<Voce>>> linee;
        QStringList attese;
    } casi[] = {
        {"filtro spento",
         "N",
         {{"22", 50, {{"0401000001", "A", "", 0, 0}, {"0401000001", "B", "", 50, 11}}}},
         {"2 0 22 A", "3 50 22 B"}},
        {"zeri saltati",
         "S",
         {{"22",
           80,
           {{"0401000001", "A", "", 50, 11}, {"0401000001", "B", "", 0, 0}, {"0402000001", "C", "", 30, 6.6}}},
          {"10", 0, {{"0401000001", "", "", 0, 0}}}},
         {"2 50 22 A", "3 30 22 C"}},
        {"tutto a zero",
         "s",
         {{"22", 0, {{"0401000001", "A", "", 0, 0}}},
          {"10", 0, {{"0401000001", "", "", 0, 0}, {"04-02-000001", "D", "", 0, 0}}}},
         {"2 0 10 D"}},
        {"bene usato", "N", {{"22~§S", 100, {{"0401000001", "", "", 100, 22}}}}, {"2 100 22  usato S"}},
        {"competenza",
         "N",
         {{"22", 100, {{"0401000001", "", "M01/01/202431/12/2024", 100, 22}}}},
         {"2 100 22  comp M 01/01/2024 31/12/2024"}},
    };
    int numRif = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Personale("Fatture", "NonImportoZero", caso.filtro);
        Fattura(++numRif);
        scCalcPiedeFat piede(Azienda());
        for (const auto& [iva, impon, voci] : caso.linee) {
            double impos = 0;
            for (const Voce& v : voci) impos += v.impos;
            LineaIva(piede, iva, impon, impos, voci);
        }
        const Esito e = Registra(numRif, QStringLiteral("V"), piede, piede, QStringLiteral("Euro"), 1, 0);
        EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
        EXPECT_EQ(Ricavi(numRif), caso.attese);
    }
}

ISTANZIA_SU_MOTORE(PiediValuta);
