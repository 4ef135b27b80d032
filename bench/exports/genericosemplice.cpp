/*
 * Exports the movements of a company up to a date as one tab-separated text, and then a second
 * text with the master-table rows those movements use. The layout of each kind of line comes
 * partly from fixed word lists and partly from the columns the tables really have, so it is built
 * from the catalogue first and bound to the query columns afterwards. Headers, rows and VAT rows
 * come from three queries in the same year and number order and are merged in one pass. A movement
 * is written whole or left out whole, and its codes reach the second text only once it can be
 * written.
 */
#include "bench/exports/codicielencati.h"
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/formasemplice.h"
#include "bench/exports/lineasemplice.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "bench/exports/scrivi1252.h"
#include "platform/util/errore.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <optional>
#include <utility>

namespace EsportazioniSemplici {

namespace {

// The fixed fields of each kind of line, after its letter, one word each: a
// column in its Italian form as a code, columns joined by "+" into one code,
// "#" before a column written as an invariant number, "~" before a column
// written as a descriptive text, "=" for an amount the export works out.
// Every other column of the line's table follows them as a descriptive text.
const char* const kCampiT =
    "Anno NumReg DataReg Causale PreProt NumProt DataProt PreDoc NumDoc DataDoc Moneta #Cambio #PeriodoIva #AnnoIva "
    "CentroDiCosto RagRB Banca Pagamento = = InValuta ~DescrCausale ~DescrAgg ~DescrLib StatoGio StatoIva "
    "FlagPartChiusa DatiIntraCee DataScad";
// The order of the words is the order of the fields in the line. A joined word gives one field
// from several columns: group "1", mastro "02" and conto "003" come out as the single code
// "102003".
const char* const kCampiD =
    "RigLiv GruppoPartita+MastroPartita+ContoPartita GruppoCPartita+MastroCPartita+ContoCPartita DareAvere "
    "ImportoMon Importo Iva ImpostaMon Imposta Forzatura ImpostaIndetrMon ImpostaIndetr TipoPartita TipoCPartita "
    "~DescrAgg PreProt NumProt DataProt PreDoc NumDoc DataDoc CentroDiCosto CompGiornMens DataCompDa DataCompA "
    "ForzaturaMonCor FlagPartChiusa BeneUsato";
const char* const kCampiI =
    "RigaIva Iva ImponibileMon Imponibile ImpostaMon Imposta TipoPartita GruppoPartita MastroPartita ContoPartita "
    "ImponibileNDMon ImponibileND ImpostaNDMon ImpostaND ImpVentilazione Forzatura";

// The columns of a table that go in no field of their own: keys and marks.
const char* const kSenzaCampoT = "Anno NumReg Trasferito AnnoFat NumRifFat";
// A column listed here is left out of the extra columns, so it appears neither in the first line
// nor at the end of the rows. Listing one that is also a fixed field changes nothing.
const char* const kSenzaCampoD = "Anno NumReg RigReg Cambio";
const char* const kSenzaCampoI = "Anno NumReg";

// The words must be parted by exactly one blank: two in a row would give an empty word, which
// would then be looked up as a column.
QStringList Parole(const char* testo)
{
    return QString::fromLatin1(testo).split(u' ');
}

// The kind of a column as the first line and the master-tables file name it.
QString NumeroTipo(int tipo)
{
    // A kind outside these six is declared as text, so the reader of the export meets no other
    // number.
    const bool proprio = tipo == TipoIntero || tipo == TipoLungo || tipo == TipoSingolo || tipo == TipoDouble
                         || tipo == TipoValuta || tipo == TipoData;
    return QString::number(proprio ? tipo : int(TipoTesto));
}

// One kind of line bound to the columns of its query.
class TracciatoGenerico {
public:
    TracciatoGenerico(char lettera, const char* campi, const char* senzaCampo, const QString& tabella,
                      Colonne& catalogo)
        : m_lettera(QChar::fromLatin1(lettera)), m_campi(Parole(campi)), m_tabella(tabella)
    {
        // Collects the columns that already have a place, with marks stripped and joined words
        // split, so that what is left of the table becomes the extra columns. A column added to
        // the table later therefore enters the export by itself.
        QStringList proprie = Parole(senzaCampo);
        for (const QString& campo : std::as_const(m_campi)) {
            // A worked-out amount has no column behind it, so there is nothing to withhold from
            // the extras.
            if (campo == u"=") continue;
            const QString nudo = campo.startsWith(u'#') || campo.startsWith(u'~') ? campo.mid(1) : campo;
            proprie << nudo.split(u'+');
        }
        // The extras keep the order of the catalogue; Intestazione and Linea both walk this same
        // list, which is what keeps the names in the first line matched to the values in the rows.
        for (const CampoTabella& c : catalogo.Campi(tabella))
            if (!proprie.contains(c.nome, Qt::CaseInsensitive)) m_extra.append({c.nome, c.grafia, c.tipo});
    }

