/*
 * Builds the lines of the customer, head and row files from the row a cursor stands on, and
 * returns them as bytes for the caller to write. Register columns are read by name; movement
 * columns go through indexes that ColonneMovimento finds beforehand. Codes of causals, payments,
 * currencies and the like pass through the company's translation tables, while dates and amounts
 * take their form from FormatiPassepartout. The fields are appended in file order, so moving one
 * call shifts the columns after it.
 */
#include "jobs/exports/passepartout/run/lineepassepartout.h"

#include "frame/arith/trascodifica.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "jobs/exports/passepartout/run/formatipassepartout.h"
#include "platform/data/cursore.h"
#include "platform/util/currency.h"

namespace {

using FormatoValori::Semplice;

const FormatoDelimitato Csv{.separatore = ';', .aCapo = QStringLiteral(" "), .virgoletteCsv = true};
const QString Nessuno = QStringLiteral("~ç~");

bool Uguale(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString Trascodifica(const ContestoAzienda& contesto, const char* tabella, const QString& codice)
{
    return ::Trascodifica(contesto, QString::fromUtf8(tabella), codice, Nessuno, Nessuno);
}

// A null column gives an empty field and a stored zero gives "0", so the two stay distinct in the
// file.
QString Intero(const Cursore& riga, const char* colonna)
{
    const QVariant valore = riga.Valore(QLatin1String(colonna));
    return valore.isNull() ? QString() : QString::number(valore.toLongLong());
}

// The same rule by column index, for the movement lines, which are built once per row.
QString Intero(const Cursore& riga, int colonna)
{
    const QVariant valore = riga.Valore(colonna);
    return valore.isNull() ? QString() : QString::number(valore.toLongLong());
}

}  // namespace

namespace LineePassepartout {

QString CodiceConto(const QString& codTrascodifica, const QString& gruppo, const QString& mastro, const QString& conto)
{
    // A translation code made only of blanks counts as missing, but one that is present is
    // returned untrimmed. Without a code, "01", "05" and "000123" give "0105000123". The register
    // and the movement rows both use this function, so a customer carries the same code in both
    // files.
    return codTrascodifica.trimmed().isEmpty() ? gruppo + mastro + conto : codTrascodifica;
}

QString NomeCliente(const Cursore& riga)
{
    const QString ragSoc = Semplice(riga, "RagSoc");
    // RagSoc alone decides: when it is blank, RagSoc2 is ignored even if filled, and Descrizione
    // is returned without trimming.
    if (ragSoc.trimmed().isEmpty()) return Semplice(riga, "Descrizione");
    return (ragSoc + u' ' + Semplice(riga, "RagSoc2")).trimmed();
}

QByteArray RigaRubrica(const ContestoAzienda& contesto, const Cursore& r, const QString& ragDdtAzienda)
{
    // The name is worked out once because three fields depend on it: the full name, the position
    // of the first name and the short name of 20 characters.
    const QString nome = NomeCliente(r);
    const QString partIva = Semplice(r, "PartIva");
    const bool persona = Uguale(Semplice(r, "StatoGiurid"), "F");
    const QString iso = Semplice(r, "Iso").toUpper();
    const QString stato = Semplice(r, "Stato");
    // A customer without a state counts as Italian; this sets both the nation letter and the
    // country code written below.
    const bool italia = stato.isEmpty() || Uguale(stato, "IT");

    // The letter stands before the VAT number: "P" when there is no number, "A" for a person who
    // has one, "N" for the others. A country code other than IT goes between the two, so a German
    // firm with number 123456789 gives "NDE123456789". The letter is written even when the number
    // is empty.
    QString lettera = partIva.isEmpty() ? QStringLiteral("P") : persona ? QStringLiteral("A") : QStringLiteral("N");
    const QString partitaIva = lettera + (iso == QLatin1String("IT") ? QString() : iso) + partIva;
    // The first match wins: Italy, then San Marino, then the Vatican, then the Cee flag, and "E"
    // for the rest. San Marino and the Vatican are tested before the flag, so the flag cannot
    // change their letter.
    QString nazione = QStringLiteral("E");
    if (italia) {
        nazione = QStringLiteral("I");
    } else if (iso == QLatin1String("SM")) {
        nazione = QStringLiteral("R");
    } else if (iso == QLatin1String("VA")) {
        nazione = QStringLiteral("V");
    } else if (Uguale(Semplice(r, "Cee"), "S")) {
        nazione = QStringLiteral("C");
    }
    const QString moneta = Semplice(r, "Moneta");
    // An empty currency and EURO are written as "0" without a lookup; the other currencies go
    // through the Monete table.
    const QString valuta = moneta.isEmpty() || Uguale(moneta, "EURO")
                               ? QStringLiteral("0")
                               : Trascodifica(contesto, "Monete", moneta).toUpper();
    // The position counts from 1 and points just past the separator: in "Rossi Mario" the blank is
    // at index 5, so 7 is written, the place of the "M". It stays 0 for customers who are not
    // persons and for names with no separator or with one at the very start.
    int posizione = 0;
    if (persona) {
        const int cognome = FormatiPassepartout::CercoInizioNome(nome);
        if (cognome > 0) posizione = cognome + 2;
    }
    // "T" is replaced by the company's default before the test, so the default is judged by the
    // same list. The six letters, in either case, are all written as "S" and any other value as
    // "N"; a default that is itself "T" therefore ends as "N".
    QString ragDdt = Semplice(r, "RagDDT");
    if (Uguale(ragDdt, "T")) ragDdt = ragDdtAzienda;
    static const QStringList raggruppa = {"S", "A", "D", "E", "O", "C"};
    const bool raggruppaDdt = raggruppa.contains(ragDdt, Qt::CaseInsensitive);
    // The credit limit is written only when above zero, otherwise the field is empty. The raw
    // value is divided by 10000 without decimals, so 15007500 becomes 1500.
    const Currency fido = Currency::fromVariant(r.Valore(QStringLiteral("Fido")));
    const QString codIpa = Semplice(r, "FECodIPA");

    // A name beside a value tells which column the value comes from. RagSoc appears twice, for the
    // full and the short name, and CodContr is passed under the name CodTrascodifica.
    RigaDelimitata riga(Csv);
    riga.Codice(CodiceConto(Semplice(r, "CodTrascodifica"), Semplice(r, "Gruppo"), Semplice(r, "Mastro"),
                            Semplice(r, "Conto")),
                QStringLiteral("CodTrascodifica"))
        .Testo(nome, QStringLiteral("RagSoc"))
        .Fisso(QStringLiteral("C"))
        .Fisso(FormatiPassepartout::DataBiancaSeVuoto(r.Valore(QStringLiteral("DataAp"))))
        .Testo(Semplice(r, "Indirizzo"), QStringLiteral("Indirizzo"))
        .Testo(Semplice(r, "CAP"), QStringLiteral("CAP"))
        .Testo(Semplice(r, "Localita"), QStringLiteral("Localita"))
        .Testo(Semplice(r, "Pr").toUpper(), QStringLiteral("Pr"))
        .Testo(partitaIva, QStringLiteral("PartIva"))
        .Fisso(nazione)
        .Testo(valuta, QStringLiteral("Moneta"))
        .Testo(italia ? QStringLiteral("IT") : iso, QStringLiteral("Stato"))
        .Testo(Semplice(r, "CodFisc").toUpper(), QStringLiteral("CodFisc"))
        .Fisso(QString::number(posizione))
        .Fisso(FormatiPassepartout::DataBiancaSeVuoto(r.Valore(QStringLiteral("DatNascita"))))
        .Testo(Semplice(r, "LocalitaNascita"), QStringLiteral("LocalitaNascita"))
        .Testo(Semplice(r, "PrNascita"), QStringLiteral("PrNascita"))
        .Testo(Semplice(r, "Telefono"), QStringLiteral("Telefono"))
        .Testo(nome.trimmed().left(20), QStringLiteral("RagSoc"))
        .Fisso(Uguale(Semplice(r, "SoggRitAcconto"), "S") ? Semplice(r, "SoggRitAcconto") : QStringLiteral("N"))
        .Testo(Semplice(r, "Fax"), QStringLiteral("Fax"))
        .Testo(Trascodifica(contesto, "Categorie", Semplice(r, "Categoria")), QStringLiteral("Categoria"))
        .Testo(Trascodifica(contesto, "Zone", Semplice(r, "Zona")), QStringLiteral("Zona"))
        .Fisso(Intero(r, "MeseNoEf1"))
        .Fisso(Intero(r, "MeseNoEf2"))
        .Fisso(Intero(r, "GioMesSucc1"))
        .Fisso(Intero(r, "GioMesSucc2"))
        .Testo(Trascodifica(contesto, "Pagamenti", Semplice(r, "Pagamento")), QStringLiteral("Pagamento"))
        .Fisso(raggruppaDdt ? QStringLiteral("S") : QStringLiteral("N"))
        .Testo(Semplice(r, "RagRB"), QStringLiteral("RagRB"))
        .Fisso(fido > Currency() ? QString::number(fido.raw() / 10000) : QString())
        .Testo(Semplice(r, "Sconto"), QStringLiteral("Sconto"))
        .Testo(Semplice(r, "EMail"), QStringLiteral("EMail"))
        .Testo(Semplice(r, "CodContr"), QStringLiteral("CodTrascodifica"))
        .Testo(Semplice(r, "CodErariale"), QStringLiteral("CodErariale"))
        .Fisso(Uguale(Semplice(r, "OperazRilev"), "E") ? QStringLiteral("S") : QStringLiteral("N"))
        .Testo(codIpa, QStringLiteral("FECodIPA"))
        .Fisso(codIpa.isEmpty() ? QString() : QStringLiteral("F"));
    // Without an office code the line keeps the separator after its last field.
    return riga.Chiudi(codIpa.isEmpty() ? Chiusura::SeparatoreFinale : Chiusura::SenzaSeparatore);
}

// The indexes hold for the selection of the cursor passed here, so another query needs its own
// object. The selection has to supply each alias named below, and a column added to the lines
// needs a member and an alias too.
ColonneMovimento::ColonneMovimento(const Cursore& r)
    : anno(r.Indice(QStringLiteral("Anno"))),
      numReg(r.Indice(QStringLiteral("NumReg"))),
      dataReg(r.Indice(QStringLiteral("DataReg"))),
      causale(r.Indice(QStringLiteral("Causale"))),
      descrAgg(r.Indice(QStringLiteral("DescrAgg"))),
      preDoc(r.Indice(QStringLiteral("PreDoc"))),
      numProt(r.Indice(QStringLiteral("NumProt"))),
      numDoc(r.Indice(QStringLiteral("NumDoc"))),
      dataDoc(r.Indice(QStringLiteral("DataDoc"))),
      tipoCausale(r.Indice(QStringLiteral("TipoCausale"))),
      rigReg(r.Indice(QStringLiteral("RigReg"))),
      gruppoPartita(r.Indice(QStringLiteral("GruppoPartita"))),
      mastroPartita(r.Indice(QStringLiteral("MastroPartita"))),
      contoPartita(r.Indice(QStringLiteral("ContoPartita"))),
      dareAvere(r.Indice(QStringLiteral("DareAvere"))),
      importo(r.Indice(QStringLiteral("Importo"))),
      imposta(r.Indice(QStringLiteral("Imposta"))),
      iva(r.Indice(QStringLiteral("Iva"))),
      forzatura(r.Indice(QStringLiteral("Forzatura"))),
      pcGruppo(r.Indice(QStringLiteral("PcGruppo"))),
      pcMastro(r.Indice(QStringLiteral("PcMastro"))),
      pcConto(r.Indice(QStringLiteral("PcConto"))),
      codTrascodifica(r.Indice(QStringLiteral("CodTrascodifica")))
{
}

QByteArray RigaTestata(const ContestoAzienda& contesto, const Cursore& r, const ColonneMovimento& c, bool fattura,
                       const QStringList& cointestatari)
{
    // An empty prefix skips the translation and leaves its field empty.
    const QString preDoc = Semplice(r, c.preDoc);
    RigaDelimitata riga(Csv);
    // Ten fields come before the co-holders. The register letter is empty for a payment, "V" for
    // an invoice whose causal is of type V and "S" for other invoices.
    riga.Fisso(Intero(r, c.numReg))
        .Fisso(FormatiPassepartout::DataBiancaSeVuoto(r.Valore(c.dataReg)))
        .Fisso(QStringLiteral("0"))
        .Testo(Trascodifica(contesto, "Causali", Semplice(r, c.causale)), QStringLiteral("Causale"))
        .Testo(Semplice(r, c.descrAgg), QStringLiteral("DescrAgg"))
        .Fisso(!fattura                                  ? QString()
               : Uguale(Semplice(r, c.tipoCausale), "V") ? QStringLiteral("V")
                                                         : QStringLiteral("S"))
        .Testo(preDoc.isEmpty() ? QString() : Trascodifica(contesto, "§Prefissi", preDoc), QStringLiteral("PreDoc"))
        .Fisso(Intero(r, c.numProt))
        .Testo(Semplice(r, c.numDoc), QStringLiteral("NumDoc"))
        .Fisso(FormatiPassepartout::DataBiancaSeVuoto(r.Valore(c.dataDoc)));
    for (int campo = 0; campo < 16; ++campo)
        riga.Testo(campo < cointestatari.size() ? cointestatari[campo] : QString(), QStringLiteral("Cointestatari"));
    return riga.Chiudi(Chiusura::SenzaSeparatore);
}

QByteArray RigaMovimento(const ContestoAzienda& contesto, const Cursore& r, const ColonneMovimento& c, bool fattura)
{
    // This is the amount as stored, for the VAT block; the fourth field instead passes the amount
    // and the row's side through ImportoDareAvere.
    const Currency importo = Currency::fromVariant(r.Valore(c.importo));
    // Only invoice rows carry VAT, and the row with RigReg 1 and the rows forced with "I" are
    // excepted.
    const bool conIva = fattura && r.Valore(c.rigReg).toLongLong() != 1 && !Uguale(Semplice(r, c.forzatura), "I");
    RigaDelimitata riga(Csv);
    riga.Fisso(Intero(r, c.numReg))
        .Fisso(FormatiPassepartout::DataBiancaSeVuoto(r.Valore(c.dataReg)))
        .Codice(CodiceConto(Semplice(r, c.codTrascodifica), Semplice(r, c.pcGruppo), Semplice(r, c.pcMastro),
                            Semplice(r, c.pcConto)),
                QStringLiteral("CodTrascodifica"))
        .Fisso(FormatiPassepartout::Importo(
            FormatoValori::ImportoDareAvere(r.Valore(c.importo), Semplice(r, c.dareAvere))));
    // Four fields are already written. The VAT block adds four, the last one empty, and lowers the
    // filler from 16 to 12, so the line has 20 fields either way. A change to the block must
    // change this count with it.
    int vuoti = 16;
    if (conIva) {
        riga.Fisso(FormatiPassepartout::Importo(importo))
            .Fisso(FormatiPassepartout::Importo(Currency::fromVariant(r.Valore(c.imposta))))
            .Testo(Trascodifica(contesto, "Tabiva", Semplice(r, c.iva)), QStringLiteral("Iva"))
            .Fisso(QString());
        vuoti = 12;
    }
    return riga.Vuoti(vuoti).Chiudi(Chiusura::SenzaSeparatore);
}

}  // namespace LineePassepartout
