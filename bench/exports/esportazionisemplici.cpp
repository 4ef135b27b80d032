#include "bench/exports/esportazionisemplici.h"

#include "bench/exports/filesemplice.h"
#include "bench/exports/misuraprocesso.h"
#include "bench/exports/righesemplici.h"
#include "bench/exports/traduzioni.h"
#include "engines/footer/sccalcpiedefat.h"
#include "frame/config/configurazione.h"
#include "frame/core/famigliadocumento.h"
#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "frame/files/nomifile.h"
#include "frame/files/rigadelimitata.h"
#include "jobs/exports/pragma/run/lineepragma.h"
#include "jobs/exports/teamsystem/run/rigateamsystem.h"
#include "jobs/exports/zucchetti/run/datizucchetti.h"
#include "jobs/exports/zucchetti/run/recordago.h"
#include "jobs/exports/zucchetti/run/recordzucchetti.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace EsportazioniSemplici {

namespace {

using FormatoValori::NumeroInvariante;
using FormatoValori::Semplice;

// ---------------------------------------------------------------------------
// Writing

// The records of a section whose count goes before it: written ahead to a
// temporary file, then copied after the header a block at a time.
class Sezione {
public:
    // The temporary file is opened at construction, so a section that exists can be written to at
    // once; if the file cannot be opened, the export stops here.
    Sezione()
    {
        if (!m_file.open()) throw ErroreRuntime(0, QStringLiteral("File temporaneo non aperto"));
    }
    // A write that takes fewer bytes than it was given throws, so that the bytes in the section
    // and the record count kept beside it by the caller cannot drift apart unnoticed.
    void Scrivi(const QByteArray& byte)
    {
        if (m_file.write(byte) != byte.size()) throw ErroreRuntime(0, QStringLiteral("Scrittura non riuscita"));
    }
    // Called once the section is complete: it goes back to the start of the temporary file and
    // leaves the position at its end.
    void CopiaIn(FileSemplice& file)
    {
        m_file.flush();
        m_file.seek(0);
        // The block holds 65536 bytes, whatever the size of the section. fromRawData wraps it
        // without a copy, so the bytes passed to Scrivi are good until the next read overwrites
        // the block.
        QByteArray blocco(1 << 16, Qt::Uninitialized);
        for (qint64 letti; (letti = m_file.read(blocco.data(), blocco.size())) > 0;)
            file.Scrivi(QByteArray::fromRawData(blocco.constData(), letti));
    }

private:
    QTemporaryFile m_file;
};

// The day as an SQL literal in the company's dialect. It is pasted into the statement text, not
// bound, so it adds no question mark to the values that a batch condition has to line up.
QString DataSemplice(const ContestoAzienda& contesto, const QDate& data)
{
    return UtilComuni::ValoreSql(data, TipoData, contesto.dialetto);
}

// The transit movements not yet transferred up to the day.
QString Dove(const ContestoAzienda& contesto, const QDate& finoA)
{
    // The names are qualified because this text goes into queries that join other tables with
    // columns of the same names. It opens with " Where", so callers put their joins before it and
    // add further tests after it with " And". The marking statement must pick the same movements,
    // or the marks and the file would disagree.
    return QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ")
           + DataSemplice(contesto, finoA);
}

// Compares the whole text without regard to case: "a" matches "A", while "A " with a trailing
// blank does not, nor does an empty text.
bool Uguale(const QString& valore, const char* codice)
{
    return valore.compare(QLatin1String(codice), Qt::CaseInsensitive) == 0;
}

// The codes of a master table the records use, each once without regard to
// case, in the order first met; keys of blanks only are not kept.
class Codici {
public:
    // Returns whether the key was added. A key is refused when its parts are blank without
    // exception: {"", "", "5"} is kept, {"", " ", ""} is not, so callers can pass the optional
    // codes of a row without testing them first.
    bool Aggiungi(const QStringList& chiave)
    {
        bool vuota = true;
        for (const QString& parte : chiave) vuota = vuota && parte.trimmed().isEmpty();
        if (vuota) return false;
        // The parts are joined with a control character so that {"1", "23"} and {"12", "3"} give
        // different texts; a plain join would take the second for a repeat of the first and lose
        // its master row.
        const QString piegata = chiave.join(QChar(0x1F)).toCaseFolded();
        if (m_viste.contains(piegata)) return false;
        m_viste.insert(piegata);
        m_chiavi.append(chiave);
        return true;
    }
    // The codes in batches: a batch closes once its keys hold `massimo` parts.
    QList<QList<QStringList>> Lotti(int massimo = 80) const
    {
        // Keys are not split between batches, so a batch may go over the limit by the last key's
        // parts. With the limit at 80, keys of one part go 80 to a batch; keys of three parts go
        // 27, because 26 make 78 and the next makes 81. The limit bounds the question marks of one
        // statement.
        QList<QList<QStringList>> lotti;
        QList<QStringList> lotto;
        int parti = 0;
        for (const QStringList& chiave : m_chiavi) {
            lotto.append(chiave);
            parti += int(chiave.size());
            if (parti >= massimo) {
                lotti.append(lotto);
                lotto.clear();
                parti = 0;
            }
        }
        // The last, partly filled batch. With no keys there is no batch either, so a caller's loop
        // runs no query with an empty condition.
        if (!lotto.isEmpty()) lotti.append(lotto);
        return lotti;
    }

private:
    // The keys as first spelled, in the order they were added; this order decides which batch a
    // key falls in.
    QList<QStringList> m_chiavi;
    // The same keys joined and case-folded, used for the repeat test and not for output.
    QSet<QString> m_viste;
};

// The condition that selects the rows of a batch of keys, with its values to bind.
QString Condizione(const ContestoAzienda& contesto, const QStringList& colonne, const QList<QStringList>& lotto,
                   QVariantList& valori)
{
    // Builds "(a = ? And b = ?) Or (a = ? And b = ?)". The values are appended in the order of the
    // question marks, since they are bound by position. The result has no brackets around the
    // whole: a caller that adds another test with And must put them, because And binds tighter
    // than Or.
    QStringList parti;
    for (const QStringList& chiave : lotto) {
        QStringList test;
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            test << SqlDialetto::NomeSql(contesto.dialetto, colonne[i]) + QStringLiteral(" = ?");
            valori << chiave.value(i);
        }
        parti << u'(' + test.join(QStringLiteral(" And ")) + u')';
    }
    return parti.join(QStringLiteral(" Or "));
}

// ---------------------------------------------------------------------------
// The invoice transfer

}  // namespace

