/*
 * Turns one invoice head and its computed footer into delimited text lines. LineeFattura reuses
 * one RigaDelimitata: it fills it, closes it into bytes, and resets it before each further line.
 * An invoice with two VAT lines holding two and one counter-accounts gives T, D, D, D, I, I.
 */
#include "jobs/exports/trasffat/run/lineefattura.h"

#include "engines/footer/sccalcpiedefat.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"

namespace {

using FormatoValori::NumeroInvariante;

const FormatoDelimitato tabulato{};

// The rate of a VAT line, or "E" and its code for a zero rate.
QString Aliquota(scIva& iva)
{
    return iva.odAliquota.isZero() ? QStringLiteral("E") + iva.osIndex() : NumeroInvariante(iva.odAliquota);
}

}  // namespace

QByteArray LineeFattura(const TestataTrasferimento& t, const scCalcPiedeFat& piede)
{
    RigaDelimitata riga(tabulato);
    riga.Fisso(QStringLiteral("T")).Fisso(QStringLiteral("F")).Fisso(t.estrazione);
    riga.Codice(t.conto, QStringLiteral("conto cliente"))
        .Codice(FormatoValori::Data(t.dataDoc, QStringLiteral("ddMMyyyy")), QStringLiteral("DataDoc"))
        .Codice(FormatoValori::Semplice(t.preDoc), QStringLiteral("PreDoc"))
        .Codice(FormatoValori::Semplice(t.numDoc), QStringLiteral("NumDoc"))
        .Codice(FormatoValori::Semplice(t.pagamento), QStringLiteral("Pagamento"))
        .Codice(FormatoValori::Semplice(t.segno), QStringLiteral("Segno"))
        .Codice(FormatoValori::Semplice(t.ivaSosp), QStringLiteral("IvaSosp"))
        .Fisso(t.cambio)
        .Fisso(NumeroInvariante(t.acconto))
        .Fisso(NumeroInvariante(piede.odTotFattura))
        .Fisso(NumeroInvariante(piede.odTotIva))
        .Fisso(NumeroInvariante(piede.odTotBolli));
    QByteArray linee = riga.Chiudi(Chiusura::SenzaSeparatore);

    for (scIva& iva : piede.ogIve.ocCollIva) {
        for (scControP& cp : iva.ocCollControPte) {
            riga.Reimposta();
            riga.Fisso(QStringLiteral("D"))
                .Codice(cp.osIndex(), QStringLiteral("contropartita"))
                .Fisso(NumeroInvariante(cp.odImpon))
                .Codice(Aliquota(iva), QStringLiteral("codice IVA"))
                .Fisso(NumeroInvariante(cp.odImpos));
            linee += riga.Chiudi(Chiusura::SeparatoreFinale);
        }
    }
    for (scIva& iva : piede.ogIve.ocCollIva) {
        riga.Reimposta();
        riga.Fisso(QStringLiteral("I"))
            .Fisso(NumeroInvariante(iva.odImpon))
            .Codice(Aliquota(iva), QStringLiteral("codice IVA"))
            .Fisso(NumeroInvariante(iva.odImpos));
        linee += riga.Chiudi(Chiusura::SenzaSeparatore);
    }
    return linee;
}
