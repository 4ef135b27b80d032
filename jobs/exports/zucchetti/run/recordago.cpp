/*
 * Builds the 300-character AGO Infinity records as bytes: a D10 and D11 pair for a customer, a D30
 * with its D31 rows for an invoice, one D50 for a payment, and the records that carry the shipment
 * data. Each layout is a constant table of fields, and the building functions stream values into
 * it in field order, skipping the constants, blanks and zeros that the table supplies. Customers
 * are identified by the same hyphenated account text in D10, D30 and D50. A value that cannot be
 * carried raises ErroreDato, so no partial record is returned.
 */
#include "jobs/exports/zucchetti/run/recordago.h"

#include "frame/files/erroredato.h"
#include "frame/files/tracciato.h"
#include "jobs/exports/zucchetti/run/formatizucchetti.h"

using namespace FormatiZucchetti;

namespace RecordAgo {

namespace {

using Campo = CampoFisso;

// The widths add up to 300, so a field that grows must take its characters from a filler. The 15
// characters of the account include its two hyphens, which leaves 13 for group, ledger and account
// together.
const TracciatoFisso& D10()
{
    static const TracciatoFisso t{
        Campo::Costante("D10001"),
        Campo::Codice(QStringLiteral("nome"), 60),
        Campo::Spazi(2),
        Campo::Codice(QStringLiteral("CodFisc"), 16),
        Campo::Spazi(1),
        Campo::Codice(QStringLiteral("CEE"), 3),
        Campo::Codice(QStringLiteral("Stato"), 3),
        Campo::Spazi(3),
        Campo::Codice(QStringLiteral("tipo di soggetto"), 3),
        Campo::Spazi(3),
        Campo::Zeri(9),
        Campo::Codice(QStringLiteral("conto"), 15),
        Campo::Codice(QStringLiteral("OperazRilev"), 3),
        Campo::Spazi(173),
    };
    return t;
}

// Must stay 60 wide, the width of the name field in D10 that receives these bytes.
const TracciatoFisso& NomeIntero()
{
    static const TracciatoFisso t{Campo::Testo(QStringLiteral("RagSoc"), 60)};
    return t;
}

// The two halves of 30 fill the same 60 characters of D10 as a whole name does.
const TracciatoFisso& NomeDiviso()
{
    static const TracciatoFisso t{Campo::Testo(QStringLiteral("cognome"), 30),
                                  Campo::Testo(QStringLiteral("nome"), 30)};
    return t;
}

// Continues the customer begun by D10; it carries no account of its own, so it has to follow its
// D10 directly.
const TracciatoFisso& D11()
{
    static const TracciatoFisso t{
        Campo::Costante("D11"),
        Campo::Testo(QStringLiteral("Indirizzo"), 100),
        Campo::Spazi(8),
        Campo::Codice(QStringLiteral("CodErariale"), 4),
        Campo::Testo(QStringLiteral("CAP"), 7),
        Campo::Codice(QStringLiteral("PartIva"), 11),
        Campo::Codice(QStringLiteral("DatNascita"), 8),
        Campo::Codice(QStringLiteral("CodErariale di nascita"), 4),
        Campo::Spazi(40),
        Campo::Codice(QStringLiteral("Iso"), 5),
        Campo::Codice(QStringLiteral("CliForFittizio"), 1),
        Campo::Codice(QStringLiteral("BlackList"), 1),
        Campo::Testo(QStringLiteral("Localita"), 60),
        Campo::Spazi(6),
        Campo::Codice(QStringLiteral("Sesso"), 1),
        Campo::Spazi(41),
    };
    return t;
}

// The protocol number appears twice, 10 and 15 wide, and both fields need a value. The invoice
// total has no sign position, unlike the amounts of D31.
const TracciatoFisso& D30()
{
    static const TracciatoFisso t{
        Campo::Costante("D30"),
        Campo::Codice(QStringLiteral("attività del registro IVA"), 2),
        Campo::Codice(QStringLiteral("sezionale"), 2),
        Campo::Zeri(8),
        Campo::Codice(QStringLiteral("causale"), 10),
        Campo::Costante("001"),
        Campo::Numero(QStringLiteral("NumProt"), 10, ' '),
        Campo::Spazi(5),
        Campo::Numero(QStringLiteral("NumProt"), 15, ' '),
        Campo::Codice(QStringLiteral("DataReg"), 8),
        Campo::Codice(QStringLiteral("DataDoc"), 8),
        Campo::Zeri(24),
        Campo::Spazi(5),
        Campo::Costante("0"),
        Campo::Codice(QStringLiteral("conto"), 15),
        Campo::Spazi(51),
        Campo::Costante("0"),
        Campo::Spazi(1),
        Campo::Zeri(8),
        Campo::Spazi(4),
        Campo::Zeri(16),
        Campo::Spazi(4),
        Campo::Zeri(16),
        Campo::Spazi(22),
        Campo::Codice(QStringLiteral("SplitPay"), 3),
        Campo::Numero(QStringLiteral("totale fattura"), 16),
        Campo::Spazi(3),
        Campo::Zeri(17),
        Campo::Numero(QStringLiteral("AnnoFat"), 4),
        Campo::Numero(QStringLiteral("NumRifFat"), 8),
        Campo::Costante("0"),
        Campo::Spazi(6),
    };
    return t;
}

// Each of the two amounts is 16 wide and is followed by its own one-character sign, so the amount
// fields take magnitudes only.
const TracciatoFisso& D31()
{
    static const TracciatoFisso t{
        Campo::Costante("D31"),
        Campo::Codice(QStringLiteral("codice IVA"), 2),
        Campo::Spazi(4),
        Campo::Numero(QStringLiteral("Importo"), 16),
        Campo::Codice(QStringLiteral("segno dell'importo"), 1),
        Campo::Spazi(4),
        Campo::Numero(QStringLiteral("Imposta"), 16),
        Campo::Codice(QStringLiteral("segno dell'imposta"), 1),
        Campo::Codice(QStringLiteral("secondo codice IVA"), 2),
        Campo::Spazi(3),
        Campo::Numero(QStringLiteral("CodTrascodifica"), 9),
        Campo::Spazi(2),
        Campo::Codice(QStringLiteral("bene o servizio"), 3),
        Campo::Zeri(16),
        Campo::Spazi(218),
    };
    return t;
}

// Each side has two places: a 9-character account code and a 15-character customer account.
// Pagamento prepares all four as finished bytes, because their padding depends on the row.
const TracciatoFisso& D50()
{
    static const TracciatoFisso t{
        Campo::Costante("D50"),
        Campo::Codice(QStringLiteral("DataReg"), 8),
        Campo::Codice(QStringLiteral("causale"), 10),
        Campo::Testo(QStringLiteral("DescrAgg"), 30),
        Campo::Spazi(35),
        Campo::Numero(QStringLiteral("totale dare"), 16),
        Campo::Spazi(3),
        Campo::Codice(QStringLiteral("conto dare"), 9),
        Campo::Spazi(2),
        Campo::Codice(QStringLiteral("conto avere"), 9),
        Campo::Costante("001"),
        Campo::Codice(QStringLiteral("cliente dare"), 15),
        Campo::Spazi(21),
        Campo::Codice(QStringLiteral("cliente avere"), 15),
        Campo::Spazi(66),
        Campo::Zeri(18),
        Campo::Spazi(3),
        Campo::Costante("00"),
        Campo::Numero(QStringLiteral("AnnoFat"), 4),
        Campo::Numero(QStringLiteral("NumRifFat"), 8),
        Campo::Costante("1"),
        Campo::Spazi(19),
    };
    return t;
}

// One layout serves every record type passed to Testata; the type is its first character.
const TracciatoFisso& Testate()
{
    static const TracciatoFisso t{
        Campo::Codice(QStringLiteral("tipo di record"), 1),
        Campo::Numero(QStringLiteral("IdAzienda"), 15),
        Campo::Codice(QStringLiteral("TipoContabilita"), 1),
        Campo::Spazi(6),
        Campo::Numero(QStringLiteral("numero spedizione"), 10),
        Campo::Codice(QStringLiteral("data spedizione"), 8),
        Campo::Testo(QStringLiteral("codice applicazione registrata"), 5),
        Campo::Spazi(254),
    };
    return t;
}

// The sign position of an amount: blank for a main sign "D", "-" otherwise;
// the two swap for a negative amount, whose magnitude the field carries.
QString Segno(const MovimentoZucchetti& m, Currency importo)
{
    // With main sign "D", 12.50 gives a blank and -12.50 gives "-"; with the other sign, -12.50
    // gives a blank.
    const bool positivo = m.SegnoDare() != (importo < Currency());
    return positivo ? QStringLiteral(" ") : QStringLiteral("-");
}

// An amount of a field without sign position: a negative one cannot be written.
QString SenzaSegno(Currency importo, const QString& campo)
{
    // The check has to come before Centesimi, which drops the sign: -12.00 would otherwise be
    // written as "1200", the same as a positive total.
    if (importo < Currency()) throw ErroreDato(QStringLiteral("importo negativo non rappresentabile in %1").arg(campo));
    return Centesimi(importo);
}

// The invoice reference: the year in 4 digits, the number in 8.
void RiferimentoFattura(RecordFisso& record, const MovimentoZucchetti& m)
{
    record << NumeriInt(m.annoFat.toLongLong()) << NumeriInt(m.numRifFat.toLongLong());
}

bool Italia(const QString& stato)
{
    // A customer without a state counts as Italian, so it gets "001" in D10 and no Iso code in
    // D11.
    return stato.trimmed().isEmpty() || Uguale(stato, "IT");
}

QString SeUguale(const QString& valore, const char* codice, const char* si, const char* altrimenti)
{
    return QString::fromLatin1(Uguale(valore, codice) ? si : altrimenti);
}

}  // namespace

QByteArray Cliente(const ClienteZucchetti& c)
{
    const NomeCliente n = Nome(c);
    RecordFisso d10(D10());
    // The name goes in as bytes already laid out, since it may be one field or two. A tax code is
    // written only when it has exactly 16 characters; with any other length the field gets an
    // empty value.
    d10.Byte(BloccoNome(n, NomeIntero(), NomeDiviso()))
        << (c.codFisc.size() == 16 ? c.codFisc : QString())
        << (!c.ceeAssente && !Uguale(c.cee, "N") ? QStringLiteral("001") : QStringLiteral("002"))
        << (Italia(c.stato) ? QStringLiteral("001") : QStringLiteral("003"))
        << (n.intero ? QStringLiteral("PER") : QStringLiteral("SOC")) << ContoConTrattini(c.gruppo, c.mastro, c.conto)
        << SeUguale(c.operazRilev, "E", "001", "");

    // This test is narrower than the one in Nome: only "F" lets the sex through, while the name
    // may be split for any status present other than "G".
    const bool persona = !c.statoGiuridAssente && Uguale(c.statoGiurid, "F");
    RecordFisso d11(D11());
    d11 << c.indirizzo << c.codErariale << c.cap << c.partIva << DataZeriSeVuoto(c.datNascita) << c.codErarialeNascita
        << (Italia(c.stato) ? QString() : c.iso) << SeUguale(c.cliForFittizio, "S", "1", "0")
        << SeUguale(c.blackList, "S", "1", "0") << c.localita << (persona ? c.sesso : QString());
    return d10.Risultato() + d11.Risultato();
}

// Returns the records in the order of the rows and sets `record` to their number. Use the count
// only after a normal return: if a later row raises, it still counts records whose bytes are lost.
QByteArray Fattura(const MovimentoZucchetti& m, qint64& record)
{
    QByteArray byte;
    record = 0;
    for (const RigaZucchetti& r : m.righe) {
        // VAT rows give no record of their own; the tax reaches the file through `imposta` of the
        // taxable rows.
        if (r.RigaIva()) continue;
        if (r.rigReg == 1) {
            // A missing protocol number stays empty, while a stored 0 is written as "0", which
            // NumeriInt would turn into an empty text.
            const QString protocollo = m.numProt.isNull() ? QString() : QString::number(m.numProt.toLongLong());
            RecordFisso d30(D30());
            d30 << m.attivitaTradotta << m.prefissoTradotto << m.causaleTradotta << protocollo << protocollo
                << DataZeriSeVuoto(m.dataReg) << DataZeriSeVuoto(m.dataDoc)
                << ContoConTrattini(r.gruppo, r.mastro, r.conto) << SeUguale(m.splitPay, "S", "001", "")
                << SenzaSegno(r.importo, QStringLiteral("totale fattura"));
            RiferimentoFattura(d30, m);
            byte += d30.Risultato();
            ++record;
        } else if (!r.iva.trimmed().isEmpty()) {
            // A translated VAT code may hold two codes: "A1 § B2" gives "A1" and "B2", both
            // trimmed. Without the separator the whole text is the first code, untrimmed, and the
            // second stays empty.
            const qsizetype separatore = r.ivaTradotta.indexOf(u'§');
            const QString primo = separatore < 0 ? r.ivaTradotta : r.ivaTradotta.left(separatore).trimmed();
            const QString secondo = separatore < 0 ? QString() : r.ivaTradotta.mid(separatore + 1).trimmed();
            const QString beneServizio = !Uguale(m.blackList, "S")     ? QString()
                                         : Uguale(r.beneServizio, "B") ? QStringLiteral("001")
                                         : Uguale(r.beneServizio, "S") ? QStringLiteral("002")
                                                                       : QString();
            RecordFisso d31(D31());
            // Amount and tax get their signs separately. On a movement with main sign "D", an
            // amount of -12.50 is written as "1250" with "-", whatever the sign of its tax.
            d31 << primo << Centesimi(r.importo) << Segno(m, r.importo) << Centesimi(r.imposta) << Segno(m, r.imposta)
                << secondo << r.codTrascodifica << beneServizio;
            byte += d31.Risultato();
            ++record;
        }
    }
    return byte;
}

// Condenses all the rows of a payment into one D50. The first row sets both account codes, so the
// movement needs at least one row; each later row overwrites only the place of its own side and
// kind, and the last one wins.
QByteArray Pagamento(const MovimentoZucchetti& m)
{
    // The same code is laid out as a numeric field or as a code field; only the debit account of a
    // first row uses the code form.
    const auto codice = [](const RigaZucchetti& r, bool aDestra) {
        const QString nome = QStringLiteral("CodTrascodifica");
        return ValoreFisso(r.codTrascodifica, aDestra ? Campo::Numero(nome, 9) : Campo::Codice(nome, 9));
    };
    const auto cliente = [](const RigaZucchetti& r) {
        return ValoreFisso(ContoConTrattini(r.gruppo, r.mastro, r.conto), Campo::Codice(QStringLiteral("conto"), 15));
    };
    const QByteArray zeri(9, '0');
    const QByteArray vuoto(15, ' ');
    QByteArray contoDare, contoAvere, clienteDare = vuoto, clienteAvere = vuoto;
    Currency totale;
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaZucchetti& r = m.righe.at(i);
        // The first row also fills the opposite account with zeros, which remain unless a later
        // row replaces them. For a non-customer debit followed by a customer credit, the debit
        // code is written, the credit code stays "000000000", the debit customer stays blank and
        // the credit customer gets the hyphenated account.
        if (i == 0) {
            if (r.Dare()) {
                contoDare = r.Cliente() ? QByteArray(9, ' ') : codice(r, false);
                contoAvere = zeri;
                if (r.Cliente()) clienteDare = cliente(r);
            } else {
                contoDare = zeri;
                contoAvere = r.Cliente() ? zeri : codice(r, true);
                if (r.Cliente()) clienteAvere = cliente(r);
            }
        } else if (r.Dare()) {
            (r.Cliente() ? clienteDare : contoDare) = r.Cliente() ? cliente(r) : codice(r, true);
        } else if (r.Avere()) {
            (r.Cliente() ? clienteAvere : contoAvere) = r.Cliente() ? cliente(r) : codice(r, true);
        }
        // Only debit rows count, the first included: debits of 10.00 and 5.50 give "1550". The
        // sign is checked on the sum, so a negative row passes if the others outweigh it.
        if (r.Dare()) totale += r.importo;
    }
    RecordFisso d50(D50());
    d50 << DataZeriSeVuoto(m.dataReg) << m.causaleTradotta << m.descrAgg
        << SenzaSegno(totale, QStringLiteral("totale dare"));
    // These four must follow the total in this order, which is that of the fields in D50; the
    // invoice reference comes after them.
    d50.Byte(contoDare).Byte(contoAvere).Byte(clienteDare).Byte(clienteAvere);
    RiferimentoFattura(d50, m);
    return d50.Risultato();
}

QByteArray Testata(char tipo, const SpedizioneZucchetti& s)
{
    RecordFisso t(Testate());
    // A company id longer than 15 characters keeps its last 15, so "1234567890123456" becomes
    // "234567890123456" instead of overrunning the field. Any accounting type other than "G" is
    // written as "2".
    t << QString(QChar::fromLatin1(tipo)) << (s.idAzienda.size() > 15 ? s.idAzienda.right(15) : s.idAzienda)
      << SeUguale(s.tipoContabilita, "G", "1", "2") << NumeriInt(s.numero) << DataZeriSeVuoto(s.data) << s.appReg;
    return t.Risultato();
}

}  // namespace RecordAgo
