/*
 * Builds the company the stock tests run on and gives them the steps to stage, lock, post and read
 * back movements. SetUp points process-wide globals at the test's database, menu and windows, then
 * inserts the base records; TearDown takes the globals back before the base class ends. A test
 * stages rows with Testata, RigaApp and LivelloApp, takes the lock with Blocca and runs the
 * engine, or leaves the whole sequence to Posta for a movement of one row. The query helpers then
 * return the outcome as texts or numbers to compare.
 */
#include "tests/stock/aziendamag.h"

#include "engines/stock/aggmovmagdaapp.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "tests/stock/impostazionimag.h"

namespace {

// Gives a database value one text form, so that expected results don't depend on the type a driver
// returns: null becomes "NULL", a date-time loses its time, and a number keeps at most four
// decimals.
QString Testo(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull()) return QStringLiteral("NULL");
    if (valore.typeId() == QMetaType::QDate) return valore.toDate().toString(Qt::ISODate);
    if (valore.typeId() == QMetaType::QDateTime) return valore.toDateTime().date().toString(Qt::ISODate);
    bool numero = false;
    const double d = valore.toDouble(&numero);
    // A text made of digits converts to a number too, so the type is checked as well: the
    // warehouse "01" stays "01" and does not become "1".
    if (numero && valore.typeId() != QMetaType::QString) {
        // 5.73 is written "5.7300" and trimmed to "5.73". 10 is written "10.0000" and trimmed to
        // "10.", where the point stops the loop before it eats the zero of the ten.
        QString t = QString::number(d, 'f', 4);
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
        // A tiny negative such as -0.00001 is trimmed to "-0" and shown as "0". A test about the
        // sign of a zero must therefore ask the database itself.
        return t == QLatin1String("-0") ? QStringLiteral("0") : t;
    }
    return valore.toString();
}

}  // namespace

