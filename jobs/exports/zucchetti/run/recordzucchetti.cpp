/*
 * Turns customers, invoices and payments into 200-byte records and frames them with file and
 * section headers. The functions at the top describe each record as an ordered list of fields. A
 * builder opens a RecordFisso on one of them and supplies the variable fields from left to right,
 * by << for text still to be formatted and by Byte() for bytes already at their width. Only its
 * position ties a value to a field, so a layout and its builder must change together. The builders
 * share no changing state, and the caller counts the records for Testata and Chiusura.
 */
#include "jobs/exports/zucchetti/run/recordzucchetti.h"

#include "frame/files/erroredato.h"
#include "frame/files/tracciato.h"
#include "jobs/exports/zucchetti/run/formatizucchetti.h"

using namespace FormatiZucchetti;

namespace RecordZucchetti {

namespace {

using Campo = CampoFisso;

// The widths add up to Larghezza: 4+6+8+50+16+1+1+1+113 = 200. A field that grows must take its
// bytes from a blank run, or the columns after it shift. The layout is a local static, built at
// the first call and alive until exit, so a reference to it stays valid.
const TracciatoFisso& D10()
{
    static const TracciatoFisso t{
        Campo::Costante("D10C"),
        Campo::Zeri(6),
        Campo::Spazi(8),
        Campo::Codice(QStringLiteral("nome"), 50),
        Campo::Codice(QStringLiteral("CodFisc"), 16),
        Campo::Spazi(1),
        Campo::Codice(QStringLiteral("CEE"), 1),
        Campo::Codice(QStringLiteral("nome intero"), 1),
        Campo::Spazi(113),
    };
    return t;
}

// One of two ways to fill the 50-byte name field of D10. It must stay as wide as NomeDiviso (25 +
// 25), because Cliente puts either block into the same field.
const TracciatoFisso& NomeIntero()
{
    static const TracciatoFisso t{Campo::Testo(QStringLiteral("RagSoc"), 50)};
    return t;
}

// The first name starts at a fixed column: after a surname of 10 letters come 15 bytes of fill.
const TracciatoFisso& NomeDiviso()
{
    static const TracciatoFisso t{Campo::Testo(QStringLiteral("cognome"), 25),
                                  Campo::Testo(QStringLiteral("nome"), 25)};
    return t;
}

// Nine of these fields take a value from Cliente, in this order. The constant "N" is byte 155.
const TracciatoFisso& D11()
{
    static const TracciatoFisso t{
        Campo::Costante("D11"),
        Campo::Testo(QStringLiteral("Indirizzo"), 32),
        Campo::Spazi(5),
        Campo::Codice(QStringLiteral("CodErariale"), 4),
        Campo::Testo(QStringLiteral("CAP"), 5),
        Campo::Testo(QStringLiteral("Comune"), 23),
        Campo::Testo(QStringLiteral("Pr"), 2),
        Campo::Codice(QStringLiteral("PartIva"), 11),
        Campo::Spazi(1),
        Campo::Codice(QStringLiteral("tipo di soggetto"), 1),
        Campo::Spazi(5),
        Campo::Codice(QStringLiteral("DatNascita"), 8),
        Campo::Codice(QStringLiteral("CodErariale di nascita"), 4),
        Campo::Spazi(50),
        Campo::Costante("N"),
        Campo::Spazi(45),
    };
    return t;
}

// NumProt stands here twice, in bytes 23-29 and, with blanks as fill, in 31-40, so Fattura passes
// the protocol number two times running.
const TracciatoFisso& D30()
{
    static const TracciatoFisso t{
        Campo::Costante("D30"),
        Campo::Codice(QStringLiteral("attività del registro IVA"), 2),
        Campo::Codice(QStringLiteral("mese di registrazione"), 6),
        Campo::Codice(QStringLiteral("mese di competenza"), 6),
        Campo::Codice(QStringLiteral("sezionale"), 2),
        Campo::Codice(QStringLiteral("tipo di registro"), 1),
        Campo::Spazi(2),
        Campo::Numero(QStringLiteral("NumProt"), 7),
        Campo::Spazi(1),
        Campo::Numero(QStringLiteral("NumProt"), 10, ' '),
        Campo::Codice(QStringLiteral("DataReg"), 8),
        Campo::Codice(QStringLiteral("DataDoc"), 8),
        Campo::Zeri(24),
        Campo::Zeri(3),
        Campo::Spazi(1),
        Campo::Zeri(10),
        Campo::Codice(QStringLiteral("tipo di identificativo"), 1),
        Campo::Codice(QStringLiteral("identificativo"), 16),
        Campo::Spazi(30),
        Campo::Costante("S"),
        Campo::Zeri(13),
        Campo::Spazi(1),
        Campo::Zeri(11),
        Campo::Spazi(17),
        Campo::Codice(QStringLiteral("mese del documento originale"), 6),
        Campo::Spazi(10),
    };
    return t;
}

// Each amount is followed by its own sign byte, so Fattura passes them in pairs. The invoice total
// has a place in each D31, bytes 42-52 with the sign in 53.
const TracciatoFisso& D31()
{
    static const TracciatoFisso t{
        Campo::Costante("D31"),
        Campo::Codice(QStringLiteral("codice IVA"), 2),
        Campo::Numero(QStringLiteral("Importo"), 11),
        Campo::Codice(QStringLiteral("segno dell'importo"), 1),
        Campo::Numero(QStringLiteral("Imposta"), 11),
        Campo::Codice(QStringLiteral("segno dell'imposta"), 1),
        Campo::Spazi(2),
        Campo::Zeri(4),
        Campo::Numero(QStringLiteral("CodTrascodifica"), 6),
        Campo::Numero(QStringLiteral("totale fattura"), 11),
        Campo::Codice(QStringLiteral("segno del totale"), 1),
        Campo::Zeri(13),
        Campo::Costante("+"),
        Campo::Spazi(5),
        Campo::Zeri(16),
        Campo::Codice(QStringLiteral("bene o servizio"), 1),
        Campo::Codice(QStringLiteral("contratto"), 30),
        Campo::Spazi(81),
    };
    return t;
}

// The two accounts come first, then type and identifier of the debit side, the same for the credit
// side, and last the two customer flags. Pagamento therefore can't write one side in a single go.
const TracciatoFisso& D50()
{
    static const TracciatoFisso t{
        Campo::Costante("D50"),
        Campo::Codice(QStringLiteral("DataReg"), 8),
        Campo::Codice(QStringLiteral("causale"), 3),
        Campo::Testo(QStringLiteral("DescrAgg"), 29),
        Campo::Numero(QStringLiteral("totale dare"), 13),
        Campo::Codice(QStringLiteral("segno del totale"), 1),
        Campo::Zeri(4),
        Campo::Codice(QStringLiteral("conto dare"), 6),
        Campo::Zeri(4),
        Campo::Codice(QStringLiteral("conto avere"), 6),
        Campo::Codice(QStringLiteral("tipo di identificativo dare"), 1),
        Campo::Codice(QStringLiteral("identificativo dare"), 16),
        Campo::Codice(QStringLiteral("tipo di identificativo avere"), 1),
        Campo::Codice(QStringLiteral("identificativo avere"), 16),
        Campo::Spazi(27),
        Campo::Codice(QStringLiteral("cliente dare"), 1),
        Campo::Codice(QStringLiteral("cliente avere"), 1),
        Campo::Spazi(1),
        Campo::Zeri(13),
        Campo::Spazi(46),
    };
    return t;
}

// One layout serves header and trailer, as the record type is a value and not a constant. The
// values end at byte 33, "V" is byte 34, and 166 blanks complete the 200.
const TracciatoFisso& Testate()
{
    static const TracciatoFisso t{
        Campo::Codice(QStringLiteral("tipo di record"), 1),
        Campo::Numero(QStringLiteral("sezioni"), 3),
        Campo::Numero(QStringLiteral("numero record"), 13),
        Campo::Codice(QStringLiteral("IdAzienda"), 6),
        Campo::Numero(QStringLiteral("numero spedizione"), 2),
        Campo::Codice(QStringLiteral("data spedizione"), 8),
        Campo::Costante("V"),
        Campo::Spazi(166),
    };
    return t;
}

// The closing layout takes its count out of the blanks, 9+8+183 against 9+191, so both stay at 200
// bytes.
const TracciatoFisso& Sezione(bool chiusura)
{
    static const TracciatoFisso apertura{Campo::Codice(QStringLiteral("sezione"), 9), Campo::Spazi(191)};
    static const TracciatoFisso conteggio{Campo::Codice(QStringLiteral("sezione"), 9),
                                          Campo::Numero(QStringLiteral("numero record"), 8), Campo::Spazi(183)};
    return chiusura ? conteggio : apertura;
}

// The sign position of an amount: the sign the movement's main sign gives
// ("+" for "D", "-" otherwise), the opposite one for a negative amount,
// whose magnitude the field carries.
QString Segno(const MovimentoZucchetti& m, Currency importo)
{
    // The two tests cancel out when both hold: on the "D" side +10 gives "+" and -10 gives "-", on
    // the other side +10 gives "-" and -10 gives "+". Zero is not negative, so it takes the
    // movement's own sign.
    const bool piu = m.SegnoDare() != (importo < Currency());
    return piu ? QStringLiteral("+") : QStringLiteral("-");
}

// A VAT number or a tax code in its 16 characters, refused naming the one it is.
QByteArray Identificativo(bool partitaIva, const QString& valore)
{
    return ValoreFisso(valore, Campo::Codice(partitaIva ? QStringLiteral("PartIva") : QStringLiteral("CodFisc"), 16));
}

}  // namespace

// The two records come back as one block, so the caller must count two for each customer.
QByteArray Cliente(const ClienteZucchetti& c)
{
    const NomeCliente n = Nome(c);
    RecordFisso d10(D10());
    // A tax code of a length other than 16 is left blank here, not refused. The CEE byte is "S"
    // for a value that is present and not "N"; an absent value and "N" both leave it blank.
    d10.Byte(BloccoNome(n, NomeIntero(), NomeDiviso()))
        << (c.codFisc.size() == 16 ? c.codFisc : QString())
        << (!c.ceeAssente && !Uguale(c.cee, "N") ? QStringLiteral("S") : QString())
        << (n.intero ? QStringLiteral("S") : QString());

    const bool societa = !c.statoGiuridAssente && Uguale(c.statoGiurid, "G");
    RecordFisso d11(D11());
    // The 16-character tax code wins over the legal status: with it the type is "P" even when
    // statoGiurid is "G". With an 11-character code "G" gives "S", and another or absent status
    // gives "D".
    d11 << c.indirizzo << c.codErariale << c.cap << c.comune << c.pr << c.partIva
        << (c.codFisc.size() == 16 ? QStringLiteral("P")
            : societa              ? QStringLiteral("S")
                                   : QStringLiteral("D"))
        << DataZeriSeVuoto(c.datNascita) << c.codErarialeNascita;
    return d10.Risultato() + d11.Risultato();
}

// Sorts the rows before writing, since D30 needs row 1 wherever it stands in the list and a D31
// must know whether it is the last. `record` is set at the end, so it keeps its old value when
// something throws.
QByteArray Fattura(const MovimentoZucchetti& m, qint64& record)
{
    const RigaZucchetti* prima = nullptr;
    // Pointers into m.righe, good for as long as the movement's list is left unchanged.
    QList<const RigaZucchetti*> imponibili;
    for (const RigaZucchetti& r : m.righe) {
        // VAT-account rows go out before the row number is looked at, so one numbered 1 can't
        // serve as the customer row. If several other rows are numbered 1, the last of them is
        // used.
        if (r.RigaIva()) continue;
        if (r.rigReg == 1) {
            prima = &r;
        } else {
            imponibili.append(&r);
        }
    }
    if (!prima) throw ErroreDato(QStringLiteral("fattura senza riga del cliente"));
    if (imponibili.isEmpty()) throw ErroreDato(QStringLiteral("fattura senza righe imponibili"));

    const QString data = DataZeriSeVuoto(m.dataReg);
    const QString protocollo = m.numProt.isNull() ? QString() : QString::number(m.numProt.toLongLong());
    // Blanks alone don't count as a VAT number. This one flag chooses both the type letter and the
    // identifier, so the two can't disagree.
    const bool partitaIva = !prima->partIva.trimmed().isEmpty();
    RecordFisso d30(D30());
    // Both months are the first six characters of the registration date: 20240315 would give
    // 202403 twice.
    d30 << m.attivitaTradotta << data.left(6) << data.left(6) << m.prefissoTradotto
        << (m.SegnoAvere() ? QStringLiteral("2") : QStringLiteral("1")) << protocollo << protocollo << data
        << DataZeriSeVuoto(m.dataDoc) << (partitaIva ? QStringLiteral("P") : QStringLiteral("F"));
    d30.Byte(Identificativo(partitaIva, partitaIva ? prima->partIva : prima->codFisc))
        << (m.SegnoAvere() ? DataZeriSeVuoto(m.dataDocOrig).left(6) : QString());

    QByteArray byte = d30.Risultato();
    for (qsizetype i = 0; i < imponibili.size(); ++i) {
        const RigaZucchetti& r = *imponibili.at(i);
        const bool ultima = i == imponibili.size() - 1;
        RecordFisso d31(D31());
        // Before the last row the total is passed empty and its sign is taken from a zero amount,
        // so that byte still holds the movement's own sign.
        d31 << r.ivaTradotta << Centesimi(r.importo) << Segno(m, r.importo) << Centesimi(r.imposta)
            << Segno(m, r.imposta) << r.codTrascodifica << (ultima ? Centesimi(prima->importo) : QString())
            << Segno(m, ultima ? prima->importo : Currency())
            << (Uguale(r.beneServizio, "B")   ? QStringLiteral("N")
                : Uguale(r.beneServizio, "S") ? QStringLiteral("S")
                                              : QString())
            << m.contrattoTradotto;
        byte += d31.Risultato();
    }
    // One D30 plus the D31s: a customer row, two taxable rows and a VAT-account row give 3
    // records, 600 bytes.
    record = 1 + imponibili.size();
    return byte;
}

namespace {

// One side of a D50: its general account, or its customer by VAT number or tax code.
struct LatoPagamento {
    // These defaults mark a side that no row has filled yet, and are also what D50 gets when none
    // does.
    QByteArray conto = "000000";
    char tipo = ' ';
    QString soggetto;
    char cliente = ' ';