bool Trasferimento(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    Colonne colonne(*contesto.db, contesto.connessione);
    // Takes the columns of FatTest and one column of the joined table; positions are then looked
    // up by name once, before the loop, so the order of the table's columns does not matter.
    colonne.Tutte(QStringLiteral("FatTest")).Una(QStringLiteral("FattDocumenti"), QStringLiteral("Segno"));
    const auto indice = [&](const char* colonna) { return colonne.Indice(QStringLiteral("FatTest"), colonna); };
    const int anno = indice("Anno"), numRif = indice("NumRif"), gruppo = indice("GruppoCli"),
              mastro = indice("MastroCli"), conto = indice("ContoCli"), dataDoc = indice("DataDoc"),
              preDoc = indice("PreDoc"), numDoc = indice("NumDoc"), pagamento = indice("Pagamento"),
              ivaSosp = indice("IvaSosp"), acconto = indice("Acconto"), moneta = indice("Moneta"),
              cambio = indice("Cambio");
    const int segno = colonne.Indice(QStringLiteral("FattDocumenti"), QStringLiteral("Segno"));
    // The left join keeps an invoice whose document type is not found; its Segno is then null. The
    // order by year and number is the order of the invoices in the file.
    Righe fatture(contesto,
                  QStringLiteral("Select ") + colonne.Testo()
                      + QStringLiteral(" From FatTest Left Join FattDocumenti On FatTest.FattDocumento = "
                                       "FattDocumenti.FattDocumento Where FatTest.Trasferito Is Null And "
                                       "FatTest.Stato Is Not Null And FatTest.DataDoc <= ")
                      + DataSemplice(contesto, finoA) + QStringLiteral(" Order By FatTest.Anno, FatTest.NumRif"),
                  colonne);
    // The codes of the two currencies that get a fixed mark in place of a rate. They come from the
    // settings, with "L." and "Euro" when these are not set.
    const QString codLira = contesto.menu->LeggiPar(QStringLiteral("Ditta.CodLira"), QStringLiteral("L.")).toString();
    const QString codEuro = contesto.menu->LeggiPar(QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro")).toString();
    // An invoice's head, as its T line takes it.
    struct Fattura {
        // The values are copied out of the query, because a page of rows is read before the first
        // of its invoices is laid out and the query has moved on by then. Year and number have the
        // integer types of the footer engine's keys.
        int16_t anno;
        int32_t numRif;
        QVariantList testa;  // conto, DataDoc, PreDoc, NumDoc, Pagamento, Segno, IvaSosp, Acconto
        QString moneta;
        QVariant cambio;
    };
    const int numeroColonne = int(colonne.Elenco().size());
    // Stays empty until the first invoice that yields lines, and so doubles as the function's
    // result.
    std::optional<FileSemplice> uscita;
    scCalcPiedeFat piede(contesto);
    // The table family is set once, before the first page is read, and holds for the pages that
    // follow.
    piede.ImpostaTabelle(FamigliaDocumento::Fatture());
    const FormatoDelimitato tabulato{};
    // The VAT code of a VAT line: its rate, or "E" and its code for a zero rate.
    const auto aliquota = [](scIva& iva) {
        return iva.odAliquota.isZero() ? QStringLiteral("E") + iva.osIndex() : NumeroInvariante(iva.odAliquota);
    };
    // The loop ends when the query gives no more rows. With 1200 invoices the pages hold 500, 500
    // and 200; with exactly 1000 there is a third turn with an empty page, which reads no footer
    // and writes nothing.
    for (bool altre = true; altre;) {
        // The footers a page of 500 invoices at a time, as the footer engine reads them best.
        std::vector<Fattura> pagina;
        // The size test comes first: with the two tests the other way round, the row after the
        // 500th would be fetched and then lost.
        while (pagina.size() < 500 && (altre = fatture.Avanza())) {
            // Goes through the whole row in the order of the query before the named columns are
            // picked out of order below.
            for (int i = 0; i < numeroColonne; ++i) fatture.Valore(i);
            pagina.push_back(
                {int16_t(fatture.Valore(anno).toInt()),
                 int32_t(fatture.Valore(numRif).toInt()),
                 {fatture.Testo(gruppo) + fatture.Testo(mastro) + fatture.Testo(conto), fatture.Valore(dataDoc),
                  fatture.Valore(preDoc), fatture.Valore(numDoc), fatture.Valore(pagamento), fatture.Valore(segno),
                  fatture.Valore(ivaSosp), fatture.Valore(acconto)},
                 fatture.Testo(moneta),
                 fatture.Valore(cambio)});
        }
        // The page's keys are given to the engine in one call before the first footer is asked
        // for, so that the footers of the page are worked out from rows read together.
        std::vector<std::pair<int16_t, int32_t>> chiavi;
        for (const Fattura& f : pagina) chiavi.emplace_back(f.anno, f.numRif);
        piede.LeggiPagina(chiavi);
        for (const Fattura& f : pagina) {
            piede.CalcPiedeFat(f.anno, f.numRif, false, -1);
            // An invoice whose footer has errors is left out, with no trace in the file.
            if (piede.oiNumErrori > 0) continue;
            // The currency is tested before the rate. An invoice in the lira code gets "-1" and
            // one in the euro code "-2", whatever rate is stored with it; in another currency the
            // stored rate is written, and an invoice whose rate is null or 0 is left out.
            QString cambioTesto;
            if (f.moneta.compare(codLira, Qt::CaseInsensitive) == 0)
                cambioTesto = QStringLiteral("-1");
            else if (f.moneta.compare(codEuro, Qt::CaseInsensitive) == 0)
                cambioTesto = QStringLiteral("-2");
            else if (!f.cambio.isValid() || f.cambio.toDouble() == 0)
                continue;
            else
                cambioTesto = NumeroInvariante(f.cambio);
            QByteArray linee;
            try {
                RigaDelimitata riga(tabulato);
                riga.Fisso(QStringLiteral("T")).Fisso(QStringLiteral("F")).Fisso(QStringLiteral("E"));
                // The indexes follow the order in which the head was filled above: 0 is the
                // customer's account joined from its three parts, 7 the advance. Changing one list
                // means changing the other.
                riga.Codice(f.testa[0].toString(), QStringLiteral("conto cliente"))
                    .Codice(FormatoValori::Data(f.testa[1], QStringLiteral("ddMMyyyy")), QStringLiteral("DataDoc"))
                    .Codice(Semplice(f.testa[2]), QStringLiteral("PreDoc"))
                    .Codice(Semplice(f.testa[3]), QStringLiteral("NumDoc"))
                    .Codice(Semplice(f.testa[4]), QStringLiteral("Pagamento"))
                    .Codice(Semplice(f.testa[5]), QStringLiteral("Segno"))
                    .Codice(Semplice(f.testa[6]), QStringLiteral("IvaSosp"))
                    .Fisso(cambioTesto)
                    .Fisso(NumeroInvariante(f.testa[7]))
                    .Fisso(NumeroInvariante(piede.odTotFattura))
                    .Fisso(NumeroInvariante(piede.odTotIva))
                    .Fisso(NumeroInvariante(piede.odTotBolli));
                linee = riga.Chiudi(Chiusura::SenzaSeparatore);
                for (scIva& iva : piede.ogIve.ocCollIva) {
                    for (scControP& cp : iva.ocCollControPte) {
                        riga.Reimposta();
                        riga.Fisso(QStringLiteral("D"))
                            .Codice(cp.osIndex(), QStringLiteral("contropartita"))
                            .Fisso(NumeroInvariante(cp.odImpon))
                            .Codice(aliquota(iva), QStringLiteral("codice IVA"))
                            .Fisso(NumeroInvariante(cp.odImpos));
                        linee += riga.Chiudi(Chiusura::SeparatoreFinale);
                    }
                }
                for (scIva& iva : piede.ogIve.ocCollIva) {
                    riga.Reimposta();
                    riga.Fisso(QStringLiteral("I"))
                        .Fisso(NumeroInvariante(iva.odImpon))
                        .Codice(aliquota(iva), QStringLiteral("codice IVA"))
                        .Fisso(NumeroInvariante(iva.odImpos));
                    linee += riga.Chiudi(Chiusura::SenzaSeparatore);
                }
            } catch (const ErroreDato&) {
                // A refused field drops the invoice and goes on with the next one.
                continue;
            }
            if (!uscita) uscita.emplace(file);
            uscita->Scrivi(linee);
        }
    }
    piede.LeggiPagina({});
    if (uscita) uscita->Chiudi();
    return uscita.has_value();
}

// ---------------------------------------------------------------------------
// The generic export

namespace {

// How a fixed field of the generic lines is written.
enum class Forma { Semplice, Numero, Testo, Calcolato };

// One field of the output. Several columns make a single field, as the three parts of an account
// do; a calculated field names no column and takes the next value from the list given to
// RigaGenerica.
struct CampoGenerico {
    QStringList colonne;  // joined without separator when more than one
    Forma forma = Forma::Semplice;
};

// The fixed fields of the T line after "T", "P" and the extraction kind, of
// the D line after "D", of the I line after "I".
const QList<CampoGenerico>& CampiGenerici(QChar tipo)
{
    // The order is that of the fields in the line. The two calculated fields after Pagamento take
    // the net amount and then the net amount in the movement's currency, in the order Generico
    // passes them. A column named here is also taken out of the extra fields and of the first line
    // of the file, through ColonneNote.
    static const QList<CampoGenerico> t{
        {{"Anno"}},
        {{"NumReg"}},
        {{"DataReg"}},
        {{"Causale"}},
        {{"PreProt"}},
        {{"NumProt"}},
        {{"DataProt"}},
        {{"PreDoc"}},
        {{"NumDoc"}},
        {{"DataDoc"}},
        {{"Moneta"}},
        {{"Cambio"}, Forma::Numero},
        {{"PeriodoIva"}, Forma::Numero},
        {{"AnnoIva"}, Forma::Numero},
        {{"CentroDiCosto"}},
        {{"RagRB"}},
        {{"Banca"}},
        {{"Pagamento"}},
        {{}, Forma::Calcolato},
        {{}, Forma::Calcolato},
        {{"InValuta"}},
        {{"DescrCausale"}, Forma::Testo},
        {{"DescrAgg"}, Forma::Testo},
        {{"DescrLib"}, Forma::Testo},
        {{"StatoGio"}},
        {{"StatoIva"}},
        {{"FlagPartChiusa"}},
        {{"DatiIntraCee"}},
        {{"DataScad"}},
    };
    // The 28 fields take 32 columns, because the account and the counter-account are each joined
    // from three. Whoever reads the columns by position has to count columns, not fields.
    static const QList<CampoGenerico> d{
        {{"RigLiv"}},
        {{"GruppoPartita", "MastroPartita", "ContoPartita"}},
        {{"GruppoCPartita", "MastroCPartita", "ContoCPartita"}},
        {{"DareAvere"}},
        {{"ImportoMon"}},
        {{"Importo"}},
        {{"Iva"}},
        {{"ImpostaMon"}},
        {{"Imposta"}},
        {{"Forzatura"}},
        {{"ImpostaIndetrMon"}},
        {{"ImpostaIndetr"}},
        {{"TipoPartita"}},
        {{"TipoCPartita"}},
        {{"DescrAgg"}, Forma::Testo},
        {{"PreProt"}},
        {{"NumProt"}},
        {{"DataProt"}},
        {{"PreDoc"}},
        {{"NumDoc"}},
        {{"DataDoc"}},
        {{"CentroDiCosto"}},
        {{"CompGiornMens"}},
        {{"DataCompDa"}},
        {{"DataCompA"}},
        {{"ForzaturaMonCor"}},
        {{"FlagPartChiusa"}},
        {{"BeneUsato"}},
    };
    // Here the account fills three separate fields, unlike in the D line.
    static const QList<CampoGenerico> i{
        {{"RigaIva"}},       {{"Iva"}},          {{"ImponibileMon"}},   {{"Imponibile"}},
        {{"ImpostaMon"}},    {{"Imposta"}},      {{"TipoPartita"}},     {{"GruppoPartita"}},
        {{"MastroPartita"}}, {{"ContoPartita"}}, {{"ImponibileNDMon"}}, {{"ImponibileND"}},
        {{"ImpostaNDMon"}},  {{"ImpostaND"}},    {{"ImpVentilazione"}}, {{"Forzatura"}},
    };
    // A kind other than T and D is taken for I.
    return tipo == u'T' ? t : tipo == u'D' ? d : i;
}

// The columns of a table that the generic lines carry in their fixed fields,
// or leave out as keys and marks; every other column follows as an extra field.
const QStringList& ColonneNote(QChar tipo)
{
    const auto note = [](QChar t, QStringList proprie) {
        proprie << QStringLiteral("Anno") << QStringLiteral("NumReg");
        for (const CampoGenerico& c : CampiGenerici(t)) proprie << c.colonne;
        return proprie;
    };
    // Built at the first call and kept, since the lists are asked for again for each column
    // tested.
    static const QStringList t = note(u'T', {"Trasferito", "AnnoFat", "NumRifFat"});
    static const QStringList d = note(u'D', {"RigReg", "Cambio"});
    static const QStringList i = note(u'I', {});
    return tipo == u'T' ? t : tipo == u'D' ? d : i;
}

// The master tables of the generic export in their file's order, with their keys.
enum TabellaGenerica { PianoConti, Causali, Monete, CentriDiCosto, Banche, Pagamenti, PagTipi, TabIva, NumeroTabelle };

// The parts of the key stand in the order in which Generico collects the codes, for example group,
// ledger and account; the two are matched by position.
struct Anagrafica {
    const char* nome;
    QStringList chiave;
};

// The entries must follow the order of TabellaGenerica, because the enum's values serve as indexes
// into this array and into the lists of used codes. A new table needs its place in both.
const std::array<Anagrafica, NumeroTabelle>& Anagrafiche()
{
    static const std::array<Anagrafica, NumeroTabelle> tabelle{{
        {"PianoConti", {"Gruppo", "Mastro", "Conto"}},
        {"Causali", {"Causale"}},
        {"Monete", {"Moneta"}},
        {"CentriDiCosto", {"CentroDiCosto"}},
        {"Banche", {"Banca"}},
        {"Pagamenti", {"Pagamento"}},
        {"PagTipi", {"PagTipo"}},
        {"TabIva", {"Iva"}},
    }};
    return tabelle;
}

// The plain tab-separated format with another line end: the lines made with it close with the two
// characters "ç§" and not with a line break. Just the very first line of the main file, which is
// built by hand, ends with CR and LF.
FormatoDelimitato FormatoGenerico()
{
    FormatoDelimitato f;
    f.aCapo = QStringLiteral("ç§");
    return f;
}

// One kind of generic line: the table it comes from, its fixed fields'
// columns and its extra columns, as indexes of its query.
struct LineaGenerica {
    QChar tipo;
    // One entry for each column and not for each field, so a field joined from three columns takes
    // three entries in a row and a calculated one takes none.
    QList<int> fissi;                      // the columns of the fixed fields, in order
    QList<std::pair<QString, int>> extra;  // name and column of each extra field
};

// Binds the fixed and extra fields of `tabella` to the columns of its query.
LineaGenerica Collega(QChar tipo, const QString& tabella, const Colonne& colonne, const QList<CampoTabella>& campi)
{
    // Resolves names to positions once for each kind of line, so that the rows are then written
    // without looking up names.
    LineaGenerica l{tipo, {}, {}};
    for (const CampoGenerico& c : CampiGenerici(tipo))
        for (const QString& colonna : c.colonne) l.fissi.append(colonne.Indice(tabella, colonna));
    // The extra columns keep the table's own order. The first line of the file lists them from the
    // same catalogue with the same test, which is what makes its names match the values that
    // follow.
    for (const CampoTabella& c : campi)
        if (!ColonneNote(tipo).contains(c.nome, Qt::CaseInsensitive))
            l.extra.append({c.grafia, colonne.Indice(tabella, c.nome)});
    return l;
}

// Lays out one line: the letter, the fixed fields in their order, then the extra fields. Two
// counters run side by side, one over the bound columns and one over the calculated values,
// because the fields use up one or the other at different rates. Callers must be ready for an
// ErroreDato and then drop the movement.
QByteArray RigaGenerica(Righe& righe, const LineaGenerica& l, const QStringList& calcolati)
{
    RigaDelimitata riga(FormatoGenerico());
    riga.Fisso(QString(l.tipo));
    qsizetype indice = 0;
    qsizetype calcolato = 0;
    for (const CampoGenerico& campo : CampiGenerici(l.tipo)) {
        const QString nome = campo.colonne.value(0);
        switch (campo.forma) {
        case Forma::Calcolato: riga.Fisso(calcolati.value(calcolato++)); break;
        case Forma::Numero: {
            // A null number becomes an empty field, which keeps it apart from a stored 0.
            const QVariant v = righe.Valore(l.fissi[indice++]);
            riga.Fisso(v.isValid() ? NumeroInvariante(v) : QString());
            break;
        }
        case Forma::Testo: riga.Testo(righe.Testo(l.fissi[indice++]), nome); break;
        case Forma::Semplice: {
            QString testo;
            // The parts are joined first and written as one code: "01", "02" and "0003" give
            // "01020003". Each part moves the column counter on by one, which keeps the fields
            // after it aligned.
            for (qsizetype k = 0; k < campo.colonne.size(); ++k) testo += righe.Testo(l.fissi[indice++]);
            riga.Codice(testo, nome);
            break;
        }
        }
    }
    for (const auto& [nome, colonna] : l.extra) riga.Testo(righe.Testo(colonna), nome);
    return riga.Chiudi(Chiusura::SeparatoreFinale);
}

// The credit rows of every movement linked to an invoice, summed by year, invoice year and number.
struct Crediti {
    // The sum in the movement's own currency, beside the one in the company's accounts below; the
    // two are kept apart to the end.
    Currency mon;
    Currency importo;
};

// The text under which credits are stored and found again. The bars keep 1 and 23 apart from 12
// and 3. Both sides must pass values of the same type, since the key is compared as text.
QString ChiaveFattura(const QVariant& anno, const QVariant& annoFat, const QVariant& numRifFat)
{
    return anno.toString() + u'|' + annoFat.toString() + u'|' + numRifFat.toString();
}

}  // namespace

bool Generico(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const QString dove = Dove(contesto, finoA);
    Colonne catalogo(db, conn);

    // The first line: the extra columns of the three tables.
    const QList<std::pair<QChar, QString>> tabelle{{u'T', QStringLiteral("MovPnTesFatt")},
                                                   {u'D', QStringLiteral("MovPnDettFatt")},
                                                   {u'I', QStringLiteral("MovPnIvaFatt")}};
    // Starts with a fixed word and adds two fields for each extra column: the kind and the name,
    // such as "T:Nome", and the type. The last two markers are filled in one call, so a percent
    // sign in a column name is not taken for a marker.
    QString prima = QStringLiteral("Fattura");
    for (const auto& [tipo, tabella] : tabelle) {
        for (const CampoTabella& c : catalogo.Campi(tabella)) {
            if (!ColonneNote(tipo).contains(c.nome, Qt::CaseInsensitive))
                prima += QStringLiteral("\t%1:%2\t%3").arg(tipo).arg(c.grafia, UtilComuni::TipoCampo(c.tipo));
        }
    }
    QByteArray primaRiga;
    // A column name that the encoding cannot carry stops the export, while a value of the same
    // kind drops just its movement: the first line belongs to the whole file and cannot be
    // skipped.
    if (Codifica1252::Accoda(prima, primaRiga)) throw ErroreRuntime(0, QStringLiteral("Nome di colonna non ammesso"));
    primaRiga += "\r\n";

    // Filled by a single grouped query over the movements linked to an invoice, with no test on
    // the date or the transfer mark: credits already sent still reduce what is left to pay.
    QHash<QString, Crediti> crediti;
    {
        // The inner block ends the life of this query before the three long ones are opened.
        Colonne c(db, conn);
        c.Una(QStringLiteral("MovPnTesFatt"), QStringLiteral("Anno"))
            .Una(QStringLiteral("MovPnTesFatt"), QStringLiteral("AnnoFat"))
            .Una(QStringLiteral("MovPnTesFatt"), QStringLiteral("NumRifFat"));
        QSqlQuery q(db.Database(conn));
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("Select ") + c.Testo()
                    + QStringLiteral(", Sum(MovPnDettFatt.ImportoMon), Sum(MovPnDettFatt.Importo) From MovPnTesFatt"
                                     " Inner Join MovPnDettFatt On MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                                     " And MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                                     " Where MovPnTesFatt.NumRifFat <> 0 And MovPnDettFatt.DareAvere = 'A'"
                                     " Group By MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat")))
            throw ErroreRuntime(0, q.lastError().text());
        // Three group columns were selected before the sums, so these stand at positions 3 and 4.
        // The group values are given their column types by hand because the lookup builds its key
        // from typed values; a year read as another type could give another text and miss.
        LetturaSemplice somme(q);
        while (somme.Avanza()) {
            crediti.insert(ChiaveFattura(Tipizza(somme.Valore(0), TipoIntero), Tipizza(somme.Valore(1), TipoIntero),
                                         Tipizza(somme.Valore(2), TipoLungo)),
                           {Currency::fromVariant(somme.Valore(3)), Currency::fromVariant(somme.Valore(4))});
        }
    }

    // The headers with the payment kind of their payment, the rows with a few
    // columns of their accounts, the VAT rows: three ordered queries walked together.
    Colonne ct(db, conn);
    // The payment kind comes through the left join and is null for a movement with no payment or
    // an unknown one; it is used to collect codes and is not a field of the T line.
    ct.Tutte(QStringLiteral("MovPnTesFatt")).Una(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo()
                      + QStringLiteral(" From MovPnTesFatt Left Join Pagamenti On MovPnTesFatt.Pagamento = "
                                       "Pagamenti.Pagamento")
                      + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    Colonne cd(db, conn);
    // The account columns come from a left join, so that a row with an unknown account is still
    // read and can drop its movement. The payment kind here belongs to the account's own payment,
    // not to the one in the header.
    cd.Tutte(QStringLiteral("MovPnDettFatt"));
    for (const char* c : {"Gruppo", "Tipo", "CDC", "Moneta", "Banca", "Pagamento"})
        cd.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    cd.Una(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    // The join to the header lets the detail queries use the same selection as the header query;
    // the marker stands for the detail table's name.
    const QString unione =
        QStringLiteral(" Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno And MovPnTesFatt.NumReg = %1.NumReg");
    // Year and number come first in the order, as in the header query: the walk below depends on
    // it. Within a movement RigLiv counts before RigReg, and the row that comes first gives the
    // amount from which the net is worked out.
    Righe righe(contesto,
                QStringLiteral("Select ") + cd.Testo() + QStringLiteral(" From MovPnDettFatt")
                    + unione.arg(QStringLiteral("MovPnDettFatt"))
                    + QStringLiteral(" Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                     " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                     " And MovPnDettFatt.ContoPartita = PianoConti.Conto"
                                     " Left Join Pagamenti On Pagamenti.Pagamento = PianoConti.Pagamento")
                    + dove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                     " MovPnDettFatt.RigReg"),
                cd);
    Colonne ci(db, conn);
    ci.Tutte(QStringLiteral("MovPnIvaFatt"));
    Righe iva(contesto,
              QStringLiteral("Select ") + ci.Testo() + QStringLiteral(" From MovPnIvaFatt")
                  + unione.arg(QStringLiteral("MovPnIvaFatt")) + dove
                  + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"),
              ci);
    // The fixed and extra columns come from the catalogue, the positions from each query's own
    // column list, because the queries also carry columns of joined tables.
    const LineaGenerica lt =
        Collega(u'T', QStringLiteral("MovPnTesFatt"), ct, catalogo.Campi(QStringLiteral("MovPnTesFatt")));
    const LineaGenerica ld =
        Collega(u'D', QStringLiteral("MovPnDettFatt"), cd, catalogo.Campi(QStringLiteral("MovPnDettFatt")));
    const LineaGenerica li =
        Collega(u'I', QStringLiteral("MovPnIvaFatt"), ci, catalogo.Campi(QStringLiteral("MovPnIvaFatt")));
    const auto t = [&](const char* c) { return ct.Indice(QStringLiteral("MovPnTesFatt"), QLatin1String(c)); };
    const auto d = [&](const char* c) { return cd.Indice(QStringLiteral("MovPnDettFatt"), QLatin1String(c)); };
    const auto p = [&](const char* c) { return cd.Indice(QStringLiteral("PianoConti"), QLatin1String(c)); };
    const int tAnno = t("Anno"), tNumReg = t("NumReg"), tNumRifFat = t("NumRifFat"), tAnnoFat = t("AnnoFat"),
              tCausale = t("Causale"), tMoneta = t("Moneta"), tCdc = t("CentroDiCosto"), tBanca = t("Banca"),
              tPagamento = t("Pagamento"), tPagTipo = ct.Indice(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    const int dAnno = d("Anno"), dNumReg = d("NumReg"), dGruppo = d("GruppoPartita"), dMastro = d("MastroPartita"),
              dConto = d("ContoPartita"), dCdc = d("CentroDiCosto"), dIva = d("Iva"), dDareAvere = d("DareAvere"),
              dImportoMon = d("ImportoMon"), dImporto = d("Importo"), pGruppo = p("Gruppo"), pTipo = p("Tipo"),
              pCdc = p("CDC"), pMoneta = p("Moneta"), pBanca = p("Banca"), pPagamento = p("Pagamento"),
              dPagTipo = cd.Indice(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    const int iAnno = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("Anno")),
              iNumReg = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("NumReg")),
              iIva = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("Iva"));

    // The codes used by the movements written so far, one list for each master table.
    std::array<Codici, NumeroTabelle> usati;
    std::optional<FileSemplice> uscita;
    // The two detail queries stand one row ahead: the flag says that a row is waiting and not yet
    // used.
    bool rigaPronta = righe.Avanza();
    bool ivaPronta = iva.Avanza();
    // Keys are compared as pairs of numbers, the year first: 2024/9 comes before 2024/12, as in
    // the queries' order, where a comparison of texts would put 12 first.
    const auto chiaveDi = [](Righe& r, int anno, int numReg) {
        return std::pair<qlonglong, qlonglong>{r.Valore(anno).toLongLong(), r.Valore(numReg).toLongLong()};
    };
    while (testate.Avanza()) {
        const std::pair<qlonglong, qlonglong> chiave{testate.Valore(tAnno).toLongLong(),
                                                     testate.Valore(tNumReg).toLongLong()};
        bool scartato = false;
        QByteArray blocco;
        // Codes are held aside for the movement at hand and passed on once it is written, so a
        // dropped movement adds no master rows.
        std::array<QList<QStringList>, NumeroTabelle> codici;
        const auto aggiungi = [&](TabellaGenerica tabella, QStringList chiaveCodice) {
            codici[tabella].append(std::move(chiaveCodice));
        };
        bool nessunaRiga = true;
        Currency primaMon, primoImporto, creditiMon, creditiImporto;
        // Uses up the rows up to this header's key and leaves the next one waiting. With the
        // header at 7 and rows at 5, 7, 7 and 9, the row of 5 is skipped, the two of 7 are written
        // and the 9 stays for a later header. After a refusal the remaining rows are still passed
        // over, without being laid out.
        for (; rigaPronta && chiaveDi(righe, dAnno, dNumReg) <= chiave; rigaPronta = righe.Avanza()) {
            if (chiaveDi(righe, dAnno, dNumReg) < chiave || scartato) continue;
            try {
                // The group is read from the joined account table, so it is null when the account
                // does not exist, even though the row itself names one.
                if (!righe.Valore(pGruppo).isValid())
                    throw ErroreDato(QStringLiteral("conto %1 %2 %3 inesistente")
                                         .arg(righe.Testo(dGruppo), righe.Testo(dMastro), righe.Testo(dConto)));
                blocco += RigaGenerica(righe, ld, {});
                aggiungi(PianoConti, {righe.Testo(dGruppo), righe.Testo(dMastro), righe.Testo(dConto)});
                aggiungi(CentriDiCosto, {righe.Testo(dCdc)});
                aggiungi(CentriDiCosto, {righe.Testo(pCdc)});
                aggiungi(TabIva, {righe.Testo(dIva)});
                // The currency, bank and payment of an account are collected from the movement's
                // first row and from accounts of kind 1; for the other rows these codes do not
                // enter the second file.
                if (nessunaRiga || righe.Testo(pTipo) == QLatin1String("1")) {
                    aggiungi(Monete, {righe.Testo(pMoneta)});
                    aggiungi(Banche, {righe.Testo(pBanca)});
                    aggiungi(Pagamenti, {righe.Testo(pPagamento)});
                    aggiungi(PagTipi, {righe.Testo(dPagTipo)});
                }
                // Credits of this movement itself, taken back out of the invoice's sum further on.
                if (Uguale(righe.Testo(dDareAvere), "A")) {
                    creditiMon += Currency::fromVariant(righe.Valore(dImportoMon));
                    creditiImporto += Currency::fromVariant(righe.Valore(dImporto));
                }
                // Must stay before the flag is cleared: the first row's amounts are the starting
                // point of the net.
                if (nessunaRiga) {
                    primaMon = Currency::fromVariant(righe.Valore(dImportoMon));
                    primoImporto = Currency::fromVariant(righe.Valore(dImporto));
                }
                nessunaRiga = false;
            } catch (const ErroreDato&) {
                scartato = true;
            }
        }
        for (; ivaPronta && chiaveDi(iva, iAnno, iNumReg) <= chiave; ivaPronta = iva.Avanza()) {
            if (chiaveDi(iva, iAnno, iNumReg) < chiave || scartato) continue;
            try {
                blocco += RigaGenerica(iva, li, {});
                aggiungi(TabIva, {iva.Testo(iIva)});
            } catch (const ErroreDato&) {
                scartato = true;
            }
        }
        // Tested after both walks, when the rows of the dropped movement have been passed over in
        // both queries.
        if (scartato) continue;
        Currency netto, nettoMon;
        const QVariant numRifFat = testate.Valore(tNumRifFat);
        // A movement without rows or without a linked invoice keeps both net amounts as they
        // start.
        if (!nessunaRiga && numRifFat.toLongLong() != 0) {
            const Crediti tutti =
                crediti.value(ChiaveFattura(testate.Valore(tAnno), testate.Valore(tAnnoFat), numRifFat));
            // The first row's amount less the credits that other movements hold on the same
            // invoice. With a first row of 122, own credits of 122 and 172 for the whole invoice,
            // the others hold 50 and the net is 72. Without taking the own credits back out, the
            // movement would count against itself.
            nettoMon = primaMon - (tutti.mon - creditiMon);
            netto = primoImporto - (tutti.importo - creditiImporto);
        }
        QByteArray testa;
        try {
            // Accounting currency first, then the movement's own: the order of the two calculated
            // fields in the T line.
            testa = RigaGenerica(testate, lt, {NumeroInvariante(netto), NumeroInvariante(nettoMon)});
        } catch (const ErroreDato&) {
            continue;
        }
        // Position 2 is just after the letter T and its separator, so "T", then the year, becomes
        // "T", "P", "E", then the year. The inserted text brings its own tabs.
        testa.insert(2, "P\tE\t");
        // The header's codes are added after those of the rows. The order matters: it decides the
        // order first met and with it the batches of the second file.
        aggiungi(Causali, {testate.Testo(tCausale)});
        aggiungi(Monete, {testate.Testo(tMoneta)});
        aggiungi(CentriDiCosto, {testate.Testo(tCdc)});
        aggiungi(Banche, {testate.Testo(tBanca)});
        aggiungi(Pagamenti, {testate.Testo(tPagamento)});
        aggiungi(PagTipi, {testate.Testo(tPagTipo)});
        // Moves the held codes into the common lists, now that nothing can refuse the movement.
        for (int tabella = 0; tabella < NumeroTabelle; ++tabella)
            for (const QStringList& c : codici[size_t(tabella)]) usati[size_t(tabella)].Aggiungi(c);
        // The first line goes in together with the first movement, so a file that exists has both.
        if (!uscita) {
            uscita.emplace(file);
            uscita->Scrivi(primaRiga);
        }
        uscita->Scrivi(testa + blocco);
    }
    // Returns before the second file is created.
    if (!uscita) return false;
    uscita->Chiudi();

    // The master tables: the rows of the codes used, batch by batch, each
    // batch in key order, each table after the line that describes it.
    FileSemplice anagrafiche(NomeFileTab(file));
    // Rows are sorted within a batch and not across the table. With 100 causes, the first 80 met
    // come sorted, then the other 20 sorted among themselves; changing the batch size would change
    // the file.
    for (int tabella = 0; tabella < NumeroTabelle; ++tabella) {
        const Anagrafica& a = Anagrafiche()[size_t(tabella)];
        const QString nome = QLatin1String(a.nome);
        Colonne colonne(db, conn);
        colonne.Tutte(nome);
        // The descriptive line is written with the first row found, so a table whose codes have no
        // rows leaves nothing in the file. The flag lives outside the batch loop, which gives one
        // description for the whole table.
        bool descritta = false;
        for (const QList<QStringList>& lotto : usati[size_t(tabella)].Lotti()) {
            QVariantList valori;
            const QString condizione = Condizione(contesto, a.chiave, lotto, valori);
            Righe r(contesto,
                    QStringLiteral("Select ") + colonne.Testo() + QStringLiteral(" From ") + nome
                        + QStringLiteral(" Where ") + condizione + QStringLiteral(" Order By ")
                        + a.chiave.join(QStringLiteral(", ")),
                    colonne, valori);
            QByteArray blocco;
            while (r.Avanza()) {
                if (!descritta) {
                    RigaDelimitata descrizione(FormatoGenerico());
                    // The description holds the table's name, the number of columns and then a
                    // name and a type for each, in the order in which the rows below give their
                    // values.
                    descrizione.Fisso(QStringLiteral("Tabella:"))
                        .Fisso(nome)
                        .Fisso(QString::number(colonne.Elenco().size()));
                    for (const Colonna& c : colonne.Elenco())
                        descrizione.Testo(c.grafia, c.nome).Fisso(UtilComuni::TipoCampo(c.tipo));
                    blocco += descrizione.Chiudi(Chiusura::SeparatoreFinale);
                    descritta = true;
                }
                RigaDelimitata riga(FormatoGenerico());
                for (qsizetype i = 0; i < colonne.Elenco().size(); ++i) {
                    const Colonna& c = colonne.Elenco()[i];
                    const QVariant v = r.Valore(int(i));
                    // Null becomes an empty field and dates are written day first; other types
                    // take their plain form. Here the text of the field is built by type, unlike
                    // in the movement lines, which take the column's text as it is.
                    riga.Testo(!v.isValid()         ? QString()
                               : c.tipo == TipoData ? FormatoValori::Data(v, QStringLiteral("dd/MM/yyyy"))
                                                    : Semplice(v),
                               c.nome);
                }
                blocco += riga.Chiudi(Chiusura::SeparatoreFinale);
            }
            anagrafiche.Scrivi(blocco);
        }
    }
    anagrafiche.Chiudi();
    return true;
}

