/*
 * Builds a throwaway company database from the constant lists below and reads it back as sorted
 * lines of text, which tests compare before and after a run. The constructor applies the schema,
 * installs the company and then inserts documents and orphan rows in one transaction. Impronta
 * writes one line for each row of the tables in kTabelle, and RigheDi splits that same text to
 * pick one document's lines. The orphans exist twice, as inserts and as text in OrfaniProva, so
 * keys, line format and both lists have to change together.
 */
#include "tests/purge/aziendaprova.h"

#include "frame/core/globali.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"

#include <QDate>
#include <QVariant>

namespace {

// One document header, for invoices and DDTs alike: the list it stands in decides whether it goes
// to FatTest or DdtTest. The date fills both DataRif and DataDoc.
struct Testata {
    int anno;
    int numRif;
    const char* tipo;
    const char* preDoc;
    int numDoc;
    QDate data;
    const char* stato;        // nullptr: no value
    const char* daFatturare;  // nullptr: no value
};

// Invoices: Stato Null not printed, "S" printed, "C" posted.
const QList<Testata> kFatture{
    {2022, 1, "FV", "A", 1, QDate(2022, 3, 1), "C", "S"},  {2023, 1, "FV", "A", 1, QDate(2023, 1, 10), "C", "S"},
    {2023, 2, "FV", "A", 2, QDate(2023, 2, 15), "S", "S"}, {2023, 3, "NC", "B", 1, QDate(2023, 3, 20), "C", "S"},
    {2023, 4, "FV", "C", 5, QDate(2023, 4, 25), "C", "S"}, {2023, 5, "FV", "C", 3, QDate(2023, 5, 30), nullptr, "S"},
    {2023, 6, "fv", "b", 7, QDate(2023, 6, 30), "C", "S"}, {2024, 1, "FV", "A", 1, QDate(2024, 1, 10), "C", "S"},
};

// DDTs: Stato Null not printed, "S" printed, "E" invoiced; the type "DDR" has
// a return causal, "XXX" no row in FattDocumenti.
const QList<Testata> kDdt{
    {2022, 1, "DDT", "A", 1, QDate(2022, 3, 1), "E", "S"},
    {2023, 1, "DDT", "A", 1, QDate(2023, 1, 10), "E", "S"},
    {2023, 2, "DDT", "A", 2, QDate(2023, 2, 15), "S", "N"},
    {2023, 3, "DDT", "A", 3, QDate(2023, 3, 20), "S", nullptr},
    {2023, 4, "DDR", "B", 1, QDate(2023, 4, 25), "S", "N"},
    {2023, 5, "XXX", "B", 2, QDate(2023, 5, 30), "S", "N"},
    {2023, 6, "DDT", "B", 3, QDate(2023, 6, 30), nullptr, "N"},
    {2023, 7, "DDT", "b", 4, QDate(2023, 7, 30), "E", "S"},
    {2023, 8, "ddt", "C", 5, QDate(2023, 8, 30), "s", "n"},
    {2024, 1, "DDT", "A", 1, QDate(2024, 1, 10), "E", "S"},
};

struct Ricevuta {
    int anno;
    int numRif;
    const char* stampato;
    const char* contabilizzato;
    const char* tipo;
    QDate dataRicSdi;
};

const QList<Ricevuta> kRicevute{
    {2022, 1, "S", "S", "TD01", QDate(2022, 2, 1)},
    {2023, 1, "S", "S", "TD01", QDate(2023, 1, 15)},
    {2023, 2, "S", "N", "TD01", QDate(2023, 2, 15)},
    {2023, 3, "N", "S", "TD04", QDate(2023, 3, 15)},
    {2023, 4, nullptr, nullptr, "TD01", QDate(2023, 4, 15)},
    {2023, 5, "s", "s", "td04", QDate(2023, 5, 15)},
    {2023, 6, "S", "S", "TD01", QDate()},
    {2024, 1, "S", "S", "TD01", QDate(2024, 1, 10)},
};

// The purge tables with the columns that name their document.
struct TabellaImpronta {
    const char* tabella;
    const char* anno;
    const char* numero;
    const char* riga;  // the column that tells the rows of one document apart
};

// The "0" in place of a row column is an SQL literal: a header table has one row per document, so
// the query reads 0 AS r and the line becomes "FatTest 2023/1 0". Changes to a table left out of
// this list do not show in the fingerprint.
const QList<TabellaImpronta> kTabelle{
    {"FatTest", "Anno", "NumRif", "0"},
    {"FatDett", "Anno", "NumRif", "RigDet"},
    {"FatLiv", "Anno", "NumRif", "RigLiv"},
    {"FatMatr", "Anno", "NumRif", "RigLiv"},
    {"FatDetFe", "Anno", "NumRif", "RigLiv"},
    {"FatSpese", "Anno", "NumRif", "Riga"},
    {"FatScadenze", "Anno", "NumRif", "Rata"},
    {"FatTestFe", "Anno", "NumRif", "0"},
    {"FatAccum", "FatAnno", "FatNumRif", "FatRigDet"},
    {"DdtTest", "Anno", "NumRif", "0"},
    {"DdtDett", "Anno", "NumRif", "RigDet"},
    {"DdtLiv", "Anno", "NumRif", "RigLiv"},
    {"DdtMatr", "Anno", "NumRif", "RigLiv"},
    {"DdtSpese", "Anno", "NumRif", "Riga"},
    {"FatXmlTest", "XmlAnno", "XmlNumRif", "0"},
    {"FatXmlPag", "XmlAnno", "XmlNumRif", "Riga"},
    {"FatXmlIva", "XmlAnno", "XmlNumRif", "Riga"},
    {"FatXmlDatiGen", "XmlAnno", "XmlNumRif", "Riga"},
    {"FatXmlDett", "XmlAnno", "XmlNumRif", "Riga"},
};

// A null pointer gives an invalid QVariant, so that a missing value stays distinct from an empty
// text.
QVariant Testo(const char* testo)
{
    return testo ? QVariant(QString::fromUtf8(testo)) : QVariant();
}

}  // namespace