    // "\t<letter>:<name>\t<kind>" for each extra column, for the first line.
    QString Intestazione() const
    {
        QString testo;
        for (const Extra& e : m_extra)
            testo += QStringLiteral("\t%1:%2\t%3").arg(m_lettera, e.grafia, NumeroTipo(e.tipo));
        return testo;
    }

    // Finds the columns of every field in the query's columns.
    void Collega(const Colonne& colonne)
    {
        // Must run before Linea, since until then the fixed fields are empty and the extras hold
        // index -1. The lookup goes by table and column name, so columns of joined tables in the
        // same query do not disturb it.
        m_fissi.clear();
        for (const QString& campo : std::as_const(m_campi)) {
            // The first character alone decides the form. No column name begins with one of the
            // three marks, so any other letter falls to the code case in Linea.
            Fisso f{campo.front().toLatin1(), {}};
            if (f.forma != '=') {
                const QString nudo = f.forma == '#' || f.forma == '~' ? campo.mid(1) : campo;
                for (const QString& colonna : nudo.split(u'+')) f.colonne.append(colonne.Indice(m_tabella, colonna));
            }
            m_fissi.append(f);
        }
        for (Extra& e : m_extra) e.indice = colonne.Indice(m_tabella, e.nome);
    }

    // The line of the current row of `r`; `calcolati` fill the "=" fields in order.
    QByteArray Linea(Righe& r, LineaSemplice& linea, const QStringList& calcolati = {}) const
    {
        linea.Fisso(QString(m_lettera));
        // Header lines carry two constant fields after their letter; they stand in no word list,
        // so the fields of kCampiT start from the fourth.
        if (m_lettera == u'T') linea.Fisso(QStringLiteral("P")).Fisso(QStringLiteral("E"));
        qsizetype calcolato = 0;
        for (const Fisso& f : m_fissi) {
            switch (f.forma) {
            // value() gives an empty text past the end of the list, so a line kind called without
            // amounts would get an empty field rather than a failure.
            case '=': linea.Fisso(calcolati.value(calcolato++)); break;
            case '#': {
                const QVariant v = r.Valore(f.colonne.front());
                // A null stays an empty field, distinct from a stored zero.
                linea.Fisso(v.isValid() ? FormaSemplice::Invariante(v) : QString());
                break;
            }
            case '~': linea.Testo(r.Testo(f.colonne.front())); break;
            default: {
                QString codice = r.Testo(f.colonne.front());
                // The parts are joined before the call, so the whole is handled as one code and
                // not as separate fields.
                for (qsizetype k = 1; k < f.colonne.size(); ++k) codice += r.Testo(f.colonne[k]);
                linea.Codice(codice);
            }
            }
        }
        for (const Extra& e : m_extra) linea.Testo(r.Testo(e.indice));
        return linea.Fine(true);
    }

private:
    struct Extra {
        QString nome;
        QString grafia;
        int tipo = TipoTesto;
        int indice = -1;
    };

    // A fixed field: its form (the mark before its word, or the word's first
    // letter for a code) and the indexes of its columns.
    struct Fisso {
        // For a code this is just the initial of its first column, such as 'A' for "Anno", and has
        // no meaning beyond not being a mark.
        char forma;
        QList<int> colonne;
    };