// ---------------------------------------------------------------------------
// TeamSystem

bool TeamSystem(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    // Four queries are walked in step by the sales movement's key: headers, detail rows, VAT rows
    // and the collections of the same document. What belongs to one key is gathered in a
    // MovimentoTeamSystem, and RigaTeamSystem turns it into bytes. Returns whether at least one
    // movement was written.
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    // The join goes into each of the four queries, because the selection tests the kind of the
    // movement's cause; a movement whose cause does not exist is therefore not selected.
    const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    const QString dove = Dove(contesto, finoA) + QStringLiteral(" And Causali.TipoCausale = 'V'");
    const QString ditta =
        LeggiParametro(contesto.menu, QStringLiteral("Fatture"), QStringLiteral("ScarTSDitta"), QStringLiteral("0"))
            .toString();
    // The series used for document prefixes without one of their own.
    const QString seriePredefinita =
        LeggiParametro(contesto.menu, QStringLiteral("Fatture"), QStringLiteral("ScarTSSerie"), QStringLiteral("00"))
            .toString();
    // Stays at 2 when the company's currency is not found, has no number of decimals, or cannot be
    // read.
    int decimali = 2;
    {
        QSqlQuery q(db.Database(conn));
        q.prepare(QStringLiteral("Select NumDec From Monete Where Moneta = ?"));
        q.addBindValue(contesto.menu->LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString());
        if (q.exec() && q.next() && !q.value(0).isNull()) decimali = q.value(0).toInt();
    }
    // Remembers the series for each document prefix, so the setting is looked up once for a prefix
    // and not once for a movement.
    QHash<QString, QString> seriePerPrefisso;

    Colonne ct(db, conn);
    ct.Tutte(QStringLiteral("MovPnTesFatt")).Tutte(QStringLiteral("Causali"));
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo() + QStringLiteral(" From MovPnTesFatt") + causali + dove
                      + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    Colonne cr(db, conn);
    for (const char* c : {"Anno", "NumReg", "GruppoPartita", "MastroPartita", "ContoPartita", "Importo", "Forzatura"})
        cr.Una(QStringLiteral("MovPnDettFatt"), QLatin1String(c));
    for (const char* c : {"Gruppo", "Mastro", "Conto", "CodTrascodifica", "StatoGiurid", "RagSoc", "RagSoc2",
                          "Descrizione", "Indirizzo", "CAP", "Localita", "Pr", "CodFisc", "PartIva", "Telefono"})
        cr.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    const QString unione =
        QStringLiteral(" Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno And MovPnTesFatt.NumReg = %1.NumReg");
    // The account is joined on the left so that a row with an unknown account shows up and drops
    // its movement, where an inner join would silently leave the row out.
    Righe righe(contesto,
                QStringLiteral("Select ") + cr.Testo() + QStringLiteral(" From MovPnDettFatt")
                    + unione.arg(QStringLiteral("MovPnDettFatt")) + causali
                    + QStringLiteral(" Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                     " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                     " And MovPnDettFatt.ContoPartita = PianoConti.Conto")
                    + dove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                     " MovPnDettFatt.RigReg"),
                cr);
    Colonne ci(db, conn);
    // The loop below reads these columns by number: 0 and 1 are the key, 2 the taxable amount, 3
    // the tax, 4 the code. A column added here belongs at the end.
    for (const char* c : {"Anno", "NumReg", "Imponibile", "Imposta", "Iva"})
        ci.Una(QStringLiteral("MovPnIvaFatt"), QLatin1String(c));
    Righe iva(contesto,
              QStringLiteral("Select ") + ci.Testo() + QStringLiteral(" From MovPnIvaFatt")
                  + unione.arg(QStringLiteral("MovPnIvaFatt")) + causali + dove
                  + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"),
              ci);
    // The rows of the collections of each sales movement's document, debit rows first.
    Colonne cp(db, conn);
    // Read by number too: 0 and 1 are the key, 2 the debit or credit sign, 3 the amount, 4 to 7
    // the account's translation code and its three parts.
    cp.Una(QStringLiteral("MovPnTesFatt"), QStringLiteral("Anno"))
        .Una(QStringLiteral("MovPnTesFatt"), QStringLiteral("NumReg"))
        .Una(QStringLiteral("MovPnDettFatt"), QStringLiteral("DareAvere"))
        .Una(QStringLiteral("MovPnDettFatt"), QStringLiteral("Importo"));
    for (const char* c : {"CodTrascodifica", "Gruppo", "Mastro", "Conto"})
        cp.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    // Finds the collections by the document's number, date and prefix, with a null prefix equal to
    // an empty one. The key selected and the order are those of the sale, not of the collection,
    // which is what lets this query be walked beside the others. The selection tests the sale
    // alone, so a collection already transferred is still included.
    Righe incassi(
        contesto,
        QStringLiteral("Select ") + cp.Testo() + QStringLiteral(" From MovPnTesFatt") + causali
            + QStringLiteral(" Inner Join MovPnTesFatt Incasso On Incasso.NumDoc = MovPnTesFatt.NumDoc"
                             " And Incasso.DataDoc = MovPnTesFatt.DataDoc"
                             " And (Incasso.PreDoc = MovPnTesFatt.PreDoc"
                             " Or (Coalesce(Incasso.PreDoc, '') = '' And Coalesce(MovPnTesFatt.PreDoc, '') = ''))"
                             " Inner Join Causali CausaliIncasso On Incasso.Causale = CausaliIncasso.Causale"
                             " Inner Join MovPnDettFatt On MovPnDettFatt.Anno = Incasso.Anno"
                             " And MovPnDettFatt.NumReg = Incasso.NumReg"
                             " Inner Join PianoConti On MovPnDettFatt.ContoPartita = PianoConti.Conto"
                             " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                             " And MovPnDettFatt.GruppoPartita = PianoConti.Gruppo")
            + dove
            + QStringLiteral(" And CausaliIncasso.TipoCausale = 'G' Order By MovPnTesFatt.Anno,"
                             " MovPnTesFatt.NumReg, MovPnDettFatt.DareAvere Desc, MovPnDettFatt.Anno,"
                             " MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"),
        cp);

    const auto t = [&](const char* c) { return ct.Indice(QStringLiteral("MovPnTesFatt"), QLatin1String(c)); };
    const auto r = [&](const char* tabella, const char* c) {
        return cr.Indice(QLatin1String(tabella), QLatin1String(c));
    };
    // The cause's code and description are taken from the joined table, the rest from the
    // movement.
    const int tAnno = t("Anno"), tNumReg = t("NumReg"), tDataReg = t("DataReg"), tDataDoc = t("DataDoc"),
              tNumDoc = t("NumDoc"), tPreDoc = t("PreDoc"),
              tCausale = ct.Indice(QStringLiteral("Causali"), QStringLiteral("Causale")),
              tDescrizione = ct.Indice(QStringLiteral("Causali"), QStringLiteral("Descrizione"));
    const int rAnno = r("MovPnDettFatt", "Anno"), rNumReg = r("MovPnDettFatt", "NumReg"),
              rImporto = r("MovPnDettFatt", "Importo"), rForzatura = r("MovPnDettFatt", "Forzatura"),
              rGruppo = r("PianoConti", "Gruppo"), rMastro = r("PianoConti", "Mastro"),
              rConto = r("PianoConti", "Conto"), rCodice = r("PianoConti", "CodTrascodifica");
    const int numeroTestate = int(ct.Elenco().size());

    std::optional<FileSemplice> uscita;
    bool rigaPronta = righe.Avanza();
    bool ivaPronta = iva.Avanza();
    bool incassoPronto = incassi.Avanza();
    const auto di = [](Righe& q, int anno, int numReg) {
        return std::pair<qlonglong, qlonglong>{q.Valore(anno).toLongLong(), q.Valore(numReg).toLongLong()};
    };
    // The code an account is sent under: its translation code, else group, ledger and account.
    const auto codiceConto = [](Righe& q, int codice, int gruppo, int mastro, int conto, QString& testo,
                                bool& trascodifica) {
        // Besides the code it returns whether it is a translation code, since the line builder
        // receives both. A code of blanks counts as none: with "01", "02" and "0003" the result is
        // then "01020003".
        testo = q.Testo(codice);
        trascodifica = !testo.trimmed().isEmpty();
        if (!trascodifica) testo = q.Testo(gruppo) + q.Testo(mastro) + q.Testo(conto);
    };
    while (testate.Avanza()) {
        for (int i = 0; i < numeroTestate; ++i) testate.Valore(i);
        const std::pair<qlonglong, qlonglong> chiave{testate.Valore(tAnno).toLongLong(),
                                                     testate.Valore(tNumReg).toLongLong()};
        MovimentoTeamSystem m;
        bool scartato = false;
        bool prima = true;
        // The same walk as in the generic export: rows of earlier keys are skipped, the first row
        // of a later key is left waiting.
        for (; rigaPronta && di(righe, rAnno, rNumReg) <= chiave; rigaPronta = righe.Avanza()) {
            if (di(righe, rAnno, rNumReg) < chiave) continue;
            // Only marks the movement; the row is still read on, with empty texts for the
            // account's columns, and the result is thrown away further down.
            if (!righe.Valore(rGruppo).isValid()) scartato = true;
            if (prima) {
                // The first row, by RigLiv and then RigReg, stands for the customer: it gives the
                // personal data and, with its amount, the total of the document. It is not added
                // to the list of accounts.
                m.codTrascodifica = righe.Testo(rCodice);
                m.statoGiurid = righe.Testo(r("PianoConti", "StatoGiurid"));
                m.ragSoc = righe.Testo(r("PianoConti", "RagSoc"));
                m.ragSoc2 = righe.Testo(r("PianoConti", "RagSoc2"));
                m.descrizione = righe.Testo(r("PianoConti", "Descrizione"));
                m.indirizzo = righe.Testo(r("PianoConti", "Indirizzo"));
                m.cap = righe.Testo(r("PianoConti", "CAP"));
                m.localita = righe.Testo(r("PianoConti", "Localita"));
                m.pr = righe.Testo(r("PianoConti", "Pr"));
                m.codFisc = righe.Testo(r("PianoConti", "CodFisc"));
                m.partIva = righe.Testo(r("PianoConti", "PartIva"));
                m.telefono = righe.Testo(r("PianoConti", "Telefono"));
                m.totale = Currency::fromVariant(righe.Valore(rImporto));
                prima = false;
            } else if (!Uguale(righe.Testo(rForzatura), "I")) {
                // The rows after the first, except those marked "I" in Forzatura, which are left
                // out of the accounts.
                MovimentoTeamSystem::Conto c;
                codiceConto(righe, rCodice, rGruppo, rMastro, rConto, c.codice, c.trascodifica);
                c.importo = Currency::fromVariant(righe.Valore(rImporto));
                m.conti.append(c);
            }
        }
        for (; ivaPronta && di(iva, 0, 1) <= chiave; ivaPronta = iva.Avanza()) {
            if (di(iva, 0, 1) < chiave) continue;
            // Filled by position: taxable amount, tax, VAT code.
            m.iva.append({Currency::fromVariant(iva.Valore(2)), Currency::fromVariant(iva.Valore(3)), iva.Testo(4)});
        }
        m.causale = testate.Testo(tCausale);
        m.descrCausale = testate.Testo(tDescrizione);
        m.dataReg = testate.Valore(tDataReg).toDate();
        m.dataDoc = testate.Valore(tDataDoc).toDate();
        m.numDoc = testate.Testo(tNumDoc);
        const QString preDoc = testate.Testo(tPreDoc);
        if (!seriePerPrefisso.contains(preDoc)) {
            // The setting's name ends with the prefix: for "B" it is "ScarTSSerieB".
            // SerieTeamSystem gets what is found, or an empty text, together with the default
            // series.
            seriePerPrefisso.insert(preDoc,
                                    SerieTeamSystem(LeggiParametro(contesto.menu, QStringLiteral("Fatture"),
                                                                   QStringLiteral("ScarTSSerie") + preDoc, QString())
                                                        .toString(),
                                                    seriePredefinita));
        }
        m.serie = seriePerPrefisso.value(preDoc);
        // Skips the collections of sales that are not in the header walk and stops at the first
        // one of a later sale.
        for (; incassoPronto && di(incassi, 0, 1) <= chiave; incassoPronto = incassi.Avanza()) {
            if (di(incassi, 0, 1) < chiave) continue;
            MovimentoTeamSystem::Pagamento pagamento;
            // The numbers are the places of the translation code, group, ledger and account in the
            // collection query.
            codiceConto(incassi, 4, 5, 6, 7, pagamento.codice, pagamento.trascodifica);
            pagamento.dareAvere = incassi.Testo(2);
            pagamento.importo = Currency::fromVariant(incassi.Valore(3));
            m.pagamenti.append(pagamento);
        }
        // The three detail walks are done by now, so leaving here costs the next movement nothing.
        if (scartato) continue;
        QByteArray linea;
        try {
            // Gives the bytes of the whole movement in one call, so a refusal leaves nothing half
            // written.
            linea = RigaTeamSystem(ditta, m, decimali);
        } catch (const ErroreDato&) {
            continue;
        }
        if (!uscita) uscita.emplace(file);
        uscita->Scrivi(linea);
    }
    if (uscita) uscita->Chiudi();
    return uscita.has_value();
}