AziendaProva::AziendaProva(Motore motore) : m_prova(std::make_unique<DatabaseProva>(motore))
{
    QSqlDatabase db = m_prova->Db().Database(m_prova->Conn());
    const Dialetto dialetto = m_prova->Db().DialettoConn(m_prova->Conn());
    ApplicaSchemaAzienda(db, dialetto);
    // m_installata is built from *m_prova and declared after it, so it is destroyed first, while
    // the database still exists.
    m_installata = std::make_unique<AziendaInstallata>(*m_prova);

    // The type of the literal follows the QVariant: QDate as date, int as number, the rest as
    // text. An invalid QVariant falls in the last group, whatever the type of the column.
    const auto ins = [this](const QString& tabella, const QVariantList& valori) {
        QStringList letterali;
        for (const QVariant& v : valori) {
            const int tipo = v.typeId() == QMetaType::QDate ? TipoData
                             : v.typeId() == QMetaType::Int ? TipoLungo
                                                            : TipoTesto;
            letterali.append(UtilComuni::ValoreSql(v, tipo));
        }
        Esegui(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(tabella, letterali.join(u',')));
    };
    // ins puts the table name straight in front of VALUES, so a name with its column list appended
    // works too: INSERT INTO FatTestFe(Anno, NumRif) VALUES (2023,1).
    const auto insCol = [this, &ins](const QString& tabella, const QString& colonne, const QVariantList& valori) {
        ins(tabella + u'(' + colonne + u')', valori);
    };

    m_prova->Db().BeginTrans(m_prova->Conn());
    // "XXX" is left out, and DDR alone gets a return causal. The lower-case "ddt" and "fv" of the
    // headers get no row of their own, so they match only when case is ignored.
    for (const char* tipo : {"DDT", "DDR", "FV", "NC"}) {
        insCol("FattDocumenti", "FattDocumento, MagCausaleRientro",
               {Testo(tipo),
                QString::fromLatin1(tipo) == QLatin1String("DDR") ? QVariant(QStringLiteral("RE")) : QVariant()});
    }
    // f is the table prefix, "Fat" or "Ddt". A document gets seven rows here: one header, two
    // details, two levels, one serial and one expense.
    const auto documento = [&](const QString& f, const Testata& t) {
        insCol(f + "Test", "Anno, NumRif, DataRif, FattDocumento, PreDoc, NumDoc, DataDoc, Stato, DaFatturare",
               {t.anno, t.numRif, t.data, Testo(t.tipo), Testo(t.preDoc), t.numDoc, t.data, Testo(t.stato),
                Testo(t.daFatturare)});
        // RigDet and RigLiv take the same number, so level row r has its detail; the serial below
        // hangs on RigLiv 1.
        for (int r = 1; r <= 2; ++r) {
            insCol(f + "Dett", "Anno, NumRif, RigDet, RigLiv, Articolo",
                   {t.anno, t.numRif, r, r, QStringLiteral("ART%1").arg(r)});
            insCol(f + "Liv", "Anno, NumRif, RigLiv, Livello1, Livello2", {t.anno, t.numRif, r, "~ç~", "~ç~"});
        }
        insCol(f + "Matr", "Anno, NumRif, RigLiv, Matricola",
               {t.anno, t.numRif, 1, QStringLiteral("SN%1%2").arg(t.anno).arg(t.numRif)});
        insCol(f + "Spese", "Anno, NumRif, Riga, Spesa", {t.anno, t.numRif, 1, "TRA"});
    };
    for (const Testata& t : kFatture) {
        documento("Fat", t);
        for (int r = 1; r <= 2; ++r) insCol("FatDetFe", "Anno, NumRif, RigLiv", {t.anno, t.numRif, r});
        for (int rata = 1; rata <= 2; ++rata) insCol("FatScadenze", "Anno, NumRif, Rata", {t.anno, t.numRif, rata});
        insCol("FatTestFe", "Anno, NumRif", {t.anno, t.numRif});
        // Each invoice's row points at row 1 of DDT 2023/1, but the fingerprint keys it by the
        // invoice, so a DDT purge is expected to leave it in place.
        insCol("FatAccum", "FatAnno, FatNumRif, FatRigDet, DdtAnno, DdtNumRif, DdtRigDet",
               {t.anno, t.numRif, 1, 2023, 1, 1});
    }
    for (const Testata& t : kDdt) documento("Ddt", t);
    for (const Ricevuta& r : kRicevute) {
        // An invalid QDate still has the type QDate inside a QVariant, so it is swapped for an
        // empty QVariant to be stored as a missing value.
        insCol("FatXmlTest", "XmlAnno, XmlNumRif, Stampato, Contabilizzato, DGD_TipoDocumento, DataRicSdi",
               {r.anno, r.numRif, Testo(r.stampato), Testo(r.contabilizzato), Testo(r.tipo),
                r.dataRicSdi.isValid() ? QVariant(r.dataRicSdi) : QVariant()});
        for (const char* figlia : {"FatXmlPag", "FatXmlIva", "FatXmlDatiGen"})
            insCol(figlia, "XmlAnno, XmlNumRif, Riga", {r.anno, r.numRif, 1});
        for (int riga = 1; riga <= 2; ++riga)
            insCol("FatXmlDett", "XmlAnno, XmlNumRif, Riga", {r.anno, r.numRif, riga});
    }

    // Orphans: rows and expenses of a header that is gone, level rows and
    // serials of a row that is gone, and rows no check looks for.
    for (const QString& f : {QStringLiteral("Fat"), QStringLiteral("Ddt")}) {
        // 2021/9 is in none of the lists, so this row and the expense below have no header.
        insCol(f + "Dett", "Anno, NumRif, RigDet, RigLiv, Articolo", {2021, 9, 1, 1, "ORFANO"});
        insCol(f + "Spese", "Anno, NumRif, Riga, Spesa, Articolo", {2021, 9, 1, "INC", "ART-SPESA"});
        // Here the header and details 1 and 2 of 2023/1 exist, and only row 99 is missing. The key
        // is that of a real document, which is why RigheDi has to leave orphans out.
        insCol(f + "Liv", "Anno, NumRif, RigLiv, Livello1, Livello2", {2023, 1, 99, "~ç~", "~ç~"});
        insCol(f + "Matr", "Anno, NumRif, RigLiv, Matricola", {2023, 1, 98, "SN-ORFANA"});
    }
    insCol("FatDetFe", "Anno, NumRif, RigLiv", {2023, 1, 97});
    insCol("FatScadenze", "Anno, NumRif, Rata", {2021, 8, 1});
    insCol("FatXmlDett", "XmlAnno, XmlNumRif, Riga", {2021, 9, 1});
    m_prova->Db().CommitTrans(m_prova->Conn());
}

