/*
 * Checks the two ways of building an export row. RecordFisso fills the fields of a TracciatoFisso
 * in order, while RigaDelimitata joins fields with the separator of a FormatoDelimitato. A value
 * the row cannot carry raises ErroreDato, whereas giving a fixed record too many or too few values
 * raises std::logic_error. The expected results are bytes, so accented letters appear as
 * Windows-1252 codes.
 */
#include "frame/files/erroredato.h"
#include "frame/files/rigadelimitata.h"
#include "frame/files/tracciato.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const TracciatoFisso& Prova()
{
    // The code field is aligned right and refuses a value that is too long, with its last text
    // added to the error as advice. The descriptive field is aligned left and cut instead. NumDoc
    // is filled with zeros on the left.
    static const TracciatoFisso t{
        {QStringLiteral("Tipo"), 2},
        {QStringLiteral("CodTrascodifica"), 5, Lato::Destra, ' ', Taglio::Errore, Contenuto::Codice,
         QStringLiteral("accorciare CodTrascodifica")},
        {QStringLiteral("RagSoc"), 6, Lato::Sinistra, ' ', Taglio::Tronca, Contenuto::Descrittivo},
        {QStringLiteral("NumDoc"), 4, Lato::Destra, '0'},
    };
    return t;
}

// Values go to the fields by position, so the order here must follow the layout in Prova, with
// "30" as its first field.
QByteArray Record(const QString& cod, const QString& ragSoc, const QString& numDoc)
{
    RecordFisso r(Prova());
    r << QStringLiteral("30") << cod << ragSoc << numDoc;
    return r.Risultato();
}

TEST(Tracciato, CampiAlloroPostoInWindows1252)
{
    EXPECT_EQ(Prova().Larghezza(), 17);
    // Positions count from 1: the fields before RagSoc take 2 + 5 = 7 bytes, so it starts at 8.
    EXPECT_EQ(Prova().Posizione(QStringLiteral("RagSoc")), 8);
    EXPECT_EQ(Record(QStringLiteral("12"), QStringLiteral("Rossi"), QStringLiteral("7")),
              QByteArray("30   12Rossi 0007"));
    // Accented letters and the euro sign are one byte each, so widths hold after encoding.
    EXPECT_EQ(Record(QStringLiteral("~ç~"), QStringLiteral("Perù €"), QStringLiteral("1")),
              QByteArray("30  ~\xE7~Per\xF9 \x80"
                         "0001"));
    // A descriptive text is cut to its field, its line breaks made blanks.
    EXPECT_EQ(Record(QString(), QStringLiteral("Bi\r\nanchi e figli"), QString()), QByteArray("30     Bi anc0000"));
}

TEST(Tracciato, ValoriCheIlRecordNonPuoPortare)
{
    const struct {
        QString cod, ragSoc, numDoc;
        const char* motivo;
    } casi[] = {
        {QStringLiteral("123456"), QString(), QString(),
         "CodTrascodifica '123456' più lungo di 5 caratteri: accorciare CodTrascodifica"},
        {QString(), QString(), QStringLiteral("12345"), "NumDoc '12345' più lungo di 4 caratteri"},
        {QString(), QStringLiteral("Łódź"), QString(), "carattere non ammesso 'Ł' in RagSoc"},
        {QStringLiteral("1\t2"), QString(), QString(), "tabulazione o a capo non ammessi in CodTrascodifica"},
    };
    // Record covers both the filling and Risultato, so the error may come from either step. Only a
    // field with advice in its layout ends the message with it, which is why the NumDoc message
    // stops at the length.
    for (const auto& c : casi) {
        try {
            Record(c.cod, c.ragSoc, c.numDoc);
            ADD_FAILURE() << c.motivo;
        } catch (const ErroreDato& e) {
            EXPECT_EQ(e.Motivo(), QString::fromUtf8(c.motivo));
        }
    }
}

TEST(Tracciato, BloccoDiSlot)
{
    const TracciatoFisso riga{{QStringLiteral("Blocco"), 6}, {QStringLiteral("Fine"), 1}};
    RecordFisso r(riga);
    // Byte fills one field with raw bytes, padded with blanks on the right, and the next value
    // goes to the following field.
    r.Byte("ab") << QStringLiteral("X");
    EXPECT_EQ(r.Risultato(), QByteArray("ab    X"));
    RecordFisso lungo(riga);
    // Seven bytes for a field of six are refused, not cut.
    EXPECT_THROW(lungo.Byte("abcdefg"), ErroreDato);
}

