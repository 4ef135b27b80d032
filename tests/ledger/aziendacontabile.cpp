/*
 * Builds a small accounting company for the ledger tests and reads results back as text. SetUp
 * connects the program's globals to the test database and menu, then fills currencies, VAT codes,
 * posting reasons, accounts and payment terms. Tests add entries with Registrazione and invoices
 * with Fattura, run the code under test, and compare what Righe, Valore or Conta return.
 * Registrazione's defaults rely on codes that SetUp inserts, such as payment RD and currency Euro,
 * so the two must be changed together.
 */
#include "tests/ledger/aziendacontabile.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>
#include <cmath>

// Gives values one spelling whatever type the engine's driver returns, so one expected text serves
// all engines. Null becomes "-", a date its ISO form, and a number two decimals unless they are
// zero: 12.5 gives "12.50" and 1200 gives "1200".
QString Formatta(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return QStringLiteral("-");
    switch (valore.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        QString testo = QString::number(valore.toDouble(), 'f', 2);
        if (testo.endsWith(QLatin1String(".00"))) testo.chop(3);
        // A tiny negative such as -0.001 rounds to "-0.00", is cut to "-0" and must read as plain
        // zero.
        return testo == QLatin1String("-0") ? QStringLiteral("0") : testo;
    }
    case QMetaType::QDate: return valore.toDate().toString(Qt::ISODate);
    // The time is dropped, so a date column reads the same whether the driver returns a date or a
    // date with time.
    case QMetaType::QDateTime: return valore.toDateTime().date().toString(Qt::ISODate);
    default: {
        bool numero = false;
        const double d = valore.toString().toDouble(&numero);
        // Decimals that arrive as text are formatted like numbers, "12.5" giving "12.50". The dot
        // is required so that codes keep their form: "000001" is numeric too, but must not lose
        // its zeros.
        if (numero && valore.toString().contains(QLatin1Char('.'))) return Formatta(d);
        return valore.toString();
    }
    }
}