AziendaProva::~AziendaProva() = default;

void AziendaProva::Esegui(const QString& sql)
{
    m_prova->Db().Execute(m_prova->Conn(), sql);
}

void AziendaProva::Blocca(const QString& tipo, int anno)
{
    Esegui(QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Stato) VALUES (%1, %2, 1, '0')")
               .arg(UtilComuni::ValoreSql(tipo, TipoTesto))
               .arg(anno));
}

QStringList AziendaProva::Impronta()
{
    QStringList righe;
    RecDat rs;
    for (const TabellaImpronta& t : kTabelle) {
        // A table that does not exist adds no lines instead of failing, so the names in kTabelle
        // must match the schema for their rows to count.
        if (!m_prova->Db().EsisteTabella(m_prova->Conn(), QString::fromLatin1(t.tabella))) continue;
        // The aliases give all tables the same three column names, so the loop below need not know
        // that FatXmlTest calls its year XmlAnno.
        const QString nome =
            rs.Open(m_prova->Db(), m_prova->Conn(), QString(),
                    QStringLiteral("SELECT %1 AS a, %2 AS n, %3 AS r FROM %4").arg(t.anno, t.numero, t.riga, t.tabella),
                    false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            righe.append(QStringLiteral("%1 %2/%3 %4")
                             .arg(QString::fromLatin1(t.tabella), rs.Value(nome, "a").toString(),
                                  rs.Value(nome, "n").toString(), rs.Value(nome, "r").toString()));
        }
        rs.Close(nome);
    }
    // StessaImpronta compares the lists in order, and a SELECT without ORDER BY promises none.
    righe.sort();
    return righe;
}

