/*
 * Writes customers, invoices and payments as fixed-width records of 300 characters. Ago hands the
 * three record builders to SezioniDaScrivere and copies the sections it gets back between a header
 * and a trailer, both made by Estremo. The builders keep no state: each turns what was read into
 * bytes, and a field's place is given only by the order and widths of the pieces joined before it.
 * A width changed in one piece must therefore be made up in the blanks of the same record.
 */
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/larghezzafissa.h"
#include "bench/exports/letturazucchetti.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "platform/menu/menuclient.h"

namespace EsportazioniSemplici {

namespace {

namespace LF = LarghezzaFissa;
using namespace FormaZucchetti;

// A blank state counts as Italy.
bool InItalia(const QString& stato)
{
    return stato.trimmed().isEmpty() || StessoCodice(stato, "IT");
}

// The sign position of an amount: blank on the side of the causal's main
// sign when it is "D", "-" otherwise; the other for a negative amount.
QString Posizione(const MovimentoLetto& m, qint64 importo)
{
    // For a causal with the debit sign, 100 gives a blank and -100 gives "-"; for the others it is
    // the reverse. Zero counts as positive.
    return m.SegnoDare() == (importo >= 0) ? QStringLiteral(" ") : QStringLiteral("-");
}

// An amount of a field without a sign of its own: a negative one cannot be written.
QString Positivo(qint64 importo)
{
    // Throwing gives up the record rather than writing the amount with its sign lost.
    if (importo < 0) throw NonScrivibile{QStringLiteral("importo negativo senza segno")};
    return Centesimi(importo);
}

// The invoice of a movement: its year in 4 digits, its number in 8.
QByteArray Riferimento(const MovimentoLetto& m)
{
    // The D30 and the D50 both end with these 12 characters, followed by "0" on the invoice and
    // "1" on the payment.
    return LF::Numero(4)(Cifre(m.annoFat.toLongLong())) + LF::Numero(8)(Cifre(m.numRifFat.toLongLong()));
}

// The customer's records D10001 and D11, 300 characters each.
QByteArray Cliente300(const ClienteLetto& c)
{
    const Nome n = NomeDi(c);
    // A name held whole takes all 60 characters; otherwise surname and name get 30 each, so the
    // name starts at a fixed place.
    const QByteArray nome = n.intero ? LF::Testo(60)(n.tutto) : LF::Testo(30)(n.cognome) + LF::Testo(30)(n.nome);
    const QString uno = QStringLiteral("001");
    // The tax code is written only when it has exactly 16 characters, and is left blank otherwise.
    // The 001 after it needs a CEE value that is present and not "N"; a missing one gives 002.
    QByteArray d10 = "D10001" + LF::Riempi(nome, 60) + LF::Spazi(2)
                     + LF::Codice(16)(c.codFisc.size() == 16 ? c.codFisc : QString()) + LF::Spazi(1)
                     + LF::Codice(3)(!c.senzaCee && !StessoCodice(c.cee, "N") ? uno : QStringLiteral("002"))
                     + LF::Codice(3)(InItalia(c.stato) ? uno : QStringLiteral("003")) + LF::Spazi(3)
                     + LF::Codice(3)(n.intero ? QStringLiteral("PER") : QStringLiteral("SOC")) + LF::Spazi(3)
                     + LF::Zeri(9) + LF::Codice(15)(ConTrattini(c.gruppo, c.mastro, c.conto))
                     + LF::Codice(3)(StessoCodice(c.operazRilev, "E") ? uno : QString()) + LF::Spazi(173);
    const bool persona = !c.senzaStatoGiurid && StessoCodice(c.statoGiurid, "F");
    // The ISO code is written only for a state outside Italy, and the sex only for a customer
    // whose legal status is "F".
    QByteArray d11 =
        "D11" + LF::Testo(100)(c.indirizzo) + LF::Spazi(8) + LF::Codice(4)(c.erariale) + LF::Testo(7)(c.cap)
        + LF::Codice(11)(c.partIva) + LF::Codice(8)(DataOZeri(c.nascita)) + LF::Codice(4)(c.erarialeNascita)
        + LF::Spazi(40) + LF::Codice(5)(InItalia(c.stato) ? QString() : c.iso)
        + (StessoCodice(c.fittizio, "S") ? "1" : "0") + (StessoCodice(c.blackList, "S") ? "1" : "0")
        + LF::Testo(60)(c.localita) + LF::Spazi(6) + LF::Codice(1)(persona ? c.sesso : QString()) + LF::Spazi(41);
    return d10 + d11;
}

// The D30 of an invoice, from its row 1.
QByteArray Testa300(const MovimentoLetto& m, const RigaLetta& r)
{
    // A missing number stays an empty string, as converting it would write 0. The record carries
    // the number twice, 10 and 15 wide, filled with blanks.
    const QString protocollo = m.numProt.isValid() ? QString::number(m.numProt.toLongLong()) : QString();
    // The account and the amount come from row 1. The amount has no sign position here, so a
    // negative one throws through Positivo.
    return "D30" + LF::Codice(2)(m.attivita) + LF::Codice(2)(m.prefisso) + LF::Zeri(8) + LF::Codice(10)(m.causale)
           + "001" + LF::Numero(10, ' ')(protocollo) + LF::Spazi(5) + LF::Numero(15, ' ')(protocollo)
           + LF::Codice(8)(DataOZeri(m.dataReg)) + LF::Codice(8)(DataOZeri(m.dataDoc)) + LF::Zeri(24) + LF::Spazi(5)
           + "0" + LF::Codice(15)(ConTrattini(r.gruppo, r.mastro, r.conto)) + LF::Spazi(51) + "0" + LF::Spazi(1)
           + LF::Zeri(8) + LF::Spazi(4) + LF::Zeri(16) + LF::Spazi(4) + LF::Zeri(16) + LF::Spazi(22)
           + LF::Codice(3)(StessoCodice(m.splitPay, "S") ? QStringLiteral("001") : QString())
           + LF::Numero(16)(Positivo(r.importo)) + LF::Spazi(3) + LF::Zeri(17) + Riferimento(m) + "0" + LF::Spazi(6);
}

// The D31 of a later row: its translated VAT code, which may carry a second one after "§".
QByteArray Imponibile300(const MovimentoLetto& m, const RigaLetta& r)
{
    // "10 § 20" gives 10 as the first code and 20 as the second. Without the sign the whole text
    // is the first code and the second is blank; only the first "§" splits.
    const qsizetype paragrafo = r.ivaTradotta.indexOf(u'§');
    const QString primo = paragrafo < 0 ? r.ivaTradotta : r.ivaTradotta.left(paragrafo).trimmed();
    const QString secondo = paragrafo < 0 ? QString() : r.ivaTradotta.mid(paragrafo + 1).trimmed();
    // Filled only for a movement marked as black list: 001 for "B", 002 for "S", blank for
    // anything else.
    QString bene;
    if (StessoCodice(m.blackList, "S") && StessoCodice(r.beneServizio, "B"))
        bene = QStringLiteral("001");
    else if (StessoCodice(m.blackList, "S") && StessoCodice(r.beneServizio, "S"))
        bene = QStringLiteral("002");
    // Amount and tax each get their own sign position, since one may be negative without the
    // other.
    return "D31" + LF::Codice(2)(primo) + LF::Spazi(4) + LF::Numero(16)(Centesimi(r.importo))
           + LF::Codice(1)(Posizione(m, r.importo)) + LF::Spazi(4) + LF::Numero(16)(Centesimi(r.imposta))
           + LF::Codice(1)(Posizione(m, r.imposta)) + LF::Codice(2)(secondo) + LF::Spazi(3)
           + LF::Numero(9)(r.codTrascodifica) + LF::Spazi(2) + LF::Codice(3)(bene) + LF::Zeri(16) + LF::Spazi(218);
}

// The invoice's records, in the order of its rows off the VAT account: the
// D30 of row 1 and the D31 of each later row with a VAT code.
QByteArray Fattura300(const MovimentoLetto& m, qint64& record)
{
    QByteArray byte;
    // Handed back to the caller as the number of records in the returned bytes, which have no
    // separator between them.
    record = 0;
    for (const RigaLetta& r : m.righe) {
        const bool testa = r.rigReg == 1;
        // Row 1 is kept even without a VAT code, as it makes the D30, unless it is on the VAT
        // account. With row 1 on the customer, row 2 with a code and row 3 on the VAT account, the
        // result is a D30 and a D31, and `record` is 2.
        if (r.SullIva() || (!testa && r.iva.trimmed().isEmpty())) continue;
        byte += testa ? Testa300(m, r) : Imponibile300(m, r);
        ++record;
    }
    return byte;
}

// The payment's D50: its first row fills the four account fields, each later
// row the one of its side and kind; the debit total.
QByteArray Pagamento300(const MovimentoLetto& m)
{
    // The same 9 characters in numeric or text form; only a first row on the debit side uses the
    // text form.
    const auto codice = [](const RigaLetta& r, bool numero) {
        return numero ? LF::Numero(9)(r.codTrascodifica) : LF::Codice(9)(r.codTrascodifica);
    };
    const auto cliente = [](const RigaLetta& r) { return LF::Codice(15)(ConTrattini(r.gruppo, r.mastro, r.conto)); };
    // The customer fields start blank, so a side without a customer row stays so.
    QByteArray contoDare, contoAvere, clienteDare = LF::Spazi(15), clienteAvere = LF::Spazi(15);
    qint64 totale = 0;
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaLetta& r = m.righe[i];
        // Every debit row counts in the total, even when a later row of the same side and kind
        // takes its place in the account field.
        if (r.Dare()) totale += r.importo;
        // The first row also sets the account field of the other side to zeros, which stay unless
        // a later row fills it. A first debit row of 100 on a bank account and a credit row on a
        // customer give the bank's code, zeros, a blank debit customer, the credit customer and a
        // total of 100.
        if (i == 0 && r.Dare()) {
            contoDare = r.DiCliente() ? LF::Spazi(9) : codice(r, false);
            contoAvere = LF::Zeri(9);
            if (r.DiCliente()) clienteDare = cliente(r);
        } else if (i == 0) {
            // A customer in the first row leaves zeros in the credit account, where the debit side
            // above leaves blanks.
            contoDare = LF::Zeri(9);
            contoAvere = r.DiCliente() ? LF::Zeri(9) : codice(r, true);
            if (r.DiCliente()) clienteAvere = cliente(r);
        } else if (r.Dare() && r.DiCliente()) {
            clienteDare = cliente(r);
        } else if (r.Dare()) {
            contoDare = codice(r, true);
        } else if (r.Avere() && r.DiCliente()) {
            clienteAvere = cliente(r);
        } else if (r.Avere()) {
            contoAvere = codice(r, true);
        }
    }
    return "D50" + LF::Codice(8)(DataOZeri(m.dataReg)) + LF::Codice(10)(m.causale) + LF::Testo(30)(m.descrAgg)
           + LF::Spazi(35) + LF::Numero(16)(Positivo(totale)) + LF::Spazi(3) + LF::Riempi(contoDare, 9) + LF::Spazi(2)
           + LF::Riempi(contoAvere, 9) + "001" + LF::Riempi(clienteDare, 15) + LF::Spazi(21)
           + LF::Riempi(clienteAvere, 15) + LF::Spazi(66) + LF::Zeri(18) + LF::Spazi(3) + "00" + Riferimento(m) + "1"
           + LF::Spazi(19);
}

// Header and trailer differ only in their first letter, `tipo`.
QByteArray Estremo(char tipo, const ContestoAzienda& contesto, const QDate& data)
{
    const QString idAzienda = contesto.menu->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
    const QString contabilita =
        contesto.menu->LeggiPar(QStringLiteral("TabEseCoge.TipoContabilita"), QString()).toString();
    // Only the last 15 characters of a longer company id are kept, to fit the field.
    return QByteArray(1, tipo) + LF::Numero(15)(idAzienda.right(15))
           + LF::Codice(1)(StessoCodice(contabilita, "G") ? QStringLiteral("1") : QStringLiteral("2")) + LF::Spazi(6)
           + LF::Numero(10)(Cifre(1)) + LF::Codice(8)(DataOZeri(data)) + LF::Testo(5)(QStringLiteral("AB"))
           + LF::Spazi(254);
}

}  // namespace

bool Ago(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu)
{
    const std::unique_ptr<SezioniZucchetti> s =
        SezioniDaScrivere(contesto, finoA, menu, {Cliente300, Fattura300, Pagamento300});
    // Checked before the output object is made, so nothing is written when no sections come back.
    if (!s) return false;
    // The records between a header and a trailer, without sections.
    FileSemplice uscita(file);
    uscita.Scrivi(Estremo('I', contesto, finoA));
    s->clienti.CopiaIn(uscita);
    s->fatture.CopiaIn(uscita);
    // Payments come after all the invoices, and only when the sections say they are included.
    if (s->conPagamenti) s->pagamenti.CopiaIn(uscita);
    uscita.Scrivi(Estremo('C', contesto, finoA));
    // The file is closed before true is returned, so the caller gets it complete with its trailer.
    uscita.Chiudi();
    return true;
}

}  // namespace EsportazioniSemplici