    QChar m_lettera;
    QStringList m_campi;
    QString m_tabella;
    QList<Extra> m_extra;
    QList<Fisso> m_fissi;
};

// The master tables of the second file in their order, with their keys.
enum TabellaGenerica { PianoConti, Causali, Monete, CentriDiCosto, Banche, Pagamenti, PagTipi, TabIva, NumeroTabelle };

// Indexed by TabellaGenerica, so the entries must stay in the order of the enum: a swapped pair
// would look up the codes of one table in another.
const std::array<std::pair<const char*, const char*>, NumeroTabelle> kAnagrafiche{{
    {"PianoConti", "Gruppo Mastro Conto"},
    {"Causali", "Causale"},
    {"Monete", "Moneta"},
    {"CentriDiCosto", "CentroDiCosto"},
    {"Banche", "Banca"},
    {"Pagamenti", "Pagamento"},
    {"PagTipi", "PagTipo"},
    {"TabIva", "Iva"},
}};

// The credit rows of the movements linked to an invoice, in ten-thousandths,
// by year, invoice year and invoice number.
struct Avere {
    qint64 mon = 0;
    qint64 importo = 0;
};

// The separators keep different numbers apart: 1 and 23 give "1|23" where 12 and 3 give "12|3". A
// null reads as 0, both when the sums are stored and when they are looked up.
QString DiFattura(const QVariant& anno, const QVariant& annoFat, const QVariant& numRifFat)
{
    return QStringLiteral("%1|%2|%3").arg(anno.toLongLong()).arg(annoFat.toLongLong()).arg(numRifFat.toLongLong());
}

// Sums in one query what would otherwise need one query per invoice. It does not apply the date
// limit of the export, so credits of movements that are not being exported count as well.
QHash<QString, Avere> AverePerFattura(const ContestoAzienda& contesto)
{
    QSqlQuery q(contesto.db->Database(contesto.connessione));
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat,"
                               " Sum(MovPnDettFatt.ImportoMon), Sum(MovPnDettFatt.Importo)"
                               " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                               " And MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                               " Where MovPnTesFatt.NumRifFat <> 0 And MovPnDettFatt.DareAvere = 'A'"
                               " Group By MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat")))
        throw ErroreRuntime(0, q.lastError().text());
    QHash<QString, Avere> avere;
    LetturaSemplice somme(q);
    while (somme.Avanza()) {
        avere.insert(DiFattura(somme.Valore(0), somme.Valore(1), somme.Valore(2)),
                     {FormaSemplice::Decimillesimi(somme.Valore(3)), FormaSemplice::Decimillesimi(somme.Valore(4))});
    }
    // An invoice without credit rows has no entry, and the caller's value() then yields zero
    // amounts.
    return avere;
}

// The master tables' file: for each table the rows of the codes the written
// movements use, batch by batch, each batch in key order, after the line
// that names the table's columns and their kinds.
void ScriviAnagrafiche(const ContestoAzienda& contesto, const std::array<CodiciElencati, NumeroTabelle>& usati,
                       const QString& nome)
{
    // Called after the movements are finished, because the codes in `usati` are complete only
    // then.
    FileSemplice file(nome);
    LineaSemplice linea('\t', QStringLiteral("ç§"));
    for (int t = 0; t < NumeroTabelle; ++t) {
        const QString tabella = QLatin1String(kAnagrafiche[size_t(t)].first);
        const QStringList chiave = Parole(kAnagrafiche[size_t(t)].second);
        Colonne colonne(*contesto.db, contesto.connessione);
        colonne.Tutte(tabella);
        // The naming line is held back until a first row is really read, so a table without used
        // codes, or whose codes match no row, does not appear at all. It stays set across batches,
        // so the line is written once per table.
        bool nominata = false;
        for (const QList<QStringList>& lotto : usati[size_t(t)].Lotti()) {
            // Starts empty for each batch, as the bound values belong to that batch's condition
            // alone.
            QVariantList valori;
            Righe r(contesto,
                    QStringLiteral("Select %1 From %2 Where %3 Order By %4")
                        .arg(colonne.Testo(), tabella, CondizioneLotto(contesto, chiave, lotto, valori),
                             chiave.join(QStringLiteral(", "))),
                    colonne, valori);
            // Rows gather here and reach the file in one write per batch.
            QByteArray blocco;
            while (r.Avanza()) {
                if (!nominata) {
                    linea.Fisso(QStringLiteral("Tabella:"))
                        .Fisso(tabella)
                        .Fisso(QString::number(colonne.Elenco().size()));
                    for (const Colonna& c : colonne.Elenco()) linea.Testo(c.grafia).Fisso(NumeroTipo(c.tipo));
                    blocco += linea.Fine(true);
                    nominata = true;
                }
                // The columns follow the list used for the naming line, so names and values stay
                // aligned. Dates get their own day-first form, and the other kinds go through the
                // general Italian one.
                for (qsizetype i = 0; i < colonne.Elenco().size(); ++i) {
                    const QVariant v = r.Valore(int(i));
                    linea.Testo(colonne.Elenco()[i].tipo == TipoData
                                    ? FormaSemplice::Data(v, QStringLiteral("dd/MM/yyyy"))
                                    : FormaSemplice::Italiana(v));
                }
                blocco += linea.Fine(true);
            }
            file.Scrivi(blocco);
        }
    }
    file.Chiudi();
}

}  // namespace