void SuContabilita::SetUp()
{
    SuAzienda::SetUp();
    // A skipped base SetUp leaves no database to fill, so the globals are not touched either.
    if (IsSkipped()) return;
    ggDb = &Db();
    gsNomeConn = Conn();
    ggMenuClient = &m_menu;
    // The dialect is shared by the whole program rather than held by the fixture, so each test
    // sets it to that of the engine it runs on.
    UtilComuni::ImpostaDialetto(DialettoDb());
    giDecImportiDitta = 2;
    gsMonetaDitta = QStringLiteral("Euro");
    gsCodEuro = QStringLiteral("Euro");
    m_menu.utente = QStringLiteral("ANNA");
    // The accounting year here is 2026, the same year that Registrazione and Fattura put in their
    // rows by default.
    for (const auto& [chiave, valore] : QList<QPair<QString, QString>>{{"CoGe.AnnoCorr", "2026"},
                                                                       {"CoGe.DataInizCont", "01/01/2026"},
                                                                       {"CoGe.DataFineCont", "31/12/2026"},
                                                                       {"CoGe.ApertoPrec", "N"},
                                                                       {"Coge.Azzera", "S"},
                                                                       {"Coge.AnnoAzzera", "0"},
                                                                       {"Fat.ContFatt", "N"},
                                                                       {"Fat.FattCreaScad", "N"}})
        m_menu.parametri.insert(chiave, valore);

    Inserisci("Monete", {{"Moneta", "Euro"}, {"NumDec", 2}, {"Operatore", "/"}});
    Inserisci("Monete", {{"Moneta", "USD"}, {"NumDec", 2}, {"Operatore", "/"}});
    Inserisci("TabIva", {{"Iva", "22"}, {"Aliquota", 22.0}});
    Inserisci("TabIva", {{"Iva", "RC"}, {"Aliquota", 22.0}, {"RevCharge", "S"}});
    // The first three columns are common to the posting reasons, while altri holds what only some
    // of them set. VR names RIT as its CausRit, so those two rows belong together.
    const struct {
        const char* causale;
        const char* tipoCausale;
        const char* tipoReg;
        Valori altri;
    } causali[] = {
        {"V", "V", "V", {}},
        {"VS", "VS", "V", {}},
        {"NC", "V", "V", {}},
        {"AP", "AP", "", {}},
        {"RIT", "RI", "V", {}},
        {"VR", "V", "V", {{"CausRit", "RIT"}}},
        {"ACE", "A", "A", {{"IntraCee", "S"}}},
        {"OM", "OM", "V", {}},
        {"RCM", "V", "V", {{"RevCharge", "M"}}},
        {"VUSD", "V", "V", {{"InValuta", "S"}}},
    };
    for (const auto& c : causali)
        Inserisci(
            "Causali",
            UnisciValori({{"Causale", c.causale}, {"TipoCausale", c.tipoCausale}, {"TipoReg", c.tipoReg}}, c.altri));
    Inserisci("PianoConti", {{"Gruppo", "05"},
                             {"Mastro", "01"},
                             {"Conto", "000001"},
                             {"Tipo", "3"},
                             {"Banca", "B1"},
                             {"CCorrente", "CC1"},
                             {"RagRB", "R1"}});
    // Same type as the account above but without bank details, so tests have both situations at
    // hand.
    Inserisci("PianoConti", {{"Gruppo", "05"}, {"Mastro", "01"}, {"Conto", "000002"}, {"Tipo", "3"}});
    Inserisci("PianoConti", {{"Gruppo", "06"},
                             {"Mastro", "01"},
                             {"Conto", "000001"},
                             {"Tipo", "2"},
                             {"Banca", "FB"},
                             {"CCorrente", "FCC"},
                             {"RagRB", "FR"}});
    Inserisci("PagTipi", {{"PagTipo", "1"}, {"RegIncAut", "N"}});
    // Differs from type 1 in RegIncAut. Payment RIA below uses this type, and otherwise has the
    // same values as RD.
    Inserisci("PagTipi", {{"PagTipo", "9"}, {"RegIncAut", "S"}});
    Inserisci("Pagamenti", {{"Pagamento", "RD"},
                            {"PagTipo", "1"},
                            {"Decorrenza", "D"},
                            {"Periodicita", "M"},
                            {"NumScad", 0},
                            {"NumGGMM", 1}});
    // Three instalments and no Decorrenza, unlike RD and RIA, which set Decorrenza to D and
    // NumScad to 0.
    Inserisci("Pagamenti",
              {{"Pagamento", "M3"}, {"PagTipo", "1"}, {"Periodicita", "M"}, {"NumScad", 3}, {"NumGGMM", 1}});
    Inserisci("Pagamenti", {{"Pagamento", "RIA"},
                            {"PagTipo", "9"},
                            {"Decorrenza", "D"},
                            {"Periodicita", "M"},
                            {"NumScad", 0},
                            {"NumGGMM", 1}});
}

void SuContabilita::TearDown()
{
    // The lock recordset is closed first, while ggDb still points at the database.
    ggGestRs().Close(gsNomeRsLock);
    ggMenuClient = nullptr;
    ggDb = nullptr;
}