void SuMagazzino::SetUp()
{
    SuAzienda::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it uses the database.
    if (IsSkipped()) return;
    // The globals outlive the test while the menu and windows they point at are members of the
    // fixture, so whatever is set here must be taken back in TearDown.
    ggDb = &Db();
    gsNomeConn = Conn();
    ggMenuClient = &m_menu;
    UtilComuni::ImpostaDialetto(DialettoDb());
    ImpostaAziendaMagazzinoProva();
    m_menu.utente = QStringLiteral("prova");
    m_menu.parametri.insert(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
    m_menu.parametri.insert(QStringLiteral("Mag.AggForArt"), QStringLiteral("S"));
    ImpostaFinestreMagazzino(&m_finestre);
    m_msg = std::make_unique<MessaggiScriptati>();

    // One transaction holds all the base records, which spares a commit for each insert.
    Db().BeginTrans(Conn());
    Inserisci(QStringLiteral("Monete"), {{"Moneta", "Euro"}, {"NumDec", 2}, {"NumDecGest", 2}, {"Operatore", "/"}});
    Inserisci(QStringLiteral("Monete"), {{"Moneta", "L."}, {"NumDec", 0}, {"NumDecGest", 0}, {"Operatore", "/"}});
    Inserisci(QStringLiteral("TabIva"), {{"Iva", "22"}, {"Aliquota", 22.0}});
    Inserisci(QStringLiteral("TabIva"), {{"Iva", "10"}, {"Aliquota", 10.0}});
    // The members follow the order of the MagCausali fields written below, so a new member needs
    // its place in every row. In valorizza, "P" values an unload at the weighted average and "U"
    // at the last cost; a progr of 2 makes CNT move ProgrQta2.
    const struct {
        const char* codice;
        const char* tipoMov;
        const char* carScar;
        const char* segno;
        const char* prov;
        const char* dest;
        int progr;
        const char* medioCar;
        const char* medioPon;
        const char* costoUlt;
        const char* acqVen;
        const char* valorizza;
        const char* ripart;
    } causali[] = {
        {"CAR", "N", "C", "+", "F", "M", 0, "S", "S", "S", "A", "N", "V"},
        {"SCA", "N", "S", "+", "M", "F", 0, "N", "N", "N", "V", "P", ""},
        {"RES", "N", "C", "-", "F", "M", 0, "S", "S", "S", "A", "N", ""},
        {"TRA", "N", "S", "+", "M", "M", 0, "N", "N", "N", "", "U", ""},
        {"INV", "V", "C", "+", "N", "M", 0, "S", "S", "N", "", "N", ""},
        {"CNT", "N", "N", "+", "M", "N", 2, "N", "N", "N", "", "N", ""},
        {"PRO", "N", "C", "+", "N", "M", 0, "N", "N", "N", "", "N", ""},
        {"CMP", "N", "S", "+", "M", "N", 0, "N", "N", "N", "", "N", ""},
    };
    for (const auto& c : causali)
        Inserisci(QStringLiteral("MagCausali"), {{"MagCausale", c.codice},
                                                 {"TipoMov", c.tipoMov},
                                                 {"CarScar", c.carScar},
                                                 {"Segno", c.segno},
                                                 {"Prov", c.prov},
                                                 {"Dest", c.dest},
                                                 {"QualeProgrQta", c.progr},
                                                 {"AggMedioCar", c.medioCar},
                                                 {"AggMedioPon", c.medioPon},
                                                 {"AggCostoUlt", c.costoUlt},
                                                 {"AcqVen", c.acqVen},
                                                 {"ValorizzScarico", c.valorizza},
                                                 {"RipartSpese", c.ripart}});
    // The list has no member for the kit causal and PRO comes before CMP in it, so the link is
    // written once both rows exist.
    Esegui(QStringLiteral("UPDATE MagCausali SET MagCausaleDiBa = 'CMP' WHERE MagCausale = 'PRO'"));
    Inserisci(QStringLiteral("Articoli"), {{"Articolo", "ART1"},
                                           {"Descrizione", "Vite"},
                                           {"ArtUM", "PZ"},
                                           {"ArtMag", "S"},
                                           {"FlagLivLis", 0},
                                           {"IvaVendite", "22"},
                                           {"Maggior", 10.0}});
    // Same setup as ART1, but without Maggior.
    Inserisci(QStringLiteral("Articoli"), {{"Articolo", "ART2"},
                                           {"Descrizione", "Dado"},
                                           {"ArtUM", "PZ"},
                                           {"ArtMag", "S"},
                                           {"FlagLivLis", 0},
                                           {"IvaVendite", "22"}});
    Inserisci(QStringLiteral("Articoli"), {{"Articolo", "TG"},
                                           {"Descrizione", "Maglia"},
                                           {"ArtUM", "PZ"},
                                           {"ArtMag", "S"},
                                           {"LivGruppo1", "TAGLIE"},
                                           {"FlagLivLis", 2}});
    Inserisci(QStringLiteral("Articoli"), {{"Articolo", "VUOTO"},
                                           {"Descrizione", "Senza livelli"},
                                           {"ArtUM", "PZ"},
                                           {"ArtMag", "S"},
                                           {"LivGruppo1", ""},
                                           {"FlagLivLis", 0}});
    Inserisci(
        QStringLiteral("Articoli"),
        {{"Articolo", "NOMAG"}, {"Descrizione", "Servizio"}, {"ArtUM", "PZ"}, {"ArtMag", "N"}, {"FlagLivLis", 0}});
    Db().CommitTrans(Conn());
}

// GoogleTest calls this after a skipped test too, so each step must also work when SetUp returned
// early.
void SuMagazzino::TearDown()
{
    m_msg.reset();
    ImpostaFinestreMagazzino(nullptr);
    // The lock's recordset is closed while the database is still open and ggDb still points at it;
    // the base TearDown has to stay last.
    ggGestRs().Close(QStringLiteral("LockMov"));
    ggDb = nullptr;
    gsNomeConn.clear();
    ggMenuClient = nullptr;
    // The dialect is process-wide as well: left on PostgreSQL, it would carry over to a later test
    // that sets none.
    UtilComuni::ImpostaDialetto(Dialetto::Sqlite);
    SuAzienda::TearDown();
}

// The context points into the fixture, so it must not be kept beyond the test.
ContestoAzienda SuMagazzino::Contesto()
{
    return {.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb(), .menu = &m_menu};
}

// Callers pass in altri the fields that differ, such as ImportoSpese 16 or MagazzinoDest "02".
// These have to win over the defaults in base when the two are merged.
void SuMagazzino::Testata(long numReg, const QString& causale, const QDate& data, const Valori& altri)
{
    const Valori base{{"Anno", 2024},
                      {"NumReg", static_cast<int>(numReg)},
                      {"DataReg", data},
                      {"MagCausale", causale},
                      {"MagazzinoProv", "01"},
                      {"MagazzinoDest", "01"},
                      {"GruppoCliFor", "08"},
                      {"MastroCliFor", "01"},
                      {"ContoCliFor", "000002"},
                      {"Moneta", "Euro"},
                      {"Cambio", 1.0},
                      {"ImportoSpese", 0.0}};
    Inserisci(QStringLiteral("MovMagTes"), UnisciValori(base, altri));
}

// RigLiv takes the same number as RigReg, so the levels, serials and lots of a row are staged
// under its row number. With FatCon 1, the quantity that moves the stock equals Qta.
void SuMagazzino::RigaApp(long numReg, long rigReg, const QString& articolo, double qta, double valUnitario,
                          const Valori& altri)
{
    // Rounding removes binary tails: 3 × 1.1 gives 3.3000000000000003 in a double, and the tests
    // expect 3.3.
    const double totale = UtilComuni::ArrotondaValore(qta * valUnitario, QStringLiteral("A"), 1, -2);
    const Valori base{{"Anno", 2024},
                      {"NumReg", static_cast<int>(numReg)},
                      {"RigReg", static_cast<int>(rigReg)},
                      {"RigLiv", static_cast<int>(rigReg)},
                      {"Articolo", articolo},
                      {"UM", "PZ"},
                      {"FatCon", 1.0},
                      {"Qta", qta},
                      {"QtaAggMag", qta},
                      {"ValUnitario", valUnitario},
                      {"ValTotale", totale},
                      {"ValEuro", totale},
                      {"ValLire", UtilComuni::ArrotondaValore(totale * 1936.27, QStringLiteral("A"), 1, 0)},
                      {"FlagStato", "0"}};
    Inserisci(QStringLiteral("MovMagDettApp"), UnisciValori(base, altri));
}

// Adds the level row alone and leaves the detail row as it is. The caller keeps the two in
// agreement, for example a detail of quantity 499 with 499 levels of quantity 1.
void SuMagazzino::LivelloApp(long numReg, long rigLiv, const QString& l1, const QString& l2, double qta,
                             double valUnitario, const Valori& altri)
{
    const double totale = UtilComuni::ArrotondaValore(qta * valUnitario, QStringLiteral("A"), 1, -2);
    const Valori base{{"Anno", 2024},
                      {"NumReg", static_cast<int>(numReg)},
                      {"RigLiv", static_cast<int>(rigLiv)},
                      {"Livello1", l1},
                      {"Livello2", l2},
                      {"UM", "PZ"},
                      {"Qta", qta},
                      {"QtaAggMag", qta},
                      {"ValUnitario", valUnitario},
                      {"ValTotale", totale},
                      {"ValEuro", totale},
                      {"ValLire", UtilComuni::ArrotondaValore(totale * 1936.27, QStringLiteral("A"), 1, 0)},
                      {"FlagStato", "0"}};
    Inserisci(QStringLiteral("MovMagLivApp"), UnisciValori(base, altri));
}

QString SuMagazzino::Blocca(long numReg)
{
    // The recordset name is fixed, so a fixture holds one lock at a time: the recordset of an
    // earlier call is closed before its name is used again.
    ggGestRs().Close(QStringLiteral("LockMov"));
    Blocco blocco;
    blocco.stato = QStringLiteral("0");
    blocco.tipo = QStringLiteral("M");
    blocco.anno = 2024;
    blocco.numReg = numReg;
    blocco.nomeRs = QStringLiteral("LockMov");
    blocco.descrizione = QStringLiteral("Il movimento");
    blocco.gestione = QStringLiteral("M");
    // A failed expectation does not stop the function, so the name is returned even when the lock
    // was not taken.
    EXPECT_EQ(BloccaDocumento(Contesto(), blocco), BloccoPreso);
    return blocco.nomeRs;
}

// Stages header and row, locks, posts and unlocks, in that order. Each call needs a new movement
// number, because it inserts the header again.
int SuMagazzino::Posta(long numReg, const QString& causale, const QDate& data, const QString& articolo, double qta,
                       double valUnitario, const Valori& altriTestata)
{
    Testata(numReg, causale, data, altriTestata);
    RigaApp(numReg, 1, articolo, qta, valUnitario);
    QString lock = Blocca(numReg);
    // The first false removes old live rows without reversing their effect, which suits a new
    // movement that has none. The last one says that the removal phase is not skipped.
    const int esito = AggMovMagDaApp(Contesto(), m_finestre, 2024, numReg, true, false, lock, false);
    // The lock is released whatever the result, so a test that looks at the phase left by a
    // failure must run the steps itself.
    SbloccaDocumento(lock, true);
    return esito;
}

// Values are looked up by column name, so a query should give its columns distinct names. No rows
// gives an empty list.
QList<QStringList> SuMagazzino::Righe(const QString& sql)
{
    RecDat recDat;
    const QString rs = recDat.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    QList<QStringList> righe;
    for (; !recDat.Eof(rs); recDat.MoveNext(rs)) {
        QStringList riga;
        for (const CampoTabella& campo : recDat.Fields(rs)) riga << Testo(recDat.ValueNull(rs, campo.nome));
        righe << riga;
    }
    return righe;
}

void SuMagazzino::SenzaAttesaSuiBlocchi()
{
    // Zero makes SQLite fail at once, but in PostgreSQL a lock_timeout of zero means waiting
    // without limit, hence the short 20 ms.
    if (Prova().MotoreDb() == Motore::Sqlite)
        Esegui("PRAGMA busy_timeout = 0");
    else
        Esegui("SET lock_timeout = '20ms'");
}

QStringList SuMagazzino::Riga(const QString& sql)
{
    const QList<QStringList> righe = Righe(sql);
    // With no rows the result is an empty list, so a comparison fails cleanly where first() would
    // be undefined.
    return righe.isEmpty() ? QStringList() : righe.first();
}

QVariant SuMagazzino::Valore(const QString& sql)
{
    RecDat recDat;
    const QString rs = recDat.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    // An invalid QVariant stands for "no row".
    if (recDat.NoRecords(rs)) return QVariant();
    return recDat.ValueNull(rs, recDat.Fields(rs).first().nome);
}

// Skips the four-decimal trimming of Testo, so an exact comparison suits values such as whole
// quantities.
double SuMagazzino::Numero(const QString& sql)
{
    return UtilComuni::ConvDouble(Valore(sql));
}

// COUNT returns a row even for an empty table, so 0 is a real count. The condition goes into the
// SQL as it is written.
long SuMagazzino::Conta(const QString& tabella, const QString& condizione)
{
    return Valore(QStringLiteral("SELECT COUNT(*) FROM ") + tabella
                  + (condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione))
        .toLongLong();
}

// A movement without a lock row gives an empty text, as an invalid QVariant does when converted.
// Type and year match those Blocca uses.
QString SuMagazzino::StatoLock(long numReg)
{
    return Valore(QStringLiteral("SELECT Stato FROM LockGest WHERE Tipo = 'M' AND Anno = 2024 AND NumReg = %1")
                      .arg(numReg))
        .toString();
}