// ---------------------------------------------------------------------------
// Pragma

namespace {

// A text cut to `lunghezza` characters, trailing blanks removed.
QString Taglia(const QString& testo, int lunghezza)
{
    // Cuts first and strips afterwards: "AB  CD" cut to 4 gives "AB  " and then "AB". The other
    // way round, blanks could be left at the end.
    QString t = testo.left(lunghezza);
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

// A text cut or blank-filled to exactly `larghezza` characters.
QString Riempi(const QString& testo, int larghezza)
{
    // The cut is needed because leftJustified alone leaves a longer text as it is: to 5, "ABC"
    // becomes "ABC  " and "ABCDEF" becomes "ABCDE".
    return testo.left(larghezza).leftJustified(larghezza, u' ');
}

// An amount with two decimals and the decimal comma; empty for 0.
QString ImportoPragma(Currency importo)
{
    // 12.5 gives "12,50". An amount of 0 gives an empty field and not "0,00".
    return importo.isZero() ? QString() : FormatoValori::DecimaliFissi(importo, 2, QStringLiteral(","));
}

QString DataPragma(const QVariant& data)
{
    return FormatoValori::Data(data, QStringLiteral("yyyyMMdd"));
}

// The customer code: the translation code without trailing blanks, else
// ledger and account zero-filled to 6; longer than 6, refused.
QString CodiceCliente(const QString& codTrascodifica, const QString& mastro, const QString& conto)
{
    // The length is checked before the filling: ledger "1" and account "23" give "123" and then
    // "000123", while a joined code of 7 characters is refused. A translation code is stripped of
    // trailing blanks but not filled, so "AB " stays "AB". The refusal drops the movement, or the
    // customer when the customers' file is being written.
    const bool tradotto = !codTrascodifica.trimmed().isEmpty();
    QString codice = tradotto ? codTrascodifica : mastro + conto;
    while (codice.endsWith(u' ')) codice.chop(1);
    if (codice.size() > 6) throw ErroreDato(QStringLiteral("codice cliente troppo lungo: ") + codice);
    return tradotto ? codice : codice.rightJustified(6, u'0');
}

QString CodiceIva(const QString& tradotto)
{
    QString codice = tradotto;
    while (codice.endsWith(u' ')) codice.chop(1);
    // Refused and not cut, since a shortened code could be taken for another one.
    if (codice.size() > 3) throw ErroreDato(QStringLiteral("codice IVA troppo lungo: ") + codice);
    return codice;
}

}  // namespace

// Writes one line for each detail row, with the movement's fields repeated in front, and then a
// second file with the customers of the sales written. Sales and other movements share the layout
// but differ in which rows carry the customer and the VAT. Returns false, with no file opened,
// when no movement gets through.
bool Pragma(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const QString dove = Dove(contesto, finoA);
    const Traduzioni traduzioni(contesto);
    // The account under which customers' rows are sent; it takes the place of the single
    // customer's account, which goes into a field of its own.
    const QString contoClienti =
        LeggiParametro(contesto.menu, QStringLiteral("Fatture"), QStringLiteral("PragmaContoCli"), QString())
            .toString();

    Colonne ct(db, conn);
    // The columns are read through the enum further down, so names and enumerators must keep the
    // same order; TipoReg, from the joined table, comes last in both.
    for (const char* c :
         {"Anno", "NumReg", "PeriodoIva", "AnnoIva", "DataReg", "DataDoc", "NumDoc", "Causale", "DescrAgg", "PreDoc"})
        ct.Una(QStringLiteral("MovPnTesFatt"), QLatin1String(c));
    ct.Una(QStringLiteral("Causali"), QStringLiteral("TipoReg"));
    // The left join keeps a movement whose cause is not found; its register kind is null and it is
    // treated as not a sale.
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo()
                      + QStringLiteral(" From MovPnTesFatt Left Join Causali On MovPnTesFatt.Causale = "
                                       "Causali.Causale")
                      + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    Colonne cr(db, conn);
    // As for the headers, this list and the next one must match the second enum. RPcGruppo is the
    // group read from the account table, which is null when the account does not exist, while
    // RGruppo is the one written in the row.
    for (const char* c : {"Anno", "NumReg", "GruppoPartita", "MastroPartita", "ContoPartita", "DareAvere", "Importo",
                          "Iva", "Imposta", "Forzatura", "DescrAgg", "DataCompDa", "DataCompA"})
        cr.Una(QStringLiteral("MovPnDettFatt"), QLatin1String(c));
    for (const char* c : {"Gruppo", "Tipo", "CodTrascodifica"}) cr.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    Righe righe(contesto,
                QStringLiteral("Select ") + cr.Testo()
                    + QStringLiteral(" From MovPnDettFatt Inner Join MovPnTesFatt On MovPnTesFatt.Anno = "
                                     "MovPnDettFatt.Anno And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
                                     " Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                     " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                     " And MovPnDettFatt.ContoPartita = PianoConti.Conto")
                    + dove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                     " MovPnDettFatt.RigReg"),
                cr);
    enum { TAnno, TNumReg, TPeriodoIva, TAnnoIva, TDataReg, TDataDoc, TNumDoc, TCausale, TDescrAgg, TPreDoc, TTipoReg };
    enum {
        RAnno,
        RNumReg,
        RGruppo,
        RMastro,
        RConto,
        RDareAvere,
        RImporto,
        RIva,
        RImposta,
        RForzatura,
        RDescrAgg,
        RDataCompDa,
        RDataCompA,
        RPcGruppo,
        RPcTipo,
        RCodice
    };

