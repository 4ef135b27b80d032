/*
 * Sets up the company the posting tests work on, runs the posting engine on single invoices and
 * turns the rows it writes into comparable text. SetUp fills the menu parameters and master tables
 * and then creates m_contab; Fattura stores an invoice, which Registra needs before it can compute
 * the footer and have the engine write the entry. Movimenti, Righe and Sbilanciate then read the
 * transit tables MovPnTesFatt, MovPnDettFatt and MovPnIvaFatt, always for invoices of 2024. The
 * parameters in m_menu also supply the VAT account when a causal has none.
 */
#include "tests/posting/aziendacontab.h"

#include "frame/arith/impostazioni_arith.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A stored value as the expected files write it, the same on every engine:
// amounts and rates as exact decimals ("24.2"), dates "dd/mm/yyyy", the rest as text.
QString Testo(const QString& colonna, const QVariant& valore)
{
    const QString c = colonna.toLower();
    if (c.startsWith(u"data")) return UtilComuni::ConvData(valore).toString(QStringLiteral("dd/MM/yyyy"));
    // Names match by prefix, so ImportoMon counts as an amount like Importo. Account codes match
    // no prefix and stay text, which keeps the leading zeros of "000001".
    for (const char16_t* importo : {u"importo", u"imposta", u"imponibile", u"impventilazione", u"cambio"})
        if (c.startsWith(QStringView(importo))) return Currency::fromVariant(valore).toString();
    return valore.toString();
}

}  // namespace

// The expected entry of a case, from tests/posting/attesi/<nome>.txt.
// CARDELLO_RIGENERA_ATTESI=1 writes the files from what the engine gives
// instead, for a reviewer to check line by line.
void ConfrontaAtteso(const QString& nome, const QString& ottenuto)
{
    const QString percorso = QStringLiteral(CARDELLO_ATTESI_DIR "/") + nome + QStringLiteral(".txt");
    QFile file(percorso);
    // This branch returns before any comparison, so with the variable set to 1 a difference cannot
    // fail the test. Unset or not a number reads as 0 and compares.
    if (qEnvironmentVariableIntValue("CARDELLO_RIGENERA_ATTESI") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ottenuto.toUtf8());
        return;
    }
    // A failed ASSERT leaves only this function: the calling test is marked as failed but carries
    // on.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << percorso.toStdString();
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), ottenuto.toStdString()) << nome.toStdString();
}