QStringList AziendaProva::RigheDi(const QStringList& impronta, const QString& documento, const QString& famiglia)
{
    QStringList righe;
    for (const QString& riga : impronta) {
        const QString tabella = riga.section(u' ', 0, 0);
        // The FatXml tables begin with "Fat" too, so that family must exclude them: "FatDett
        // 2023/1 1" and "FatXmlDett 2023/1 1" belong to different documents.
        const bool diFamiglia = famiglia == QLatin1String("FatXml")
                                    ? tabella.startsWith(QLatin1String("FatXml"))
                                    : tabella.startsWith(famiglia) && !tabella.startsWith(QLatin1String("FatXml"));
        if (diFamiglia && riga.section(u' ', 1, 1) == documento && !OrfaniProva().contains(riga)) righe.append(riga);
    }
    return righe;
}

// Each text must equal the line Impronta writes for the matching insert: table, year/number, then
// the column kTabelle names for the row, such as RigLiv 99 in "DdtLiv 2023/1 99".
QStringList OrfaniProva()
{
    return {QStringLiteral("DdtDett 2021/9 1"),     QStringLiteral("DdtLiv 2023/1 99"),
            QStringLiteral("DdtMatr 2023/1 98"),    QStringLiteral("DdtSpese 2021/9 1"),
            QStringLiteral("FatDetFe 2023/1 97"),   QStringLiteral("FatDett 2021/9 1"),
            QStringLiteral("FatLiv 2023/1 99"),     QStringLiteral("FatMatr 2023/1 98"),
            QStringLiteral("FatScadenze 2021/8 1"), QStringLiteral("FatSpese 2021/9 1"),
            QStringLiteral("FatXmlDett 2021/9 1")};
}