    // The accounts of the customers whose sales were written, for the second file.
    Codici clienti;
    std::optional<FileSemplice> uscita;
    bool rigaPronta = righe.Avanza();
    const auto di = [](Righe& q) {
        return std::pair<qlonglong, qlonglong>{q.Valore(RAnno).toLongLong(), q.Valore(RNumReg).toLongLong()};
    };
    const FormatoDelimitato tabulato{};
    while (testate.Avanza()) {
        const std::pair<qlonglong, qlonglong> chiave{testate.Valore(TAnno).toLongLong(),
                                                     testate.Valore(TNumReg).toLongLong()};
        // A sale is a movement whose cause has register kind "V"; the choice changes the meaning
        // of the first row in what follows.
        const bool vendita = Uguale(testate.Testo(TTipoReg), "V");
        QByteArray linee;
        bool scartato = false;
        QStringList cliente;
        // The movement's fields already encoded. They are laid out with the first row and put in
        // front of each line of the movement.
        std::optional<QByteArray> campiTestata;
        bool prima = true;
        for (; rigaPronta && di(righe) <= chiave; rigaPronta = righe.Avanza()) {
            if (di(righe) < chiave) continue;
            // Taken before the checks, so that "first" means first in the query's order and does
            // not pass to the second row when the first one fails.
            const bool primaRiga = prima;
            prima = false;
            if (scartato) continue;
            try {
                if (!righe.Valore(RPcGruppo).isValid()) throw ErroreDato(QStringLiteral("conto inesistente"));
                // The customer of a sale is the account of its first row. Other movements leave it
                // empty and add no one to the customers' file.
                if (primaRiga && vendita) cliente = {righe.Testo(RGruppo), righe.Testo(RMastro), righe.Testo(RConto)};
                if (!campiTestata) {
                    QString periodo;
                    const int periodoIva = testate.Valore(TPeriodoIva).toInt();
                    const int annoIva = testate.Valore(TAnnoIva).toInt();
                    // The period is written as the first day of its month: year 2024 and period 3
                    // give "20240301". With either of them at 0 the field stays empty.
                    if (periodoIva != 0 && annoIva != 0) periodo = DataPragma(QDate(annoIva, periodoIva, 1));
                    RigaDelimitata riga(tabulato);
                    riga.Fisso(DataPragma(testate.Valore(TDataReg)))
                        .Fisso(QString())
                        .Fisso(periodo)
                        .Fisso(DataPragma(testate.Valore(TDataDoc)))
                        .Codice(Taglia(testate.Testo(TNumDoc), 6), QStringLiteral("NumDoc"))
                        .Codice(Taglia(traduzioni.Tradotto(QStringLiteral("Causali"), testate.Testo(TCausale)), 4),
                                QStringLiteral("Causale"))
                        .Testo(Taglia(testate.Testo(TDescrAgg), 40), QStringLiteral("DescrAgg"))
                        .Fisso(QString())
                        .Codice(Taglia(traduzioni.Tradotto(QStringLiteral("§Prefissi"), testate.Testo(TPreDoc)), 2),
                                QStringLiteral("PreDoc"));
                    campiTestata = riga.Chiudi(Chiusura::SenzaSeparatore);
                    // Takes off the two bytes of the line end that Chiudi adds, since these fields
                    // go in the middle of a line.
                    campiTestata->chop(2);
                }
                // In a sale the first row alone is the customer's. In other movements it is the
                // rows on accounts of kind 3, of which there may be several.
                const bool diCliente = (Uguale(righe.Testo(RPcTipo), "3") && !vendita) || (vendita && primaRiga);
                const QString forzatura = righe.Testo(RForzatura);
                // The VAT fields are filled on the rows of a sale after the first, unless
                // Forzatura is "I". A sale with rows for customer, goods and tax, the last marked
                // "I", fills them on the goods row alone.
                const bool senzaIva = Uguale(forzatura, "I") || !vendita || primaRiga;
                const QString mastro = righe.Testo(RMastro);
                const QString conto = righe.Testo(RConto);
                const QString codice = righe.Testo(RCodice);
                const qlonglong numReg = righe.Valore(RNumReg).toLongLong();
                // The line is put together from three pieces: the registration number, the
                // movement's fields and the row's fields, with tabs added by hand between them. A
                // number of 0 leaves its field empty but keeps the tab, so the fields after it do
                // not shift.
                QByteArray linea = numReg == 0 ? QByteArray() : QByteArray::number(numReg);
                linea += '\t';
                linea += *campiTestata;
                linea += '\t';
                RigaDelimitata riga(tabulato);
                // The account is the common customers' account for a customer's row, else the
                // translation code, else the three parts joined, cut to 12 characters. The VAT
                // code goes through CodiceIva, which may refuse it, only where the VAT fields are
                // filled. The "0" further on also goes on the first row of a sale, although its
                // VAT fields are empty.
                riga.Fisso(QString())
                    .Codice(Taglia(diCliente                     ? contoClienti
                                   : !codice.trimmed().isEmpty() ? codice
                                                                 : righe.Testo(RGruppo) + mastro + conto,
                                   12),
                            QStringLiteral("conto"))
                    .Fisso(QString())
                    .Codice(diCliente ? CodiceCliente(codice, mastro, conto) : QString(),
                            QStringLiteral("codice cliente"))
                    .Testo(Taglia(righe.Testo(RDescrAgg), 12), QStringLiteral("DescrAgg"))
                    .Fisso(
                        ImportoPragma(FormatoValori::ImportoDareAvere(righe.Valore(RImporto), righe.Testo(RDareAvere))))
                    .Fisso(senzaIva ? QString() : ImportoPragma(Currency::fromVariant(righe.Valore(RImporto))))
                    .Codice(senzaIva ? QString()
                                     : CodiceIva(traduzioni.Tradotto(QStringLiteral("TabIva"), righe.Testo(RIva))),
                            QStringLiteral("Iva"))
                    .Fisso(senzaIva ? QString() : ImportoPragma(Currency::fromVariant(righe.Valore(RImposta))))
                    .Fisso(!senzaIva || (vendita && primaRiga) ? QStringLiteral("0") : QString())
                    .Vuoti(5)
                    .Fisso(DataPragma(righe.Valore(RDataCompDa)))
                    .Fisso(DataPragma(righe.Valore(RDataCompA)))
                    .Fisso(QString())
                    .Fisso(diCliente                ? QStringLiteral("S")
                           : Uguale(forzatura, "I") ? QStringLiteral("I")
                                                    : QString());
                // Added to the movement's lines once the row is complete; the file receives them
                // when the last row has passed.
                linee += linea + riga.Vuoti(8).Chiudi(Chiusura::SenzaSeparatore);
            } catch (const ErroreDato&) {
                scartato = true;
            }
        }
        // One refused row drops the movement, and its customer is not collected either.
        if (scartato) continue;
        // The same customer on many sales is kept once, so the second file has one line for it.
        if (!cliente.isEmpty()) clienti.Aggiungi(cliente);
        if (!uscita) uscita.emplace(file);
        uscita->Scrivi(linee);
    }
    if (!uscita) return false;
    uscita->Chiudi();