void SuContab::SetUp()
{
    SuPiede::SetUp();
    // A skip raised in the base SetUp returns only from that method, so it is checked again here
    // before the database is used.
    if (IsSkipped()) return;
    giDecImportiDitta = 2;
    gsMonetaDitta = QStringLiteral("Euro");
    gsCodEuro = QStringLiteral("Euro");
    // An account takes three parameters: Gruppo, Mastro and Conto. The VAT accounts for sales, 06
    // 06 000001, and split payment, 06 06 000003, differ in the last part, so an entry shows which
    // one was taken.
    const QList<QPair<QString, QString>> parametri = {
        {"CoGe.AnnoCorr", "2024"},           {"CoGe.DataInizCont", "01/01/2024"},
        {"CoGe.DataFineCont", "31/12/2024"}, {"CoGe.ApertoPrec", "N"},
        {"CoGe.IvaCassaAttiva", "N"},        {"CauCon.GruppoArr", "05"},
        {"CauCon.MastroArr", "03"},          {"CauCon.ContoArr", "000099"},
        {"CauCon.GruppoOmaggi", "07"},       {"CauCon.MastroOmaggi", "02"},
        {"CauCon.ContoOmaggi", "000001"},    {"CauCon.CausOmaggi", "OMA"},
        {"CauCon.GruppoAnt", "06"},          {"CauCon.MastroAnt", "05"},
        {"CauCon.ContoAnt", "000001"},       {"CauCon.CausAnticipi", "ANT"},
        {"CauCon.GruppoAbbPass", "07"},      {"CauCon.MastroAbbPass", "03"},
        {"CauCon.ContoAbbPass", "000001"},   {"CauCon.GruppoCassaCont", "05"},
        {"CauCon.MastroCassaCont", "01"},    {"CauCon.ContoCassaCont", "000001"},
        {"CauCon.CausIncasso", "INC"},       {"CauCon.GruppoIvaCassaC", "06"},
        {"CauCon.MastroIvaCassaC", "06"},    {"CauCon.ContoIvaCassaC", "000002"},
        {"CauCon.GruppoCliCorr", "06"},      {"CauCon.MastroCliCorr", "09"},
        {"CauCon.ContoCliCorr", "000001"},   {"Fat.CodIvaFattDett", "22"},
        {"CauCon.GruppoRitAccVen", "06"},    {"CauCon.MastroRitAccVen", "07"},
        {"CauCon.ContoRitAccVen", "000001"}, {"CauCon.GruppoIvaVen", "06"},
        {"CauCon.MastroIvaVen", "06"},       {"CauCon.ContoIvaVen", "000001"},
        {"CauCon.GruppoIvaSplit", "06"},     {"CauCon.MastroIvaSplit", "06"},
        {"CauCon.ContoIvaSplit", "000003"},
    };
    for (const auto& [chiave, valore] : parametri) Parametro(chiave, valore);

    // The inserts share one transaction, committed before m_contab is created, so the engine does
    // not start inside it.
    Db().BeginTrans(Conn());
    // The last two fields name one further column and its value, which is how a causal gets its
    // special trait: "VR" sets RevCharge to "S", "VW" sets CausRit to "RIT". Causals without one
    // fill the pair with IntraCee "N", as the insert needs a real column name there.
    const struct {
        const char* causale;
        const char* inValuta;
        const char* notaVar;
        const char* splitPay;
        const char* segnoPrinc;
        const char* altro;
        const char* valoreAltro;
    } causali[] = {
        {"V", "N", "N", "N", "D", "IntraCee", "N"},       {"NC", "N", "S", "N", "A", "IntraCee", "N"},
        {"VS", "N", "N", "S", "D", "IntraCee", "N"},      {"VR", "N", "N", "N", "D", "RevCharge", "S"},
        {"VI", "N", "N", "N", "D", "IntraCee", "S"},      {"VD", "S", "N", "N", "D", "IntraCee", "N"},
        {"VT", "N", "N", "N", "D", "Trasportatori", "S"}, {"VW", "N", "N", "N", "D", "CausRit", "RIT"},
        {"OMA", "", "N", "N", "D", "IntraCee", "N"},      {"ANT", "", "N", "N", "A", "IntraCee", "N"},
        {"INC", "", "N", "N", "D", "IntraCee", "N"},      {"INV", "S", "N", "N", "D", "IntraCee", "N"},
    };
    for (const auto& c : causali) {
        Valori v{{"Causale", c.causale},   {"InValuta", c.inValuta},     {"NotaVar", c.notaVar},
                 {"SplitPay", c.splitPay}, {"SegnoPrinc", c.segnoPrinc}, {c.altro, c.valoreAltro}};
        // Only the causals starting with V and "NC" get a VAT account and a register type. "INV"
        // starts with I, so like "OMA", "ANT" and "INC" it is inserted without them.
        if (QString::fromLatin1(c.causale).startsWith(u'V') || QString::fromLatin1(c.causale) == u"NC")
            v << qMakePair(QStringLiteral("IvaGruppo"), QVariant("06"))
              << qMakePair(QStringLiteral("IvaMastro"), QVariant("06"))
              << qMakePair(QStringLiteral("IvaConto"), QVariant("000001"))
              << qMakePair(QStringLiteral("TipoCausale"), QVariant("V"))
              << qMakePair(QStringLiteral("TipoReg"), QVariant("V"));
        Inserisci(QStringLiteral("Causali"), v);
    }
    // The causal "VW" points to. Its account 06 08 000001 differs from 06 07 000001 of
    // CauCon.*RitAccVen, so the entry tells which source was used.
    Inserisci(
        QStringLiteral("Causali"),
        {{"Causale", "RIT"}, {"SegnoPrinc", "D"}, {"PartGruppo", "06"}, {"PartMastro", "08"}, {"PartConto", "000001"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"},
                                             {"Mastro", "01"},
                                             {"Conto", "000001"},
                                             {"Tipo", "C"},
                                             {"PartIva", "01234567890"},
                                             {"BlackList", "N"},
                                             {"CCorrente", "IT00"}});
    Inserisci(QStringLiteral("PianoConti"), {{"Gruppo", "06"}, {"Mastro", "01"}, {"Conto", "000002"}, {"Tipo", "C"}});
    Inserisci(QStringLiteral("PagTipi"), {{"PagTipo", "RI"},
                                          {"TipoEffetto", "0"},
                                          {"AddBolli", "N"},
                                          {"RegIncAut", "S"},
                                          {"Gruppo", "05"},
                                          {"Mastro", "02"},
                                          {"Conto", "000001"},
                                          {"Causale", "INC"}});
    // Must come before the UPDATE below, which has no WHERE and so changes this row together with
    // the payments already in the table.
    Inserisci(QStringLiteral("Pagamenti"), {{"Pagamento", "RIM"}, {"PagTipo", "RI"}, {"NumScad", 0}});
    // Payments at sight: one instalment of the whole amount.
    Esegui(QStringLiteral("UPDATE Pagamenti SET Decorrenza = 'D', Periodicita = 'M', NumScad = 0, NumGGMM = 1"));
    // Prefix "A" leads to activity 1, whose IvaRiep row has a start date in IvaPerCassaDa; prefix
    // "T" leads to activity 2, whose row is inserted without one. A test changes setup by giving
    // its invoice another PreDoc.
    Inserisci(QStringLiteral("LibriIva"), {{"Anno", 2024}, {"TipoReg", "V"}, {"Pref", "A"}, {"Attivita", "1"}});
    Inserisci(QStringLiteral("LibriIva"), {{"Anno", 2024}, {"TipoReg", "V"}, {"Pref", "T"}, {"Attivita", "2"}});
    Inserisci(QStringLiteral("IvaRiep"),
              {{"Anno", 2024}, {"DitAttivita", "1"}, {"TipoLiq", "M"}, {"IvaPerCassaDa", QDate(2024, 1, 1)}});
    Inserisci(QStringLiteral("IvaRiep"), {{"Anno", 2024}, {"DitAttivita", "2"}, {"TipoLiq", "T"}});
    // The table name starts with a digit, so it is no plain SQL identifier and is written through
    // NomeSql for the dialect in use.
    Inserisci(SqlDialetto::NomeSql(DialettoDb(), QStringLiteral("0_TiskenTab")),
              {{"PercDirittiCommissione", 5.0},
               {"CauDirCommissione", "DIR"},
               {"GrConferimenti", "08"},
               {"MaConferimenti", "01"},
               {"ContoConferimenti", "000001"},
               {"GrDirittiCommissione", "08"},
               {"MaDirittiCommissione", "02"},
               {"ContoDirittiCommissione", "000001"}});
    Db().CommitTrans(Conn());
    m_contab = std::make_unique<scContabFat>(Azienda());
}

void SuContab::Fattura(int numRif, const Valori& testata, const QList<double>& righe)
{
    Valori base{{"DataDoc", QDate(2024, 3, 15)},
                {"PreDoc", "A"},
                {"NumDoc", numRif},
                {"Stato", "S"},
                {"Cambio", 1.0},
                {"Tipo", "3"}};
    // A column in testata replaces the default of the same name in any case, and only new names
    // are appended, so base never holds a column twice. For example {"predoc", "T"} changes PreDoc
    // and keeps the other five defaults.
    for (const auto& voce : testata) {
        bool trovata = false;
        for (auto& b : base)
            if (b.first.compare(voce.first, Qt::CaseInsensitive) == 0) {
                b.second = voce.second;
                trovata = true;
            }
        if (!trovata) base << voce;
    }
    Testata(numRif, base);
    // Rows are numbered from 1 in the order of the values; an empty list leaves a header without
    // rows.
    int riga = 0;
    for (double valore : righe) {
        ++riga;
        Riga(numRif, riga, QStringLiteral("22"), valore, {{"SoggRitAcc", "N"}});
    }
}

SuContab::Esito SuContab::Registra(int numRif, const QString& causale, double diffCambi)
{
    const auto piede = Calcola(numRif);
    EXPECT_EQ(piede->oiNumErrori, 0) << piede->osErrori.toStdString();
    // With the invoice in euro at rate 1 the two footers are the same, so one object is passed for
    // both. Footer errors only mark the test as failed: the posting still runs.
    return Registra(numRif, causale, *piede, *piede, QStringLiteral("Euro"), 1, diffCambi);
}

SuContab::Esito SuContab::Registra(int numRif, const QString& causale, scCalcPiedeFat& piede, scCalcPiedeFat& piedeVal,
                                   const QString& monetaVal, double cambioVal, double diffCambi)
{
    // Called here and not in SetUp, so that parameters a test changes before Registra are already
    // in place.
    m_contab->LeggiImpostazioni();
    EXPECT_TRUE(m_contab->ApriFattura(2024, numRif));
    const CampiCausale c = m_contab->LeggiCausale(causale);
    // SplitPay takes no argument and answers from the state of m_contab, so it is asked after the
    // invoice and the causal have been read.
    bool split = m_contab->SplitPay();
    QString gruppo = c.IvaGruppo, mastro = c.IvaMastro, conto = c.IvaConto;
    // The causal's own account comes first, and only an empty Gruppo counts as none. "VS" has one,
    // so it keeps 06 06 000001 and split stays true.
    if (gruppo.isEmpty() && split) {
        gruppo = m_menu.parametri.value(QStringLiteral("CauCon.GruppoIvaSplit")).toString();
        mastro = m_menu.parametri.value(QStringLiteral("CauCon.MastroIvaSplit")).toString();
        conto = m_menu.parametri.value(QStringLiteral("CauCon.ContoIvaSplit")).toString();
    }
    // Last resort, reached when neither the causal nor the split payment parameters gave an
    // account. The sales account is used and split is cleared, so the entry is not posted as split
    // payment on it.
    if (gruppo.isEmpty()) {
        gruppo = m_menu.parametri.value(QStringLiteral("CauCon.GruppoIvaVen")).toString();
        mastro = m_menu.parametri.value(QStringLiteral("CauCon.MastroIvaVen")).toString();
        conto = m_menu.parametri.value(QStringLiteral("CauCon.ContoIvaVen")).toString();
        split = false;
    }
    const bool inValuta = c.InValuta.compare(u"S", Qt::CaseInsensitive) == 0;
    Esito e;
    // The first currency and rate are those of the entry, the second those of the invoice. With an
    // invoice rate of 1.1, "V" passes Euro at 1.0 and then the invoice's pair, while "VD" passes
    // the invoice's pair twice.
    m_contab->CreaMovPnFatt(piede, piedeVal, causale, c.InValuta, inValuta ? monetaVal : QStringLiteral("Euro"),
                            inValuta ? cambioVal : 1.0, monetaVal, cambioVal, diffCambi, gruppo, mastro, conto, e.err,
                            e.nerr, e.mancaCaus, e.mancaConto, c.NotaVar, split, false, &e.numRegPrinc);
    return e;
}

QString SuContab::Movimenti(int numRif)
{
    const QString chiave = QStringLiteral(" WHERE AnnoFat = 2024 AND NumRifFat = %1").arg(numRif);
    QSqlQuery q(Db().Database(Conn()));
    long primo = 0;
    QStringList righe;
    const auto riga = [&](const QString& prefisso, const QSqlRecord& r, const QStringList& salta) {
        QStringList parti{prefisso};
        for (int i = 0; i < r.count(); ++i) {
            // NULL columns are left out, while an empty text still prints as "name=". Names are
            // put in lower case because engines report them differently.
            if (r.isNull(i) || salta.contains(r.fieldName(i), Qt::CaseInsensitive)) continue;
            parti << r.fieldName(i).toLower() + u'=' + Testo(r.fieldName(i), r.value(i));
        }
        righe << parti.join(u' ');
    };
    q.exec(QStringLiteral("SELECT NumReg FROM MovPnTesFatt") + chiave + QStringLiteral(" ORDER BY NumReg"));
    // The numbers are collected first because q is reused below, and a new exec would discard the
    // result being read.
    QList<long> numeri;
    while (q.next()) numeri << q.value(0).toLongLong();
    // The lowest number is the base: registrations 41 and 42 print as T+0 and T+1, so the text
    // does not depend on earlier numbering.
    if (!numeri.isEmpty()) primo = numeri.first();
    const QStringList chiavi{QStringLiteral("Anno"), QStringLiteral("NumReg")};
    for (long numero : numeri) {
        const QString dove = QStringLiteral(" WHERE Anno = 2024 AND NumReg = %1").arg(numero);
        q.exec(QStringLiteral("SELECT * FROM MovPnTesFatt") + dove);
        q.next();
        riga(QStringLiteral("T+%1").arg(numero - primo), q.record(), chiavi);
        q.exec(QStringLiteral("SELECT * FROM MovPnIvaFatt") + dove + QStringLiteral(" ORDER BY RigaIva"));
        while (q.next()) riga(QStringLiteral("  I"), q.record(), chiavi);
        q.exec(QStringLiteral("SELECT * FROM MovPnDettFatt") + dove + QStringLiteral(" ORDER BY RigReg"));
        while (q.next()) riga(QStringLiteral("  R"), q.record(), chiavi);
    }
    // An invoice without registrations gives a single line break, not an empty text.
    return righe.join(u'\n') + u'\n';
}

QStringList SuContab::Sbilanciate(int numRif)
{
    QSqlQuery q(Db().Database(Conn()));
    // "D" rows count as positive and all others as negative: 122 against 100 and 22 gives 0. The
    // inner join leaves out a header without rows, which is therefore not reported.
    q.exec(QStringLiteral("SELECT d.NumReg, SUM(CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE -d.Importo END),"
                          " SUM(CASE WHEN d.DareAvere = 'D' THEN d.ImportoMon ELSE -d.ImportoMon END)"
                          " FROM MovPnDettFatt d INNER JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg"
                          " WHERE t.AnnoFat = 2024 AND t.NumRifFat = %1 GROUP BY d.NumReg ORDER BY d.NumReg")
               .arg(numRif));
    QStringList sbilanciate;
    while (q.next()) {
        // The totals are tested as Currency because SUM may return a floating-point number with a
        // tiny remainder instead of zero.
        const Currency importo = Currency::fromVariant(q.value(1)), mon = Currency::fromVariant(q.value(2));
        if (!importo.isZero() || !mon.isZero())
            sbilanciate << QStringLiteral("%1: %2 / %3").arg(q.value(0).toString(), importo.toString(), mon.toString());
    }
    return sbilanciate;
}

long SuContab::Conta(const QString& sql)
{
    QSqlQuery q(Db().Database(Conn()));
    q.exec(sql);
    // A COUNT query returns a row even when it counts nothing, so -1 there means the query failed,
    // not zero.
    return q.next() ? q.value(0).toLongLong() : -1;
}

void SuContab::Guasto(const QString& tabella, const QString& condizione, const QString& evento)
{
    // The object is kept in m_guasti so that the failure outlasts this call. Its constructor takes
    // evento before condizione, the reverse of this method; both are QString, so a swap would go
    // unnoticed by the compiler.
    m_guasti.push_back(std::make_unique<GuastoIniettato>(Db(), Conn(), tabella, evento, condizione));
}

void SuContab::TogliGuasti()
{
    // Destroying the objects is what ends the injected failures.
    m_guasti.clear();
}

// The rows of one registration of the invoice (0 the main, 1 the next ...)
// as "rigreg tipo gruppo.mastro.conto side importo/importoMon [c counter-account]".
QStringList SuContab::Righe(int numRif, int quale)
{
    QSqlQuery q(Db().Database(Conn()));
    q.exec(QStringLiteral("SELECT NumReg FROM MovPnTesFatt WHERE AnnoFat = 2024 AND NumRifFat = %1 ORDER BY NumReg")
               .arg(numRif));
    // Moves forward quale + 1 times, so 0 stops on the first registration. If there are fewer, the
    // list is empty.
    for (int i = 0; i <= quale; ++i)
        if (!q.next()) return {};
    const long numReg = q.value(0).toLongLong();
    q.exec(QStringLiteral("SELECT RigReg, TipoPartita, GruppoPartita, MastroPartita, ContoPartita, DareAvere, Importo, "
                          "ImportoMon, GruppoCPartita, MastroCPartita, ContoCPartita FROM MovPnDettFatt "
                          "WHERE Anno = 2024 AND NumReg = %1 ORDER BY RigReg")
               .arg(numReg));
    QStringList righe;
    while (q.next()) {
        // One arg call takes all eight values, so a "%1" inside a stored text is not replaced in
        // turn.
        QString r = QStringLiteral("%1 %2 %3.%4.%5 %6 %7/%8")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), Currency::fromVariant(q.value(6)).toString(),
                             Currency::fromVariant(q.value(7)).toString());
        // Only a NULL GruppoCPartita drops the counter-account; an empty text would still print
        // the " c " part.
        if (!q.isNull(8))
            r +=
                QStringLiteral(" c %1.%2.%3").arg(q.value(8).toString(), q.value(9).toString(), q.value(10).toString());
        righe << r;
    }
    return righe;
}