TEST(Tracciato, CampiCheIlTracciatoRiempieDaSe)
{
    // The record type, the reserved stretches and the constants are written
    // where they stand, the trailing ones too, without being given a value.
    const TracciatoFisso riga{CampoFisso::Costante("D30"),
                              CampoFisso::Codice(QStringLiteral("Conto"), 4),
                              CampoFisso::Zeri(3),
                              CampoFisso::Costante("S"),
                              CampoFisso::Numero(QStringLiteral("NumDoc"), 4),
                              CampoFisso::Testo(QStringLiteral("RagSoc"), 5),
                              CampoFisso::Spazi(3)};
    // The widths add up as 3 + 4 + 3 + 1 + 4 + 5 + 3 = 23.
    EXPECT_EQ(riga.Larghezza(), 23);
    RecordFisso r(riga);
    // Three values serve the three named fields, giving "D30", "12  ", "000", "S", "0007", "Bianc"
    // and three blanks.
    r << QStringLiteral("12") << QStringLiteral("7") << QStringLiteral("Bianchi");
    EXPECT_EQ(r.Risultato(), QByteArray("D3012  000S0007Bianc   "));
    RecordFisso oltre(riga);
    // Empty values count as given, so the three named fields are used up and a fourth value has no
    // place to go.
    oltre << QString() << QString() << QString();
    EXPECT_THROW(oltre << QString(), std::logic_error);
    RecordFisso corto(riga);
    // Two named fields are still without a value, and Risultato refuses the record instead of
    // leaving them blank.
    corto << QString();
    EXPECT_THROW(corto.Risultato(), std::logic_error);
}

TEST(RigaDelimitata, SeparatoriFineRigaEVirgolette)
{
    FormatoDelimitato tab;
    // This text replaces a line break inside a descriptive field: "\r\n" becomes one "ç§", while a
    // tab in the text becomes a blank because it would split the field.
    tab.aCapo = QStringLiteral("ç§");
    RigaDelimitata r(tab);
    r.Fisso(QStringLiteral("D"))
        .Codice(QStringLiteral("0105"), QStringLiteral("Conto"))
        .Testo(QStringLiteral("riga 1\r\nriga\t2"), QStringLiteral("Descrizione"));
    EXPECT_EQ(r.Chiudi(Chiusura::SeparatoreFinale), QByteArray("D\t0105\triga 1\xE7\xA7riga 2\t\r\n"));
    // Closing does not empty the row, so the same fields can be closed again with the other
    // ending.
    EXPECT_EQ(r.Chiudi(Chiusura::SenzaSeparatore), QByteArray("D\t0105\triga 1\xE7\xA7riga 2\r\n"));
    EXPECT_THROW(r.Codice(QStringLiteral("01\n05"), QStringLiteral("Conto")), ErroreDato);
    // The earlier fields stay in the row until this call; without it they would come before "A".
    r.Reimposta();
    // Two empty fields between A and B make three separators in a row.
    EXPECT_EQ(r.Fisso(QStringLiteral("A")).Vuoti(2).Fisso(QStringLiteral("B")).Chiudi(Chiusura::SenzaSeparatore),
              QByteArray("A\t\t\tB\r\n"));

    FormatoDelimitato csv;
    csv.separatore = ';';
    csv.virgoletteCsv = true;
    RigaDelimitata c(csv);
    // The name holds the separator and quotes, so it is enclosed and its inner quotes are doubled.
    // The comma in "12,50" is not the separator here, so that field stays bare.
    c.Testo(QStringLiteral("Bar \"Sport\"; snc"), QStringLiteral("RagSoc"))
        .Codice(QStringLiteral("12,50"), QStringLiteral("Importo"));
    EXPECT_EQ(c.Chiudi(Chiusura::SenzaSeparatore), QByteArray("\"Bar \"\"Sport\"\"; snc\";12,50\r\n"));
}

}  // namespace