    // The customers of the sales movements, in batches of 27 accounts, each batch in account order.
    FileSemplice fileClienti(LineePragma::NomeFileClienti(file));
    Colonne cc(db, conn);
    // The second file's columns, again in the order of the enum below; the region and the
    // country's ISO code come from joined tables and stand last.
    for (const char* c :
         {"Gruppo",     "Mastro",          "Conto",     "CodTrascodifica", "RagSoc", "RagSoc2",     "Descrizione",
          "Stato",      "PartIva",         "Indirizzo", "Localita",        "CAP",    "Pr",          "EMail",
          "Telefono1",  "Telefono2",       "Fax",       "PersRiferimento", "NoteCf", "StatoGiurid", "Sesso",
          "DatNascita", "LocalitaNascita", "CodFisc",   "DataAp"})
        cc.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    cc.Una(QStringLiteral("Cap"), QStringLiteral("Regione")).Una(QStringLiteral("Stati"), QStringLiteral("Iso"));
    enum {
        CGruppo,
        CMastro,
        CConto,
        CCodice,
        CRagSoc,
        CRagSoc2,
        CDescrizione,
        CStato,
        CPartIva,
        CIndirizzo,
        CLocalita,
        CCap,
        CPr,
        CEMail,
        CTelefono1,
        CTelefono2,
        CFax,
        CPersRiferimento,
        CNoteCf,
        CStatoGiurid,
        CSesso,
        CDatNascita,
        CLocalitaNascita,
        CCodFisc,
        CDataAp,
        CRegione,
        CIso
    };
    // The region is found by the first two characters of the postcode. The "xx" added before the
    // cut gives a short code its two characters: "20121" looks for "20", "2" for "2x" and an empty
    // one for "xx". Both joins are on the left, so a customer without a match stays in the file.
    const QString sql =
        QStringLiteral("Select ") + cc.Testo() + QStringLiteral(" From PianoConti Left Join Cap On substr(")
        + SqlDialetto::Concatena(contesto.dialetto, {QStringLiteral("PianoConti.CAP"), QStringLiteral("'xx'")})
        + QStringLiteral(", 1, 2) = Cap.IniCap Left Join Stati On PianoConti.Stato = Stati.Stato Where ");
    const QStringList chiave{QStringLiteral("PianoConti.Gruppo"), QStringLiteral("PianoConti.Mastro"),
                             QStringLiteral("PianoConti.Conto")};
    const auto vuoti = [](int n) { return QString(n, u' '); };
    for (const QList<QStringList>& lotto : clienti.Lotti()) {
        QVariantList valori;
        QStringList parti;
        // The names carry their table because the query joins two others. The values are added in
        // threes, in the order of the question marks.
        for (const QStringList& k : lotto) {
            parti << QStringLiteral("(PianoConti.Gruppo = ? And PianoConti.Mastro = ? And PianoConti.Conto = ?)");
            valori << k.value(0) << k.value(1) << k.value(2);
        }
        Righe c(contesto,
                sql + parti.join(QStringLiteral(" Or "))
                    + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
                cc, valori);
        QByteArray blocco;
        while (c.Avanza()) {
            try {
                // The same code as in the movement lines, here filled with blanks to 6 characters,
                // which is what ties the two files together.
                const QString codiceCliente =
                    CodiceCliente(c.Testo(CCodice), c.Testo(CMastro), c.Testo(CConto)).leftJustified(6, u' ');
                // With a second part of the name, the two parts fill the two name fields. Without
                // one, the description goes into the first and the second is left blank.
                const bool secondaParte = !c.Testo(CRagSoc2).trimmed().isEmpty();
                const QString ragione = secondaParte ? c.Testo(CRagSoc) : c.Testo(CDescrizione);
                const QString stato = c.Testo(CStato);
                const QString partIva = c.Testo(CPartIva);
                RigaDelimitata riga(tabulato);
                // The fields are separated and most are also filled to a fixed width. The
                // exceptions are the name given a second time in full and the dates. A blank
                // country is written as "390", while a country code that is present goes through
                // the translations. The flag near the end says whether there is a VAT number.
                riga.Codice(codiceCliente, QStringLiteral("codice cliente"))
                    .Testo(Riempi(ragione, 40), QStringLiteral("RagSoc"))
                    .Testo(secondaParte ? Riempi(c.Testo(CRagSoc2), 40) : vuoti(40), QStringLiteral("RagSoc2"))
                    .Testo(Riempi(c.Testo(CIndirizzo), 40), QStringLiteral("Indirizzo"))
                    .Testo(Riempi(c.Testo(CLocalita), 62), QStringLiteral("Localita"))
                    .Testo(Riempi(c.Testo(CCap), 9), QStringLiteral("CAP"))
                    .Testo(Riempi(c.Testo(CPr), 2), QStringLiteral("Pr"))
                    .Codice(Riempi(traduzioni.Tradotto(QStringLiteral("Regioni"), c.Testo(CRegione)), 3),
                            QStringLiteral("Regione"))
                    .Codice(stato.trimmed().isEmpty() ? QStringLiteral("390")
                                                      : Riempi(traduzioni.Tradotto(QStringLiteral("Stati"), stato), 3),
                            QStringLiteral("Stato"))
                    .Testo(Riempi(c.Testo(CEMail), 40), QStringLiteral("EMail"))
                    .Fisso(vuoti(5))
                    .Fisso(vuoti(5))
                    .Testo(Riempi(c.Testo(CTelefono1), 10), QStringLiteral("Telefono1"))
                    .Fisso(vuoti(5))
                    .Fisso(vuoti(5))
                    .Testo(Riempi(c.Testo(CTelefono2), 10), QStringLiteral("Telefono2"))
                    .Fisso(vuoti(5))
                    .Fisso(vuoti(5))
                    .Testo(Riempi(c.Testo(CFax), 10), QStringLiteral("Fax"))
                    .Testo(Riempi(c.Testo(CPersRiferimento), 30), QStringLiteral("PersRiferimento"))
                    .Testo(ragione, QStringLiteral("RagSoc"))
                    .Testo(Riempi(c.Testo(CNoteCf), 80), QStringLiteral("NoteCf"))
                    .Fisso(Uguale(c.Testo(CStatoGiurid), "F") ? QStringLiteral("S") : QStringLiteral("N"))
                    .Testo(Riempi(c.Testo(CSesso), 1), QStringLiteral("Sesso"))
                    .Fisso(DataPragma(c.Valore(CDatNascita)))
                    .Testo(Riempi(c.Testo(CLocalitaNascita), 62), QStringLiteral("LocalitaNascita"))
                    .Fisso(vuoti(25))
                    .Fisso(vuoti(25))
                    .Fisso(vuoti(40))
                    .Fisso(vuoti(62))
                    .Fisso(vuoti(9))
                    .Fisso(vuoti(2))
                    .Fisso(vuoti(3))
                    .Codice(Riempi(c.Testo(CIso), 2), QStringLiteral("Iso"))
                    .Codice(Riempi(partIva, 12), QStringLiteral("PartIva"))
                    .Codice(Riempi(c.Testo(CCodFisc), 16), QStringLiteral("CodFisc"))
                    .Fisso(vuoti(16))
                    .Codice(Riempi(contoClienti, 12), QStringLiteral("PragmaContoCli"))
                    .Fisso(vuoti(12))
                    .Fisso(vuoti(12))
                    .Fisso(vuoti(3))
                    .Fisso(vuoti(3))
                    .Fisso(vuoti(1))
                    .Fisso(DataPragma(c.Valore(CDataAp)))
                    .Fisso(vuoti(1))
                    .Fisso(partIva.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("S"))
                    .Fisso(vuoti(24))
                    .Fisso(vuoti(35))
                    .Fisso(vuoti(24));
                // A customer with a refused field is left out alone; the rest of the batch is
                // written.
                blocco += riga.Chiudi(Chiusura::SeparatoreFinale);
            } catch (const ErroreDato&) {
            }
        }
        fileClienti.Scrivi(blocco);
    }
    fileClienti.Chiudi();
    return true;
}