// "mov.txt" gives "movTab.txt" and "MOV.TXT" gives "MOVTab.txt", while a name with another ending
// keeps it: "mov.csv" gives "mov.csvTab.txt".
QString FileTabelle(const QString& movimenti)
{
    const bool txt = movimenti.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    return (txt ? movimenti.chopped(4) : movimenti) + QStringLiteral("Tab.txt");
}

// Returns false when no movement could be written; in that case neither of the two files is begun.
// Errors of the database are thrown, while a value that cannot be written only costs its own
// movement.
bool Generico(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const QString dove = MovimentiDaEsportare(contesto, finoA);
    Colonne catalogo(db, conn);
    TracciatoGenerico lt('T', kCampiT, kSenzaCampoT, QStringLiteral("MovPnTesFatt"), catalogo);
    TracciatoGenerico ld('D', kCampiD, kSenzaCampoD, QStringLiteral("MovPnDettFatt"), catalogo);
    TracciatoGenerico li('I', kCampiI, kSenzaCampoI, QStringLiteral("MovPnIvaFatt"), catalogo);
    QByteArray primaLinea;
    // A column name outside Windows-1252 stops the export, because it would be missing from the
    // first line that describes every row.
    if (!Scrivi1252(QStringLiteral("Fattura") + lt.Intestazione() + ld.Intestazione() + li.Intestazione(), primaLinea))
        throw ErroreRuntime(0, QStringLiteral("Nome di colonna non scrivibile"));
    primaLinea += "\r\n";
    const QHash<QString, Avere> avere = AverePerFattura(contesto);

    // The headers with the payment kind of their payment; the rows with a few
    // columns of their accounts and of their accounts' payments; the VAT rows:
    // three ordered queries walked together.
    Colonne ct(db, conn);
    // PagTipo is needed only for the master tables; as it belongs to another table, it does not
    // become a field of the header line.
    ct.Tutte(QStringLiteral("MovPnTesFatt")).Una(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo()
                      + QStringLiteral(" From MovPnTesFatt Left Join Pagamenti On MovPnTesFatt.Pagamento ="
                                       " Pagamenti.Pagamento")
                      + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    // The join brings the header into the rows' queries so that the same condition `dove`, written
    // on MovPnTesFatt, selects the same movements in all three. One arg() call fills both places
    // of %1.
    const QString dellaTestata = QStringLiteral(
        " Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno And"
        " MovPnTesFatt.NumReg = %1.NumReg");
    Colonne cd(db, conn);
    cd.Tutte(QStringLiteral("MovPnDettFatt"))
        .Alcune(QStringLiteral("PianoConti"), {"Gruppo", "Tipo", "CDC", "Moneta", "Banca", "Pagamento"})
        .Una(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"));
    // The outer joins keep a row whose account does not exist, so the loop can see it and drop the
    // whole movement; an inner join would lose the row silently and write the movement incomplete.
    // Sorting by RigLiv before RigReg decides which row counts as the first.
    Righe righe(contesto,
                QStringLiteral("Select ") + cd.Testo() + QStringLiteral(" From MovPnDettFatt")
                    + dellaTestata.arg(QStringLiteral("MovPnDettFatt"))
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
                  + dellaTestata.arg(QStringLiteral("MovPnIvaFatt")) + dove
                  + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"),
              ci);
    // Only now are the column lists of the queries complete, and the lines can find their indexes
    // in them.
    lt.Collega(ct);
    ld.Collega(cd);
    li.Collega(ci);
    const auto t = [&](const char* c) { return ct.Indice(QStringLiteral("MovPnTesFatt"), QLatin1String(c)); };
    const auto d = [&](const char* c) { return cd.Indice(QStringLiteral("MovPnDettFatt"), QLatin1String(c)); };
    const auto p = [&](const char* c) { return cd.Indice(QStringLiteral("PianoConti"), QLatin1String(c)); };
    const int tAnno = t("Anno"), tNumReg = t("NumReg"), tNumRifFat = t("NumRifFat"), tAnnoFat = t("AnnoFat");
    const int dAnno = d("Anno"), dNumReg = d("NumReg"), dImportoMon = d("ImportoMon"), dImporto = d("Importo");
    const int iAnno = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("Anno")),
              iNumReg = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("NumReg")),
              iIva = ci.Indice(QStringLiteral("MovPnIvaFatt"), QStringLiteral("Iva"));
    // The codes each master table receives from a line: the header's, each row's, and for the
    // first row and the rows on ledger accounts those of the account.
    const std::pair<TabellaGenerica, int> codiciTestata[] = {
        {Causali, t("Causale")},
        {Monete, t("Moneta")},
        {CentriDiCosto, t("CentroDiCosto")},
        {Banche, t("Banca")},
        {Pagamenti, t("Pagamento")},
        {PagTipi, ct.Indice(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"))}};
    const std::pair<TabellaGenerica, int> codiciConto[] = {
        {Monete, p("Moneta")},
        {Banche, p("Banca")},
        {Pagamenti, p("Pagamento")},
        {PagTipi, cd.Indice(QStringLiteral("Pagamenti"), QStringLiteral("PagTipo"))}};

    std::array<CodiciElencati, NumeroTabelle> usati;
    // Built with the first movement that can be written, so that an export without any leaves no
    // file begun.
    std::optional<FileSemplice> uscita;
    LineaSemplice linea('\t', QStringLiteral("ç§"));
    // Each of the two secondary queries stands one row ahead: the flag says whether that row is
    // still waiting to be used.
    bool rigaPronta = righe.Avanza();
    bool ivaPronta = iva.Avanza();
    // Pairs compare by year and then by number, as the queries sort: (2023, 900) comes before
    // (2024, 1). The merge depends on the two orders agreeing.
    const auto movimentoDi = [](Righe& r, int anno, int numReg) {
        return std::pair<qlonglong, qlonglong>{r.Valore(anno).toLongLong(), r.Valore(numReg).toLongLong()};
    };
    while (testate.Avanza()) {
        const auto chiave = movimentoDi(testate, tAnno, tNumReg);
        // What the movement gives the master tables, kept until it is written whole.
        std::array<QList<QStringList>, NumeroTabelle> codici;
        QByteArray corpo;
        // Once set, the rest of the movement is still read but no longer laid out, so the next
        // header finds the queries at its own rows.
        bool scartato = false;
        bool primaRiga = true;
        qint64 primaMon = 0, prima = 0;
        Avere propri;
        // Consumes the rows up to this movement and leaves the first one beyond it waiting. With
        // the header at (2024, 7), a row of (2024, 5) is passed over, those of (2024, 7) are used
        // and one of (2024, 8) stays for a later header.
        for (; rigaPronta && movimentoDi(righe, dAnno, dNumReg) <= chiave; rigaPronta = righe.Avanza()) {
            if (movimentoDi(righe, dAnno, dNumReg) < chiave || scartato) continue;
            try {
                // A row on an account missing from the chart of accounts leaves its movement out.
                if (!righe.Valore(p("Gruppo")).isValid()) throw NonScrivibile{QStringLiteral("conto inesistente")};
                // Laid out before its codes are noted; if it throws, the codes and bytes gathered
                // so far are local to this movement and go with it.
                corpo += ld.Linea(righe, linea);
                codici[PianoConti].append(
                    {righe.Testo(d("GruppoPartita")), righe.Testo(d("MastroPartita")), righe.Testo(d("ContoPartita"))});
                codici[CentriDiCosto].append({righe.Testo(d("CentroDiCosto"))});
                codici[CentriDiCosto].append({righe.Testo(p("CDC"))});
                codici[TabIva].append({righe.Testo(d("Iva"))});
                if (primaRiga || righe.Testo(p("Tipo")) == u"1")
                    for (const auto& [tabella, colonna] : codiciConto) codici[tabella].append({righe.Testo(colonna)});
                const qint64 importoMon = FormaSemplice::Decimillesimi(righe.Valore(dImportoMon));
                const qint64 importo = FormaSemplice::Decimillesimi(righe.Valore(dImporto));
                // The sums of AverePerFattura include this movement too, so its own credits are
                // kept aside to be taken out again below.
                if (StessoCodice(righe.Testo(d("DareAvere")), "A")) {
                    propri.mon += importoMon;
                    propri.importo += importo;
                }
                // Remembers the amounts of the first row, the starting point of the net amount.
                // The flag falls only after the row has been taken completely.
                if (primaRiga) {
                    primaMon = importoMon;
                    prima = importo;
                }
                primaRiga = false;
            } catch (const NonScrivibile&) {
                scartato = true;
            }
        }
        // The same walk over the VAT rows. A movement without any simply leaves the loop at once.
        for (; ivaPronta && movimentoDi(iva, iAnno, iNumReg) <= chiave; ivaPronta = iva.Avanza()) {
            if (movimentoDi(iva, iAnno, iNumReg) < chiave || scartato) continue;
            try {
                corpo += li.Linea(iva, linea);
                codici[TabIva].append({iva.Testo(iIva)});
            } catch (const NonScrivibile&) {
                scartato = true;
            }
        }
        if (scartato) continue;
        // The first row's amounts less what the invoice's other movements credited.
        qint64 netto = 0, nettoMon = 0;
        const QVariant numRifFat = testate.Valore(tNumRifFat);
        // Without rows, or without a linked invoice number (null reads as 0), both net amounts
        // stay zero.
        if (!primaRiga && numRifFat.toLongLong() != 0) {
            // With a first row of 100, own credits of 100 and 40 credited by other movements, the
            // total is 140 and the net is 100 - (140 - 100) = 60. The amounts are integers in
            // ten-thousandths, so no rounding enters.
            const Avere tutte = avere.value(DiFattura(testate.Valore(tAnno), testate.Valore(tAnnoFat), numRifFat));
            nettoMon = primaMon - (tutte.mon - propri.mon);
            netto = prima - (tutte.importo - propri.importo);
        }
        // The header comes first in the file but is laid out last, as its amounts depend on the
        // rows. The list passed fills the two "=" fields in order: `netto` first, then `nettoMon`.
        QByteArray testa;
        try {
            testa = lt.Linea(
                testate, linea,
                {FormaSemplice::InvarianteDecimillesimi(netto), FormaSemplice::InvarianteDecimillesimi(nettoMon)});
        } catch (const NonScrivibile&) {
            continue;
        }
        // From here nothing more can refuse the movement, so its codes may join the shared lists.
        // Doing it earlier would bring in master rows that no written movement uses.
        for (const auto& [tabella, colonna] : codiciTestata) codici[tabella].append({testate.Testo(colonna)});
        for (int tabella = 0; tabella < NumeroTabelle; ++tabella)
            for (const QStringList& c : codici[size_t(tabella)]) usati[size_t(tabella)].Aggiungi(c);
        if (!uscita) {
            uscita.emplace(file);
            uscita->Scrivi(primaLinea);
        }
        // Header and rows go out in one write, after the first line of the file.
        uscita->Scrivi(testa + corpo);
    }
    if (!uscita) return false;
    uscita->Chiudi();
    ScriviAnagrafiche(contesto, usati, FileTabelle(file));
    return true;
}

}  // namespace EsportazioniSemplici
