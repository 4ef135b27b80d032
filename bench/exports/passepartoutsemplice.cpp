/*
 * Extracts customers, then invoices and payments, from the accounting database into three
 * delimited files. The customer pass comes first because it also collects the accounts whose line
 * could not be written, and the movement passes drop the movements of those accounts. Co-holders
 * are read into memory before the movements, whose header lines look them up by account. The
 * movement passes share one query shape and buffer each movement until its last row is read, so
 * that it reaches the header and row files whole or not at all. Invoices precede payments in both
 * files.
 */
#include "bench/exports/passepartoutsemplice.h"

#include "bench/exports/filesemplice.h"
#include "bench/exports/lineasemplice.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "bench/exports/traduzioni.h"
#include "platform/util/currency.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cstdlib>
#include <optional>
#include <utility>

namespace EsportazioniSemplici {

namespace {

// A line of the three files: ";" between the fields, a value holding ";" or '"' quoted.
LineaSemplice PuntoEVirgola()
{
    // The three files share this one line format, so a change here reaches the register, the
    // movement headers and the movement rows alike.
    return LineaSemplice(';', QStringLiteral(" "), true);
}

// The 38 names here stand in the same order as the fields that rubrica() chains. A field added,
// dropped or moved in one place needs the same change in the other, or values land under the wrong
// heading.
constexpr char TestataRubrica[] =
    "_PCCOD;_PCDES;TIPO;_PCDCR;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCPAE;_PCCFI;POSIZ;_PCDTN;_PCLON;"
    "_PCPRN;_PCTEL;_PCRIC;_PCSRA;_PCFAX;_PCCST;_PCONA;_PCMES(1);_PCMES(2);_PCMAP(1);_PCMAP(2);_PCPAG;_PCRBL;_PCREF;"
    "_PCFID;_PCSCO;_PCINTI;_PCCTRPPC;_PCCATASTD;PCNOSPESOM;PCCODUPA;PCFATELEPA\r\n";
// Ten fields of the movement, then eight co-holder codes and eight shares: 26 in all, matching the
// ten fixed fields and sixteen co-holder fields that movimenti() writes for a header line.
constexpr char TestataTestate[] =
    "PNPRN;PNDRE;PNOPE;PNCAU;PNTDE;PNRPR;PNSPR;PNNPR;PNNDO;PNDDO;PNCIC1;PNCIC2;PNCIC3;PNCIC4;PNCIC5;PNCIC6;PNCIC7;"
    "PNCIC8;PNCIP1;PNCIP2;PNCIP3;PNCIP4;PNCIP5;PNCIP6;PNCIP7;PNCIP8\r\n";
// Four fields of the row, then four VAT blocks of four fields each. movimenti() fills at most the
// first block and leaves the others blank, so a line has 20 fields in either case.
constexpr char TestataRighe[] =
    "PNPRN;PNDRE;PNCTO;PNIMP;PNIMB1;PNIVA1;PNALI1;PNALD1;PNIMB2;PNIVA2;PNALI2;PNALD2;PNIMB3;PNIVA3;PNALI3;PNALD3;"
    "PNIMB4;PNIVA4;PNALI4;PNALD4\r\n";

// The columns of the chart of accounts that a register line reads.
const char* const ColonneRubrica[] = {"Gruppo",      "Mastro",         "Conto",       "CodTrascodifica", "RagSoc",
                                      "RagSoc2",     "Descrizione",    "StatoGiurid", "DataAp",          "Indirizzo",
                                      "CAP",         "Localita",       "Pr",          "PartIva",         "Stato",
                                      "Moneta",      "CodFisc",        "DatNascita",  "LocalitaNascita", "PrNascita",
                                      "Telefono",    "SoggRitAcconto", "Fax",         "Categoria",       "Zona",
                                      "MeseNoEf1",   "MeseNoEf2",      "GioMesSucc1", "GioMesSucc2",     "Pagamento",
                                      "RagDDT",      "RagRB",          "Fido",        "Sconto",          "EMail",
                                      "OperazRilev", "FECodIPA"};

// Only case is disregarded: blanks around a stored code are not trimmed, so "V " does not match
// "V".
bool Vale(const QString& valore, const char* codice)
{
    return valore.compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

// The unit separator keeps the parts apart: without it "1" + "23" and "12" + "3" would give the
// same key. Folding the case lets an account match however its code is typed in the movements and
// in the chart. The excluded customers and the co-holders are both stored and looked up by this
// key.
QString ChiaveConto(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return (gruppo + QChar(0x1F) + mastro + QChar(0x1F) + conto).toCaseFolded();
}

// The code of an account: its translation code, else its three parts run together.
QString CodiceConto(const QString& codTrascodifica, const QString& gruppo, const QString& mastro, const QString& conto)
{
    // A translation code of blanks counts as none, but a real one is returned as stored, without
    // trimming. With none, "01", "02" and "0003" give "01020003".
    return codTrascodifica.trimmed().isEmpty() ? gruppo + mastro + conto : codTrascodifica;
}

// A date as ddmmyyyy; empty for none and for the suite's empty date.
QString GiornoMeseAnno(const QVariant& valore)
{
    // A null is sorted out first; a date with a time then loses its time, and other types go
    // through Qt's own conversion to a date, whose failure gives an empty field.
    if (valore.isNull()) return QString();
    const QDate data = valore.typeId() == QMetaType::QDateTime ? valore.toDateTime().date() : valore.toDate();
    if (!data.isValid() || data == UtilComuni::DataVuota()) return QString();
    return data.toString(QStringLiteral("ddMMyyyy"));
}

// An amount rounded to the cent (halves away from zero), written with a
// comma before its two decimals and "-" before a negative one.
QString Centesimi(Currency valore)
{
    // The raw value counts ten-thousandths, so adding 50 before dividing by 100 rounds to the
    // cent: 12349 (1.2349) gives 123, 12350 gives 124. Working on the absolute value makes
    // negative amounts round the same way.
    const qint64 centesimi = (std::llabs(valore.raw()) + 50) / 100;
    // The remainder is padded to two digits, so 105 cents become "1,05" and not "1,5".
    const QString testo =
        QString::number(centesimi / 100) + u',' + QStringLiteral("%1").arg(centesimi % 100, 2, 10, QChar(u'0'));
    // The sign depends on the rounded cents too: a raw -49 rounds to nothing and is written
    // "0,00", never "-0,00".
    return valore.raw() < 0 && centesimi > 0 ? QStringLiteral("-") + testo : testo;
}

QString NumeroIntero(const QVariant& valore)
{
    // Null gives an empty field, while a stored zero is written as "0".
    return valore.isNull() ? QString() : QString::number(valore.toLongLong());
}

// The customer's name: company name and its second line trimmed, else the description.
QString NomeCliente(const QString& ragSoc, const QString& ragSoc2, const QString& descrizione)
{
    // When the company name is blank its second line is ignored as well, even if filled. The outer
    // trim removes the blank left over when only the second line is empty.
    return ragSoc.trimmed().isEmpty() ? descrizione : (ragSoc + u' ' + ragSoc2).trimmed();
}

// Where the first name begins in a person's name: two past the surname,
// which ends at the first "-", else the first "_", else the first blank; 0
// when there is no surname before such a sign.
int InizioNome(const QString& nome)
{
    // The order of the signs matters: a "-" anywhere wins over an earlier blank, so a surname of
    // several words can be closed by it. In "De Rossi-Mario" the "-" at index 8 decides, not the
    // blank at index 2.
    for (const QChar segno : {QChar(u'-'), QChar(u'_'), QChar(u' ')}) {
        const qsizetype cognome = nome.indexOf(segno);
        // The result counts from 1: in "Rossi Mario" the blank has index 5, and 7 is the place of
        // the "M". A sign at the very start gives 0 at once, without trying the next signs.
        if (cognome >= 0) return cognome > 0 ? int(cognome) + 2 : 0;
    }
    return 0;
}

// The export's work for one selection, the files open in the folder.
class PassepartoutSemplice {
public:
    // The members are initialised in the order they are declared, and m_rubrica calls nome(),
    // which reads m_cartella and m_id; those two must therefore stay declared before it. An id of
    // "42" becomes "000042", and one longer than six characters keeps only its last six.
    PassepartoutSemplice(const ContestoAzienda& contesto, const QDate& finoA, const QString& cartella,
                         const QString& idAzienda)
        : m_contesto(contesto),
          m_traduzioni(contesto),
          m_dove(QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ")
                 + UtilComuni::ValoreSql(finoA, TipoData, contesto.dialetto)),
          m_cartella(cartella + u'/'),
          m_id((QStringLiteral("000000") + idAzienda).right(6)),
          m_rubrica(nome("rubr_"))
    {
    }

    // The order of the calls is binding: rubrica() fills m_esclusi and leggiCointestatari() fills
    // m_cointestatari, and movimenti() reads both. The header lines are written once, ahead of the
    // two passes that append to the same pair of files.
    void Esegui()
    {
        rubrica();
        FileSemplice testate(nome("pnt1_"));
        FileSemplice righe(nome("pnr1_"));
        testate.Scrivi(TestataTestate);
        righe.Scrivi(TestataRighe);
        leggiCointestatari();
        movimenti(true, testate, righe);
        movimenti(false, testate, righe);
        testate.Chiudi();
        righe.Chiudi();
        m_rubrica.Chiudi();
    }

private:
    QString nome(const char* prefisso) const
    {
        return m_cartella + QLatin1String(prefisso) + m_id + QStringLiteral(".CSV");
    }

    QString tradotto(const char* tabella, const QString& codice) const
    {
        return m_traduzioni.Tradotto(QString::fromUtf8(tabella), codice);
    }

    // The movements' rows of the selection (a join and a condition to add).
    QString movimentiDa() const
    {
        // The inner joins select only movements that have rows and a known causal. A caller adds
        // its own joins after this text and before m_dove, which opens the Where clause.
        return QStringLiteral(
            " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
            " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
            " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    }

    // The register file: one line for each customer of a selected invoice movement.
    void rubrica()
    {
        m_rubrica.Scrivi(TestataRubrica);
        Colonne colonne(*m_contesto.db, m_contesto.connessione);
        QHash<QString, int> indice;
        for (const char* colonna : ColonneRubrica) {
            // The position is taken before the column is added, so it equals the column's index in
            // the Select list: "Gruppo" gets 0, "Mastro" 1, and so on.
            indice.insert(QLatin1String(colonna), int(colonne.Elenco().size()));
            colonne.Una(QStringLiteral("PianoConti"), QLatin1String(colonna));
        }
        colonne.Una(QStringLiteral("Stati"), QStringLiteral("Iso"))
            .Una(QStringLiteral("Stati"), QStringLiteral("Cee"))
            .Una(QStringLiteral("PianoConti"), QStringLiteral("CodTrascodifica"), QStringLiteral("PianoConti1"));
        // These columns come from joined tables and are not in the name index, so their positions
        // are asked of the column list by table; "PianoConti1" is the alias of the second chart
        // join.
        const int iso = colonne.Indice(QStringLiteral("Stati"), QStringLiteral("Iso"));
        const int cee = colonne.Indice(QStringLiteral("Stati"), QStringLiteral("Cee"));
        const int contropartita = colonne.Indice(QStringLiteral("PianoConti1"), QStringLiteral("CodTrascodifica"));
        // Row 1 of an invoice movement carries the customer's account. Testing the account with
        // In, rather than joining the movements, gives one line per customer however many invoices
        // it has. The left joins keep customers whose country or contra account is not found.
        Righe clienti(
            m_contesto,
            QStringLiteral("Select ") + colonne.Testo()
                + QStringLiteral(" From PianoConti Left Join Stati On PianoConti.Stato = Stati.Stato"
                                 " Left Join PianoConti PianoConti1 On PianoConti.GruppoContr = PianoConti1.Gruppo"
                                 " And PianoConti.MastroContr = PianoConti1.Mastro"
                                 " And PianoConti.ContoContr = PianoConti1.Conto"
                                 " Where (PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto) In"
                                 " (Select MovPnDettFatt.GruppoPartita, MovPnDettFatt.MastroPartita,"
                                 " MovPnDettFatt.ContoPartita")
                + movimentiDa() + m_dove
                + QStringLiteral(" And MovPnDettFatt.RigReg = 1 And Causali.TipoReg = 'V')"
                                 " Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
            colonne);
        // A name has to be listed in ColonneRubrica: for an unknown one the hash returns 0, which
        // is the position of "Gruppo".
        const auto testo = [&](const char* colonna) { return clienti.Testo(indice.value(QLatin1String(colonna))); };
        const auto valore = [&](const char* colonna) { return clienti.Valore(indice.value(QLatin1String(colonna))); };
        while (clienti.Avanza()) {
            const QString gruppo = testo("Gruppo");
            const QString mastro = testo("Mastro");
            const QString conto = testo("Conto");
            const QString nomeCliente = NomeCliente(testo("RagSoc"), testo("RagSoc2"), testo("Descrizione"));
            const bool persona = Vale(testo("StatoGiurid"), "F");
            const QString statoIso = clienti.Testo(iso).toUpper();
            const QString stato = testo("Stato");
            // A customer without a country code counts as Italian, which settles both the nation
            // letter and the country field below.
            const bool italia = stato.isEmpty() || Vale(stato, "IT");
            // The tests run from the most specific to the most general: Italy first, then San
            // Marino and the Vatican by ISO code, then the EU mark of the country table; what
            // matches none of them keeps "E".
            QString nazione = QStringLiteral("E");
            if (italia)
                nazione = QStringLiteral("I");
            else if (statoIso == QLatin1String("SM"))
                nazione = QStringLiteral("R");
            else if (statoIso == QLatin1String("VA"))
                nazione = QStringLiteral("V");
            else if (Vale(clienti.Testo(cee), "S"))
                nazione = QStringLiteral("C");
            const QString partIva = testo("PartIva");
            // The VAT field opens with this letter: "P" without a VAT number, "A" for a natural
            // person who has one, "N" for the others. The ISO code follows unless it is IT, then
            // the number: a German company with number 123 gives "NDE123", an Italian one "N123".
            const QString lettera = partIva.isEmpty() ? QStringLiteral("P")
                                    : persona         ? QStringLiteral("A")
                                                      : QStringLiteral("N");
            const QString moneta = testo("Moneta");
            // The credit limit is written in whole units with the decimals cut off, not rounded:
            // 1500.75 is raw 15007500 and gives "1500". Zero or a negative limit leaves the field
            // empty.
            const Currency fido = Currency::fromVariant(valore("Fido"));
            // The run has no company DDT grouping: a customer's "T" (the
            // company's) is "N" like any code that does not group.
            static const QStringList raggruppano{"S", "A", "D", "E", "O", "C"};
            const QString codIpa = testo("FECodIPA");
            try {
                // The fields are chained in the order of TestataRubrica. A field with nothing to
                // say is still added empty, since the position alone tells which column a value
                // belongs to.
                LineaSemplice riga = PuntoEVirgola();
                riga.Codice(CodiceConto(testo("CodTrascodifica"), gruppo, mastro, conto))
                    .Testo(nomeCliente)
                    .Fisso(QStringLiteral("C"))
                    .Fisso(GiornoMeseAnno(valore("DataAp")))
                    .Testo(testo("Indirizzo"))
                    .Testo(testo("CAP"))
                    .Testo(testo("Localita"))
                    .Testo(testo("Pr").toUpper())
                    .Testo(lettera + (statoIso == QLatin1String("IT") ? QString() : statoIso) + partIva)
                    .Fisso(nazione)
                    .Testo(moneta.isEmpty() || Vale(moneta, "EURO") ? QStringLiteral("0")
                                                                    : tradotto("Monete", moneta).toUpper())
                    .Testo(italia ? QStringLiteral("IT") : statoIso)
                    .Testo(testo("CodFisc").toUpper())
                    .Fisso(QString::number(persona ? InizioNome(nomeCliente) : 0))
                    .Fisso(GiornoMeseAnno(valore("DatNascita")))
                    .Testo(testo("LocalitaNascita"))
                    .Testo(testo("PrNascita"))
                    .Testo(testo("Telefono"))
                    .Testo(nomeCliente.trimmed().left(20))
                    .Fisso(Vale(testo("SoggRitAcconto"), "S") ? testo("SoggRitAcconto") : QStringLiteral("N"))
                    .Testo(testo("Fax"))
                    .Testo(tradotto("Categorie", testo("Categoria")))
                    .Testo(tradotto("Zone", testo("Zona")))
                    .Fisso(NumeroIntero(valore("MeseNoEf1")))
                    .Fisso(NumeroIntero(valore("MeseNoEf2")))
                    .Fisso(NumeroIntero(valore("GioMesSucc1")))
                    .Fisso(NumeroIntero(valore("GioMesSucc2")))
                    .Testo(tradotto("Pagamenti", testo("Pagamento")))
                    .Fisso(raggruppano.contains(testo("RagDDT"), Qt::CaseInsensitive) ? QStringLiteral("S")
                                                                                      : QStringLiteral("N"))
                    .Testo(testo("RagRB"))
                    .Fisso(fido.raw() > 0 ? QString::number(fido.raw() / 10000) : QString())
                    .Testo(testo("Sconto"))
                    .Testo(testo("EMail"))
                    .Testo(clienti.Testo(contropartita))
                    // The run is given no menu database: no town, no cadastral code.
                    .Fisso(QString())
                    .Fisso(Vale(testo("OperazRilev"), "E") ? QStringLiteral("S") : QStringLiteral("N"))
                    .Testo(codIpa)
                    .Fisso(codIpa.isEmpty() ? QString() : QStringLiteral("F"));
                // The line is completed before anything goes to the file, so a value that turns
                // out not to be writable while the fields are laid out leaves no partial line
                // behind.
                const QByteArray linea = riga.Fine(codIpa.isEmpty());
                m_rubrica.Scrivi(linea);
            } catch (const NonScrivibile&) {
                // The customer is only noted here and the loop goes on with the next one;
                // movimenti() later looks up this key on row 1 of each movement.
                m_esclusi.insert(ChiaveConto(gruppo, mastro, conto));
            }
        }
    }

    // The co-holder fields of every account that has co-holders: the codes of
    // the first eight (by their accounts), then their shares.
    void leggiCointestatari()
    {
        // The columns are read back by bare position below: 0 to 2 are the account that has
        // co-holders, 3 to 6 the co-holder's translation code and account parts, 7 the share.
        // Adding a column in between shifts them.
        Colonne colonne(*m_contesto.db, m_contesto.connessione);
        colonne.Alcune(QStringLiteral("PianoConti"), {"Gruppo", "Mastro", "Conto"})
            .Alcune(QStringLiteral("PianoConti"), {"CodTrascodifica", "Gruppo", "Mastro", "Conto"},
                    QStringLiteral("PianoConti_1"))
            .Una(QStringLiteral("PdcCointDett"), QStringLiteral("Perc"));
        // The chart of accounts is joined twice, once for the shared account and once under the
        // alias PianoConti_1 for each holder. Sorting by the holder's account settles which eight
        // are kept when there are more.
        Righe righe(m_contesto,
                    QStringLiteral("Select ") + colonne.Testo()
                        + QStringLiteral(
                            " From PianoConti Inner Join PdcCointTest On PianoConti.Cointest = PdcCointTest.Cointest"
                            " Inner Join PdcCointDett On PdcCointTest.Cointest = PdcCointDett.Cointest"
                            " Inner Join PianoConti PianoConti_1 On PdcCointDett.Gruppo = PianoConti_1.Gruppo"
                            " And PdcCointDett.Mastro = PianoConti_1.Mastro"
                            " And PdcCointDett.Conto = PianoConti_1.Conto"
                            " Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                            " PianoConti_1.Gruppo, PianoConti_1.Mastro, PianoConti_1.Conto"),
                    colonne);
        QHash<QString, int> quanti;
        while (righe.Avanza()) {
            const QString chiave = ChiaveConto(righe.Testo(0), righe.Testo(1), righe.Testo(2));
            // The reference stays valid through the step because nothing else is inserted in this
            // hash while it is in use; the fields go into a different one.
            int& numero = quanti[chiave];
            // The layout has room for eight, so the ninth and later holders are passed over.
            if (numero == 8) continue;
            QStringList& campi = m_cointestatari[chiave];
            // All sixteen fields are created at the first holder, so unused places are written as
            // blanks and the shares keep their columns.
            if (campi.isEmpty()) campi = QStringList(16);
            // Codes fill places 0 to 7 and shares 8 to 15: the third holder goes to places 2 and
            // 10, and a share of 50 is written "50,00".
            campi[numero] = CodiceConto(righe.Testo(3), righe.Testo(4), righe.Testo(5), righe.Testo(6));
            campi[8 + numero] = Centesimi(Currency::fromVariant(righe.Valore(7)));
            ++numero;
        }
    }

    // The movements of one kind, each whole or not at all: the invoices
    // (causals of register "V") with their register letter, co-holders and
    // the first VAT block of their VAT rows, or the payments (causals without
    // register) without them.
    void movimenti(bool fatture, FileSemplice& testate, FileSemplice& righe)
    {
        // The two kinds are read through the same columns and joins and differ only in the
        // condition on the causal's register, so one reading loop serves both.
        Colonne colonne(*m_contesto.db, m_contesto.connessione);
        colonne
            .Alcune(QStringLiteral("MovPnTesFatt"),
                    {"Anno", "NumReg", "DataReg", "Causale", "DescrAgg", "PreDoc", "NumProt", "NumDoc", "DataDoc"})
            .Una(QStringLiteral("Causali"), QStringLiteral("TipoCausale"))
            .Alcune(QStringLiteral("MovPnDettFatt"), {"RigReg", "GruppoPartita", "MastroPartita", "ContoPartita",
                                                      "DareAvere", "Importo", "Imposta", "Iva", "Forzatura"})
            .Alcune(QStringLiteral("PianoConti"), {"Gruppo", "Mastro", "Conto", "CodTrascodifica"});
        // These names are the positions of the columns added just above and must follow the same
        // order; a column inserted in one list and not in the other makes every later name read
        // the wrong value.
        enum {
            Anno,
            NumReg,
            DataReg,
            Causale,
            DescrAgg,
            PreDoc,
            NumProt,
            NumDoc,
            DataDoc,
            TipoCausale,
            RigReg,
            GruppoPartita,
            MastroPartita,
            ContoPartita,
            DareAvere,
            Importo,
            Imposta,
            Iva,
            Forzatura,
            Gruppo,
            Mastro,
            Conto,
            CodTrascodifica
        };
        // The left join lets a row on an account missing from the chart still arrive, with null
        // chart columns, so that its movement can be left out; an inner join would drop the row
        // silently and write the rest. The order keeps a movement's rows together, which the
        // change of key below relies on, and puts row 1 first.
        Righe r(m_contesto,
                QStringLiteral("Select ") + colonne.Testo() + movimentiDa()
                    + QStringLiteral(" Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                     " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                     " And MovPnDettFatt.ContoPartita = PianoConti.Conto")
                    + m_dove
                    + (fatture ? QStringLiteral(" And Causali.TipoReg = 'V'")
                               : QStringLiteral(" And Causali.TipoReg Is Null"))
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"),
                colonne);
        // The lines of the movement being read, and whether it is left out.
        std::optional<std::pair<qlonglong, qlonglong>> movimento;
        // Header and row lines wait here until the movement is complete, because a later row can
        // still exclude it.
        QByteArray lineeTestata;
        QByteArray lineeRighe;
        bool escluso = false;
        // Ends the movement in hand: its buffers are written unless it was excluded, then cleared
        // for the next. At the first row there is no movement yet and nothing is written.
        const auto chiudi = [&] {
            if (movimento && !escluso) {
                testate.Scrivi(lineeTestata);
                righe.Scrivi(lineeRighe);
            }
            lineeTestata.clear();
            lineeRighe.clear();
            escluso = false;
        };
        // Sixteen empty fields stand in for the co-holders of payments and of accounts without
        // any, so that each header line keeps its 26 fields.
        static const QStringList senzaCointestatari(16);
        while (r.Avanza()) {
            const std::pair<qlonglong, qlonglong> chiave{r.Valore(Anno).toLongLong(), r.Valore(NumReg).toLongLong()};
            // An empty optional differs from any key, so the first row also opens a movement.
            if (movimento != chiave) {
                chiudi();
                movimento = chiave;
            }
            // Once one row has excluded the movement, its remaining rows are skipped until the key
            // changes.
            if (escluso) continue;
            const QString gruppo = r.Testo(GruppoPartita);
            const QString mastro = r.Testo(MastroPartita);
            const QString conto = r.Testo(ContoPartita);
            const bool prima = r.Valore(RigReg).toLongLong() == 1;
            // A null group from the left join means that the chart has no such account, on
            // whichever row it occurs. The excluded customers are checked on row 1 only, where the
            // customer's account stands.
            if (r.Valore(Gruppo).isNull() || (prima && m_esclusi.contains(ChiaveConto(gruppo, mastro, conto)))) {
                escluso = true;
                continue;
            }
            const QVariant numReg = r.Valore(NumReg);
            const QString dataReg = GiornoMeseAnno(r.Valore(DataReg));
            try {
                // Row 1 alone yields the header line, and goes on to yield its own line in the
                // rows file like the others.
                if (prima) {
                    const QString preDoc = r.Testo(PreDoc);
                    LineaSemplice testata = PuntoEVirgola();
                    testata.Fisso(NumeroIntero(numReg))
                        .Fisso(dataReg)
                        .Fisso(QStringLiteral("0"))
                        .Testo(tradotto("Causali", r.Testo(Causale)))
                        .Testo(r.Testo(DescrAgg))
                        .Fisso(!fatture                          ? QString()
                               : Vale(r.Testo(TipoCausale), "V") ? QStringLiteral("V")
                                                                 : QStringLiteral("S"))
                        .Testo(preDoc.isEmpty() ? QString() : tradotto("§Prefissi", preDoc))
                        .Fisso(NumeroIntero(r.Valore(NumProt)))
                        .Testo(r.Testo(NumDoc))
                        .Fisso(GiornoMeseAnno(r.Valore(DataDoc)));
                    // The co-holders are those of the account on row 1, and only invoices use
                    // them; a payment on the same account gets the empty fields.
                    const auto trovati = m_cointestatari.constFind(ChiaveConto(gruppo, mastro, conto));
                    const QStringList& cointestatari =
                        fatture && trovati != m_cointestatari.constEnd() ? *trovati : senzaCointestatari;
                    for (const QString& campo : cointestatari) testata.Testo(campo);
                    lineeTestata += testata.Fine(false);
                }
                // One signed column holds both sides: debit is positive and anything else has its
                // sign turned, so a credit of 100 is written "-100,00".
                const Currency importo = Currency::fromVariant(r.Valore(Importo));
                LineaSemplice riga = PuntoEVirgola();
                riga.Fisso(NumeroIntero(numReg))
                    .Fisso(dataReg)
                    .Codice(CodiceConto(r.Testo(CodTrascodifica), r.Testo(Gruppo), r.Testo(Mastro), r.Testo(Conto)))
                    .Fisso(Centesimi(Vale(r.Testo(DareAvere), "D") ? importo : -importo));
                // The VAT block is for invoice rows after the first that are not marked "I". It
                // repeats the amount with its stored sign, whatever the side: a credit row of 100
                // with VAT 22 has "-100,00" in the amount field and "100,00" and "22,00" in the
                // block.
                if (fatture && !prima && !Vale(r.Testo(Forzatura), "I")) {
                    riga.Fisso(Centesimi(importo))
                        .Fisso(Centesimi(Currency::fromVariant(r.Valore(Imposta))))
                        .Testo(tradotto("Tabiva", r.Testo(Iva)))
                        .Fisso(QString())
                        .Vuoti(12);
                } else {
                    // Customer rows, rows marked "I" and payment rows have no VAT data, yet still
                    // fill the four blocks with blanks.
                    riga.Vuoti(16);
                }
                lineeRighe += riga.Fine(false);
            } catch (const NonScrivibile&) {
                // Lines already buffered for this movement, its header included, are discarded by
                // chiudi() at the next change of key.
                escluso = true;
            }
        }
        // No change of key follows the last movement, so it has to be closed here or it would
        // never be written.
        chiudi();
    }

    // Held by reference: the context must outlive this object.
    const ContestoAzienda& m_contesto;
    const Traduzioni m_traduzioni;
    const QString m_dove;
    const QString m_cartella;
    const QString m_id;
    FileSemplice m_rubrica;
    // The customers left out of the register file: their movements stay out too.
    QSet<QString> m_esclusi;
    // Account key to its sixteen co-holder fields; an account without co-holders has no entry.
    QHash<QString, QStringList> m_cointestatari;
};

}  // namespace

void Passepartout(const ContestoAzienda& contesto, const QDate& finoA, const QString& cartella,
                  const QString& idAzienda)
{
    // The object lives only for this statement, so the caller's context is sure to outlast it.
    PassepartoutSemplice(contesto, finoA, cartella, idAzienda).Esegui();
}

}  // namespace EsportazioniSemplici