// ---------------------------------------------------------------------------
// Zucchetti and AGO Infinity

bool Zucchetti(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu, bool ago)
{
    // Writes one file in one of two layouts, chosen by `ago`: customers first, then invoices, then
    // payments. The customers are laid out before the movements because a movement on a refused
    // customer must be left out too. The records wait in temporary sections, since the opening
    // record of the first layout states how many follow. Returns false, with no output file
    // opened, without customers, without invoice rows or when no movement is accepted.
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const QString dove = Dove(contesto, finoA);
    const Traduzioni traduzioni(contesto);
    QString comuni = QStringLiteral("Velmenu.Comuni");
    if (contesto.dialetto != Dialetto::Postgres) {
        // On SQLite the towns are in a separate database file, attached to this connection under
        // the name "menu". It stays attached after the function returns, and SQLite refuses a
        // second attachment under the same name, so a connection can serve one call.
        QSqlQuery attacca(db.Database(conn));
        if (!attacca.exec(QStringLiteral("ATTACH DATABASE '%1' AS menu").arg(menu)))
            throw ErroreRuntime(0, attacca.lastError().text());
        comuni = QStringLiteral("menu.Comuni");
    }
    // Shared by the customer and movement queries. It ends after the causes' join, so that each
    // query can add its own joins before the selection.
    const QString righeMovimenti = QStringLiteral(
        " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
        " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
        " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    // Starts at the table's name and leaves the kind of join to the caller: an inner one for the
    // customers, a left one for the movements, where a missing account has to be noticed.
    const QString contoRiga = QStringLiteral(
        " PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
        " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
        " And MovPnDettFatt.ContoPartita = PianoConti.Conto");
    const QString vendite = QStringLiteral(" And Causali.TipoReg = 'V'");

    // The customers of the invoices, each once, in account order.
    Colonne cc(db, conn);
    // The customer's fields are filled below by column number, from 0 for the group to 23 for the
    // birthplace's code, so the order of this list is part of that code.
    for (const char* c :
         {"Gruppo",  "Mastro",     "Conto",     "RagSoc",      "RagSoc2",        "Descrizione", "StatoGiurid",
          "CodFisc", "PartIva",    "Indirizzo", "CAP",         "Comune",         "Pr",          "Localita",
          "Stato",   "DatNascita", "Sesso",     "OperazRilev", "CliForFittizio", "BlackList"})
        cc.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    cc.Una(QStringLiteral("Stati"), QStringLiteral("Cee")).Una(QStringLiteral("Stati"), QStringLiteral("Iso"));
    // The towns are joined twice under two names, for the address and for the birthplace, so the
    // two columns are given as expressions with the joined name.
    cc.Espressione(QStringLiteral("Comuni.CodErariale"), TipoTesto)
        .Espressione(QStringLiteral("ComNasc.CodErariale"), TipoTesto);
    // The row with RigReg 1 of an invoice carries the customer. The query gives one row for each
    // invoice, and the order by account brings the repeats together for the loop to skip.
    Righe clienti(contesto,
                  QStringLiteral("Select ") + cc.Testo() + righeMovimenti + QStringLiteral(" Inner Join") + contoRiga
                      + QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato Left Join ") + comuni
                      + QStringLiteral(" Comuni On PianoConti.Comune = Comuni.Comune And PianoConti.Pr = "
                                       "Comuni.SiglaProv Left Join ")
                      + comuni
                      + QStringLiteral(" ComNasc On PianoConti.LocalitaNascita = ComNasc.Comune And "
                                       "PianoConti.PrNascita = ComNasc.SiglaProv")
                      + dove + QStringLiteral(" And MovPnDettFatt.RigReg = 1") + vendite
                      + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
                  cc);
    Sezione recordClienti;
    qint64 numeroClienti = 0;
    // Kept case-folded, in the form in which the movement rows are looked up later.
    QSet<QString> scartati;  // the accounts of customers the file cannot carry
    QString precedente;
    bool primo = true;
    while (clienti.Avanza()) {
        ClienteZucchetti k;
        k.gruppo = clienti.Testo(0);
        k.mastro = clienti.Testo(1);
        k.conto = clienti.Testo(2);
        const QString conto = k.gruppo + u' ' + k.mastro + u' ' + k.conto;
        // Comparing with the previous row is enough because the rows are sorted by account. The
        // flag is needed for the first row, when there is no previous account.
        if (!primo && conto.compare(precedente, Qt::CaseInsensitive) == 0) continue;
        primo = false;
        precedente = conto;
        k.ragSoc = clienti.Testo(3);
        k.ragSoc2 = clienti.Testo(4);
        k.descrizione = clienti.Testo(5);
        k.statoGiurid = clienti.Testo(6);
        // Testo gives an empty text for a null, so the record builder is told separately whether
        // the value was absent; the same is done for the Cee mark.
        k.statoGiuridAssente = !clienti.Valore(6).isValid();
        k.codFisc = clienti.Testo(7);
        k.partIva = clienti.Testo(8);
        k.indirizzo = clienti.Testo(9);
        k.cap = clienti.Testo(10);
        k.comune = clienti.Testo(11);
        k.pr = clienti.Testo(12);
        k.localita = clienti.Testo(13);
        k.stato = clienti.Testo(14);
        k.datNascita = clienti.Valore(15);
        k.sesso = clienti.Testo(16);
        k.operazRilev = clienti.Testo(17);
        k.cliForFittizio = clienti.Testo(18);
        k.blackList = clienti.Testo(19);
        k.cee = clienti.Testo(20);
        k.ceeAssente = !clienti.Valore(20).isValid();
        k.iso = clienti.Testo(21);
        k.codErariale = clienti.Testo(22);
        k.codErarialeNascita = clienti.Testo(23);
        try {
            recordClienti.Scrivi(ago ? RecordAgo::Cliente(k) : RecordZucchetti::Cliente(k));
            // A customer counts as two records. The count is raised after the write, so a refused
            // customer adds nothing to it.
            numeroClienti += 2;
        } catch (const ErroreDato&) {
            // Not fatal: the account is remembered, and the movements that use it are left out.
            scartati.insert(conto.toCaseFolded());
        }
    }
    // Still set when the query gave no rows at all; customers that were all refused do not stop
    // here.
    if (primo) return false;

    // The movements of a query, row by row, each handed whole to `movimento`.
    Colonne cm(db, conn);
    // The columns of the movement queries in the order of the enum below, 30 in all. MAttivita
    // comes after them and exists only in the query that joins the VAT registers.
    for (const char* c : {"Anno", "NumReg", "Causale", "PreDoc", "NumProt", "DataReg", "DataDoc", "DataDocOrig",
                          "Contratto", "AnnoFat", "NumRifFat", "BlackList", "DescrAgg"})
        cm.Una(QStringLiteral("MovPnTesFatt"), QLatin1String(c));
    cm.Una(QStringLiteral("Causali"), QStringLiteral("SegnoPrinc"))
        .Una(QStringLiteral("Causali"), QStringLiteral("SplitPay"));
    for (const char* c : {"RigReg", "Forzatura", "DareAvere", "Importo", "Imposta", "Iva", "GruppoPartita",
                          "MastroPartita", "ContoPartita"})
        cm.Una(QStringLiteral("MovPnDettFatt"), QLatin1String(c));
    for (const char* c : {"Gruppo", "Tipo", "PartIva", "CodFisc", "BeneServizio", "CodTrascodifica"})
        cm.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    enum {
        MAnno,
        MNumReg,
        MCausale,
        MPreDoc,
        MNumProt,
        MDataReg,
        MDataDoc,
        MDataDocOrig,
        MContratto,
        MAnnoFat,
        MNumRifFat,
        MBlackList,
        MDescrAgg,
        MSegnoPrinc,
        MSplitPay,
        MRigReg,
        MForzatura,
        MDareAvere,
        MImporto,
        MImposta,
        MIva,
        MGruppo,
        MMastro,
        MConto,
        MPdcGruppo,
        MTipo,
        MPartIva,
        MCodFisc,
        MBeneServizio,
        MCodTrascodifica,
        MAttivita
    };
    // Reads one query and hands over its movements one at a time, so a single movement is in
    // memory whatever the size of the company. Returns whether the query gave rows, not whether
    // something was written.
    const auto perMovimento = [&](const QString& daDove, bool conRegistro,
                                  const std::function<void(const MovimentoZucchetti&)>& movimento) {
        // A copy, so that the register column added for the invoices does not end up in the
        // payments' query.
        Colonne colonne(cm);
        if (conRegistro) colonne.Una(QStringLiteral("LibriIva"), QStringLiteral("Attivita"));
        Righe r(contesto,
                QStringLiteral("Select ") + colonne.Testo() + daDove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"),
                colonne);
        std::optional<MovimentoZucchetti> corrente;
        bool trovato = false;
        while (r.Avanza()) {
            trovato = true;
            const qint64 anno = r.Valore(MAnno).toLongLong();
            const qint64 numReg = r.Valore(MNumReg).toLongLong();
            // A change of year or number closes the movement at hand and starts a new one with an
            // empty list of rows. This relies on the order by year and number; rows of one
            // movement that were not adjacent would come out as two.
            if (!corrente || corrente->anno != anno || corrente->numReg != numReg) {
                if (corrente) movimento(*corrente);
                MovimentoZucchetti& m = corrente.emplace();
                m.anno = anno;
                m.numReg = numReg;
                m.dataReg = r.Valore(MDataReg);
                m.dataDoc = r.Valore(MDataDoc);
                m.dataDocOrig = r.Valore(MDataDocOrig);
                m.numProt = r.Valore(MNumProt);
                m.annoFat = r.Valore(MAnnoFat);
                m.numRifFat = r.Valore(MNumRifFat);
                // The column is read only when it was selected: without the register join its
                // position does not exist in the query.
                if (conRegistro)
                    m.attivitaTradotta = traduzioni.Tradotto(QStringLiteral("DitAttivita"), r.Testo(MAttivita));
                m.prefissoTradotto = traduzioni.Tradotto(QStringLiteral("§Prefissi"), r.Testo(MPreDoc));
                m.causaleTradotta = traduzioni.Tradotto(QStringLiteral("Causali"), r.Testo(MCausale));
                m.contrattoTradotto = traduzioni.Tradotto(QStringLiteral("Contratti"), r.Testo(MContratto));
                m.segnoPrinc = r.Testo(MSegnoPrinc);
                m.splitPay = r.Testo(MSplitPay);
                m.blackList = r.Testo(MBlackList);
                m.descrAgg = r.Testo(MDescrAgg);
            }
            RigaZucchetti riga;
            riga.rigReg = r.Valore(MRigReg).toLongLong();
            riga.forzatura = r.Testo(MForzatura);
            riga.dareAvere = r.Testo(MDareAvere);
            riga.importo = Currency::fromVariant(r.Valore(MImporto));
            riga.imposta = Currency::fromVariant(r.Valore(MImposta));
            riga.iva = r.Testo(MIva);
            riga.ivaTradotta = traduzioni.Tradotto(QStringLiteral("TabIva"), riga.iva);
            riga.gruppo = r.Testo(MGruppo);
            riga.mastro = r.Testo(MMastro);
            riga.conto = r.Testo(MConto);
            // The account's parts come from the movement's row, its existence from the joined
            // table; the two differ when the row names an unknown account.
            riga.contoEsiste = r.Valore(MPdcGruppo).isValid();
            riga.tipo = r.Testo(MTipo);
            riga.partIva = r.Testo(MPartIva);
            riga.codFisc = r.Testo(MCodFisc);
            riga.beneServizio = r.Testo(MBeneServizio);
            riga.codTrascodifica = r.Testo(MCodTrascodifica);
            corrente->righe.append(riga);
        }
        // The last movement has no following key to close it, so it is handed over here.
        if (corrente) movimento(*corrente);
        return trovato;
    };
    // A movement's records, unless one of its accounts is missing or refused.
    qint64 esportati = 0;
    // Sends a movement's records to a section and adds to that section's count. The callback
    // returns the bytes and sets the number of records; a missing account, a refused customer, an
    // ErroreDato or a number of 0 leave the movement out. The section is written after these
    // tests, so the count and the bytes agree.
    const auto esporta = [&](const MovimentoZucchetti& m, Sezione& blocco, qint64& conteggio,
                             const std::function<QByteArray(qint64&)>& record) {
        for (const RigaZucchetti& r : m.righe) {
            if (!r.contoEsiste) return;
            // The key is built exactly as for the refused customers, with blanks between the parts
            // and the case folded; a difference between the two would let the movement through.
            if (scartati.contains((r.gruppo + u' ' + r.mastro + u' ' + r.conto).toCaseFolded())) return;
        }
        qint64 n = 0;
        QByteArray byte;
        try {
            byte = record(n);
        } catch (const ErroreDato&) {
            return;
        }
        if (n == 0) return;
        blocco.Scrivi(byte);
        conteggio += n;
        ++esportati;
    };
    Sezione recordFatture;
    qint64 numeroFatture = 0;
    // The VAT register is found by protocol prefix, register kind and the year of registration. It
    // is an inner join, so an invoice with no such register is not read.
    const bool fatture = perMovimento(
        righeMovimenti
            + QStringLiteral(" Inner Join LibriIva On MovPnTesFatt.PreProt = LibriIva.Pref"
                             " And Causali.TipoReg = LibriIva.TipoReg And LibriIva.Anno = ")
            + SqlDialetto::Anno(contesto.dialetto, QStringLiteral("MovPnTesFatt.DataReg"))
            + QStringLiteral(" Left Join") + contoRiga + dove + vendite,
        true, [&](const MovimentoZucchetti& m) {
            esporta(m, recordFatture, numeroFatture,
                    [&](qint64& n) { return ago ? RecordAgo::Fattura(m, n) : RecordZucchetti::Fattura(m, n); });
        });
    // Without invoice rows there is no file, even if there are payments to send.
    if (!fatture) return false;
    Sezione recordPagamenti;
    qint64 numeroPagamenti = 0;
    // The payments are the movements whose cause has no register kind. The flag is set as soon as
    // rows are found, so the section appears even when its movements are all refused, with a count
    // of 0.
    const bool pagamenti = perMovimento(righeMovimenti + QStringLiteral(" Left Join") + contoRiga + dove
                                            + QStringLiteral(" And Causali.TipoReg Is Null"),
                                        false, [&](const MovimentoZucchetti& m) {
                                            esporta(m, recordPagamenti, numeroPagamenti, [&](qint64& n) {
                                                // A payment counts as one record; the builder does
                                                // not report a number, so it is set here.
                                                n = 1;
                                                return ago ? RecordAgo::Pagamento(m) : RecordZucchetti::Pagamento(m);
                                            });
                                        });
    // Counts invoices and payments together, across both sections.
    if (esportati == 0) return false;

    SpedizioneZucchetti spedizione;
    spedizione.idAzienda = contesto.menu->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
    spedizione.tipoContabilita =
        contesto.menu->LeggiPar(QStringLiteral("TabEseCoge.TipoContabilita"), QString()).toString();
    // Number, date and application code are the values the bench gives to the program's run; they
    // go into the opening and closing records, so a change on one side would show as a difference.
    spedizione.numero = 1;
    spedizione.data = finoA;
    spedizione.appReg = QStringLiteral("AB");
    FileSemplice uscita(file);
    // This layout has an opening and a closing record around the sections, with no counts and no
    // records between one section and the next.
    if (ago) {
        uscita.Scrivi(RecordAgo::Testata('I', spedizione));
        recordClienti.CopiaIn(uscita);
        recordFatture.CopiaIn(uscita);
        if (pagamenti) recordPagamenti.CopiaIn(uscita);
        uscita.Scrivi(RecordAgo::Testata('C', spedizione));
    } else {
        const int sezioni = pagamenti ? 3 : 2;
        // The total includes the opening and closing record of each section. With 6 customer
        // records, 10 for invoices and 4 for payments it is 8 + 12 + 6 = 26 over three sections;
        // without payments, 18 over two.
        const qint64 conteggio = numeroClienti + 2 + numeroFatture + 2 + (pagamenti ? numeroPagamenti + 2 : 0);
        uscita.Scrivi(RecordZucchetti::Testata('I', sezioni, conteggio, spedizione));
        // The closing record carries the section's own count, without the two records added around
        // it.
        const auto sezione = [&](const char* apertura, const char* chiusura, Sezione& blocco, qint64 record) {
            uscita.Scrivi(RecordZucchetti::Apertura(apertura));
            blocco.CopiaIn(uscita);
            uscita.Scrivi(RecordZucchetti::Chiusura(chiusura, record));
        };
        sezione("FCLIEFORN", "ECLIEFORN", recordClienti, numeroClienti);
        sezione("FFATTVEND", "EFATTVEND", recordFatture, numeroFatture);
        if (pagamenti) sezione("FMOCONTAB", "EMOCONTAB", recordPagamenti, numeroPagamenti);
        // The same sections and total as in the opening record, under the letter "C".
        uscita.Scrivi(RecordZucchetti::Testata('C', sezioni, conteggio, spedizione));
    }
    uscita.Chiudi();
    return true;
}

}  // namespace EsportazioniSemplici