// Writes one entry as a header, a detail row for each line and a VAT row for the lines that carry
// tax. The suffix famiglia completes the three table names, so the same entry can be written to
// parallel sets of tables.
void SuContabilita::Registrazione(const QString& famiglia, long numReg, const QString& causale,
                                  const QList<RigaPn>& righe, const Valori& testata)
{
    // A complete header, so that a test passes in testata only the columns that matter to it.
    const Valori base{{"Anno", 2026},
                      {"NumReg", static_cast<qlonglong>(numReg)},
                      {"DataReg", QDate(2026, 3, 10)},
                      {"Causale", causale},
                      {"Pagamento", "RD"},
                      {"PreDoc", "A"},
                      {"NumDoc", "15"},
                      {"DataDoc", QDate(2026, 3, 10)},
                      {"PreProt", "A"},
                      {"NumProt", 15},
                      {"DataProt", QDate(2026, 3, 10)},
                      {"Moneta", "Euro"},
                      {"Cambio", 1.0},
                      {"AnnoFat", 2026},
                      {"NumRifFat", 15},
                      {"Banca", "HB"},
                      {"RagRB", "HR"}};
    const Valori t = UnisciValori(base, testata);
    Inserisci(QStringLiteral("MovPnTes") + famiglia, t);
    // Detail and VAT rows take their keys from the merged header, so a value given in testata
    // reaches them as well. Column names match whatever their case, and a column the header lacks
    // gives an invalid QVariant.
    const auto daTestata = [&](const char* colonna) {
        for (const auto& [c, v] : t)
            if (c.compare(QLatin1String(colonna), Qt::CaseInsensitive) == 0) return v;
        return QVariant();
    };
    int rig = 0;
    for (const RigaPn& r : righe) {
        // Numbering starts at 1 and follows the order of righe; the same number serves as RigReg,
        // RigLiv and, for VAT, RigaIva.
        ++rig;
        // The account is written with spaces: "05 01 000001" gives group 05, master 01 and account
        // 000001. A missing part becomes an empty string, because value() does not fail beyond the
        // end of the list.
        const QStringList conto = r.conto.split(u' ');
        Inserisci(QStringLiteral("MovPnDett") + famiglia, {{"Anno", daTestata("Anno")},
                                                           {"NumReg", static_cast<qlonglong>(numReg)},
                                                           {"RigReg", rig},
                                                           {"RigLiv", rig},
                                                           {"PreProt", daTestata("PreProt")},
                                                           {"NumProt", daTestata("NumProt")},
                                                           {"DataProt", daTestata("DataProt")},
                                                           {"PreDoc", daTestata("PreDoc")},
                                                           {"NumDoc", daTestata("NumDoc")},
                                                           {"DataDoc", daTestata("DataDoc")},
                                                           {"TipoPartita", r.tipo},
                                                           {"GruppoPartita", conto.value(0)},
                                                           {"MastroPartita", conto.value(1)},
                                                           {"ContoPartita", conto.value(2)},
                                                           {"TipoCPartita", r.tipoC},
                                                           {"DareAvere", r.dareAvere},
                                                           {"Importo", r.importo},
                                                           {"ImportoMon", r.mon < 0 ? r.importo : r.mon},
                                                           {"Imposta", r.imposta},
                                                           {"ImpostaMon", r.imposta},
                                                           {"Iva", r.iva},
                                                           {"Forzatura", r.forzatura},
                                                           {"Cambio", 1.0}});
        if (!r.iva.isNull() && r.imposta != 0)
            Inserisci(QStringLiteral("MovPnIva") + famiglia, {{"Anno", daTestata("Anno")},
                                                              {"NumReg", static_cast<qlonglong>(numReg)},
                                                              {"RigaIva", rig},
                                                              {"TipoPartita", "3"},
                                                              {"Iva", r.iva},
                                                              {"Imponibile", r.importo},
                                                              {"ImponibileMon", r.importo},
                                                              {"Imposta", r.imposta},
                                                              {"ImpostaMon", r.imposta}});
    }
}

// Inserts only the invoice header. The document number equals numRif, so invoices with different
// references also differ in number, and altri supplies further columns.
void SuContabilita::Fattura(long numRif, const Valori& altri)
{
    Inserisci("FatTest", UnisciValori({{"Anno", 2026},
                                       {"NumRif", static_cast<qlonglong>(numRif)},
                                       {"FattDocumento", "FT"},
                                       {"PreDoc", "A"},
                                       {"NumDoc", static_cast<qlonglong>(numRif)},
                                       {"DataDoc", QDate(2026, 3, 10)},
                                       {"Stato", "C"},
                                       {"AnnoCont", 2026},
                                       {"NumCont", 1}},
                                      altri));
}

// Returns one line per record with columns joined by "|", as in "2026|15|-" for a null third
// column. No records give an empty string. Rows come in the order the query yields them, so a
// query that may return several needs an ORDER BY for a stable comparison.
QString SuContabilita::Righe(const QString& sql)
{
    RecDat rs;
    // Opened with an empty name; the name Open returns is the one the later calls must use.
    const QString nome = rs.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    QStringList righe;
    const auto campi = rs.Fields(nome);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (int i = 0; i < campi.size(); ++i) valori << Formatta(rs.ValueNull(nome, campi[i].nome));
        righe << valori.join(u'|');
    }
    return righe.join(u'\n');
}

// Reads the first column of the first record and ignores the rest. No record gives an invalid
// QVariant, which Formatta shows as "-" just like a null column.
QVariant SuContabilita::Valore(const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    return rs.NoRecords(nome) ? QVariant() : rs.ValueNull(nome, rs.Fields(nome).first().nome);
}

// The filter is placed in the statement as it is, so it must be a full SQL condition without
// "where"; an empty one counts the whole table. The alias n gives the count a column name, which
// Valore needs because it reads fields by name.
long SuContabilita::Conta(const QString& tabella, const QString& filtro)
{
    return UtilComuni::ConvNumero(Valore(QStringLiteral("Select count(*) as n from ") + tabella
                                         + (filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro)));
}