    // A customer row leaves `conto` at zeros and shows by its type. A row whose code comes out as
    // "000000" leaves the side empty, so a later row may still fill it.
    bool Vuoto() const { return conto == "000000" && tipo == ' '; }

    void Riempi(const RigaZucchetti& r)
    {
        if (r.Cliente()) {
            const bool partitaIva = !r.partIva.trimmed().isEmpty();
            tipo = partitaIva ? 'P' : 'F';
            soggetto = partitaIva ? r.partIva : r.codFisc;
            cliente = 'C';
        } else {
            // Formatted already here, so that Vuoto() compares the final six bytes. The width must
            // match the account fields of D50.
            conto = ValoreFisso(r.codTrascodifica, Campo::Numero(QStringLiteral("CodTrascodifica"), 6));
        }
    }
};

}  // namespace

QByteArray Pagamento(const MovimentoZucchetti& m)
{
    LatoPagamento dare, avere;
    Currency totale;
    // The first row needs no test, as both sides are still empty. A later row fills its side only
    // while that is empty, but a debit row still adds to the total. With debit 100, credit 150 and
    // debit 50, the accounts come from the first two rows and the total is 150.
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaZucchetti& r = m.righe.at(i);
        if (i == 0) {
            (r.Dare() ? dare : avere).Riempi(r);
        } else if (r.Dare() && dare.Vuoto()) {
            dare.Riempi(r);
        } else if (r.Avere() && avere.Vuoto()) {
            avere.Riempi(r);
        }
        if (r.Dare()) totale += r.importo;
    }
    RecordFisso d50(D50());
    // The sign follows the debit total itself and not the movement's main sign, so Segno() isn't
    // used.
    d50 << DataZeriSeVuoto(m.dataReg) << m.causaleTradotta << m.descrAgg << Centesimi(totale)
        << (totale < Currency() ? QStringLiteral("-") : QStringLiteral("+"));
    d50.Byte(dare.conto).Byte(avere.conto);
    // Debit first, as in the layout. A side without a customer still passes through, because its
    // two fields must be filled to keep the later ones in place.
    for (const LatoPagamento* lato : {&dare, &avere}) {
        d50 << QString(QChar::fromLatin1(lato->tipo));
        d50.Byte(Identificativo(lato->tipo == 'P', lato->soggetto));
    }
    d50 << QString(QChar::fromLatin1(dare.cliente)) << QString(QChar::fromLatin1(avere.cliente));
    return d50.Risultato();
}

QByteArray Testata(char tipo, int sezioni, qint64 conteggio, const SpedizioneZucchetti& s)
{
    RecordFisso t(Testate());
    // The company code is brought to six characters from the right: "12" becomes "00000012" and
    // then "000012".
    t << QString(QChar::fromLatin1(tipo)) << QString::number(sezioni) << NumeriInt(conteggio)
      << (QStringLiteral("000000") + s.idAzienda).right(6) << NumeriInt(s.numero) << DataZeriSeVuoto(s.data);
    return t.Risultato();
}

QByteArray Apertura(const char* nome)
{
    // The name has 9 bytes, which "FCLIEFORN" fills exactly.
    RecordFisso r(Sezione(false));
    r << QString::fromLatin1(nome);
    return r.Risultato();
}

QByteArray Chiusura(const char* nome, qint64 record)
{
    RecordFisso r(Sezione(true));
    // The count has room for eight digits, up to 99999999.
    r << QString::fromLatin1(nome) << QString::number(record);
    return r.Risultato();
}

}  // namespace RecordZucchetti
