/*
 * Builds the queries of the document recovery lists and turns their records into list rows and
 * cells. The journal table is joined to itself, so a record carries a parent lock under P aliases
 * and one child lock, if there is one, under M aliases. LeggiElenco walks the records in query
 * order, keeps the first of each run with the same parent key, then adds whether the job is still
 * alive. CelleRiga finally applies the column functions to such a row. The walk compares a record
 * only with the one before it, so a query given to it must sort the records of one parent
 * together.
 */
#include "jobs/recovery/run/elencogiornale.h"

#include "engines/stock/fasimovimento.h"
#include "jobs/recovery/run/descrstato.h"
#include "jobs/recovery/run/presapasso.h"
#include "platform/data/cursore.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// ColonneElenco selects these fields and VoceDelCursore reads the same ones by name, so a field
// added, renamed or removed must change in both places.
const char* const kCampi[] = {"Tipo",  "Anno",  "NumReg",    "Utente",    "Ora",        "Gestione",
                              "Stato", "Varie", "PadreTipo", "PadreAnno", "PadreNumReg"};

// A parent row of type `tipo`, its code compared as the journal compares
// codes: trimmed and without regard to case, whatever the collation (an
// expression has none on SQLite). Written so that the index LockGest_Lavoro
// serves it, with the condition that index holds (schema/company/controllo.sql):
// every branch of a list's condition starts with it.
QString TipoLavoro(const ContestoAzienda& contesto, const char* tipo)
{
    return QStringLiteral("LockGest.Tipo <> '' AND UPPER(TRIM(LockGest.Tipo)) = ")
           + contesto.Lit(QString::fromLatin1(tipo), TipoTesto);
}

// Codes are trimmed here, so later tests for an empty code also hold for blanks; the user and
// Varie stay as stored. A Null number becomes 0, as QVariant converts it. Numbers are read as 64
// bits and narrowed to long, which has 32 bits on Windows.
VoceGiornale VoceDelCursore(const Cursore& cursore, const QString& prefisso)
{
    const auto valore = [&](const char* campo) { return cursore.Valore(prefisso + QLatin1String(campo)); };
    const auto codice = [&](const char* campo) { return valore(campo).toString().trimmed(); };
    // A Null time becomes a null QDateTime, which the time column writes as an empty cell.
    const QVariant ora = valore("Ora");
    return {.tipo = codice("Tipo"),
            .anno = valore("Anno").toInt(),
            .numReg = static_cast<long>(valore("NumReg").toLongLong()),
            .utente = valore("Utente").toString(),
            .ora = ora.isNull() ? QDateTime() : ora.toDateTime(),
            .gestione = codice("Gestione"),
            .stato = codice("Stato"),
            .varie = valore("Varie").toString(),
            .padreTipo = codice("PadreTipo"),
            .padreAnno = valore("PadreAnno").toInt(),
            .padreNumReg = static_cast<long>(valore("PadreNumReg").toLongLong())};
}

QString Numero(long valore)
{
    return QString::number(valore);
}

// The state text of a row whose job runs, or may run, on another workstation,
// with the user who started the job: the one the journal row keeps, which may
// not be the one whose program runs it now (the notice of a step names that one).
QString TestoVita(const RigaGiornale& riga, const QString& fase)
{
    // The user is trimmed only for display: "ANNA " with phase text "X" gives "In corso, avviato
    // da ANNA: X". Passing both values to one arg call keeps a percent sign in the user's name
    // from being taken for a placeholder.
    const QString utente = riga.padre.utente.trimmed();
    switch (riga.vita) {
    case VitaLavoro::InCorso: return QStringLiteral("In corso, avviato da %1: %2").arg(utente, fase);
    case VitaLavoro::Incerta: return QStringLiteral("Forse in corso, avviato da %1: %2").arg(utente, fase);
    case VitaLavoro::Ferma: break;
    }
    return fase;
}

// In a restore job the child's initial lock phase has a text of its own, because there it marks
// the start of the restore; other phases, and that same phase in other jobs, get the common
// movement text. A row without a child gives an empty cell.
QString TestoFiglio(const RigaGiornale& riga, const char* gestioneRipristino)
{
    if (!riga.figlio) return QString();
    if (StessoCodice(riga.padre.gestione, QLatin1String(gestioneRipristino))
        && StessoCodice(riga.figlio->stato, FasiMovimento::Bloccato))
        return QStringLiteral("Blocco della testata per inizio ripristino");
    return DescrStatoMov(riga.figlio->stato);
}

// The child's columns of the document lists: phase text, phase, year, number.
void ColonneFiglio(QList<ColonnaElenco>& colonne, const char* gestioneRipristino)
{
    // Position 6 counts on the order of ColonneComuni: the new column goes in after the parent's
    // phase flag and before abs. The function keeps only the pointer to the job code, so callers
    // must pass a string that outlives the list, such as a literal.
    colonne.insert(6, {QStringLiteral("Stato Mov."), 5350,
                       [gestioneRipristino](const RigaGiornale& r) { return TestoFiglio(r, gestioneRipristino); }});
    colonne.insert(7, {QStringLiteral("FlagStatoMOV"), 0,
                       [](const RigaGiornale& r) { return r.figlio ? r.figlio->stato : QString(); }});
    colonne.append({QStringLiteral("AnnoMov"), 0,
                    [](const RigaGiornale& r) { return r.figlio ? Numero(r.figlio->anno) : QString(); }});
    colonne.append({QStringLiteral("Mov"), 0,
                    [](const RigaGiornale& r) { return r.figlio ? Numero(r.figlio->numReg) : QString(); }});
}

// The LEFT JOIN keeps a parent that has no child. The test on the child's PadreTipo has to stay in
// the ON part: moved to WHERE it would throw those parents out, since their child fields are Null.
const QString kJoin = QStringLiteral(
    " FROM LockGest LEFT JOIN LockGest LockGestMov"
    " ON LockGest.NumReg = LockGestMov.PadreNumReg"
    " AND LockGest.Anno = LockGestMov.PadreAnno"
    " AND UPPER(TRIM(LockGest.Tipo)) = UPPER(TRIM(LockGestMov.PadreTipo)) AND LockGestMov.PadreTipo <> ''");

// User, year and number come first to bring one parent's records together for LeggiElenco. The
// child keys at the end fix which child comes first, and that is the one the list row shows.
const QString kOrdine = QStringLiteral(
    " ORDER BY LockGest.Utente, LockGest.Anno, LockGest.NumReg, LockGest.Tipo, LockGestMov.Tipo, LockGestMov.Anno, "
    "LockGestMov.NumReg");

}  // namespace

// Gives "LockGest.Tipo AS PTipo, LockGestMov.Tipo AS MTipo, LockGest.Anno AS PAnno" and so on. The
// prefixes are needed because both sides of the join have the same field names.
QString ColonneElenco()
{
    QStringList colonne;
    for (const char* campo : kCampi) {
        colonne << QStringLiteral("LockGest.%1 AS P%1").arg(QLatin1String(campo));
        colonne << QStringLiteral("LockGestMov.%1 AS M%1").arg(QLatin1String(campo));
    }
    return colonne.join(QStringLiteral(", "));
}

QString OrigineElenco()
{
    return kJoin;
}

// The outer parentheses let callers join several of these with OR, or add an AND, without changing
// what each one selects.
QString LavoroElenco(const ContestoAzienda& contesto, const char* tipo, const char* gestione)
{
    return QStringLiteral("(%1 AND UPPER(TRIM(LockGest.Gestione)) = %2)")
        .arg(TipoLavoro(contesto, tipo), contesto.Lit(QString::fromLatin1(gestione), TipoTesto));
}

QList<RigaGiornale> LeggiElenco(const ContestoAzienda& contesto, const ElencoGiornale& elenco)
{
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Il database aziendale non è aperto."),
                            QStringLiteral("Elenco"));
    Cursore cursore(*contesto.db, contesto.connessione, elenco.sql);
    QList<RigaGiornale> righe;
    QString utente;
    int anno = 0;
    long numero = 0;
    // The position counts query records, not list rows, because the step to the next record also
    // runs for skipped ones. A first parent with three children takes records 0 to 2, so the next
    // parent gets position 3.
    for (long posizione = 0; cursore.Avanza(); ++posizione) {
        RigaGiornale riga;
        riga.padre = VoceDelCursore(cursore, QStringLiteral("P"));
        const bool stessoPadre = riga.padre.utente.compare(utente, Qt::CaseInsensitive) == 0 && riga.padre.anno == anno
                                 && riga.padre.numReg == numero;
        utente = riga.padre.utente;
        anno = riga.padre.anno;
        numero = riga.padre.numReg;
        // What is skipped here is a further child of the parent already listed; the row keeps the
        // child of its first record.
        if (stessoPadre) continue;
        // MTipo is Null when the join found no child, and the row's child then stays unset, which
        // the child columns test before reading it.
        if (!cursore.Valore(QStringLiteral("MTipo")).isNull())
            riga.figlio = VoceDelCursore(cursore, QStringLiteral("M"));
        // The flag is tested first because only a query with orphans selects EsistePadre; the
        // other lists have no such column to read. A Null there reads as an empty text, which
        // means that the named parent lock is gone.
        riga.orfano = elenco.conOrfani && !riga.padre.padreTipo.isEmpty()
                      && cursore.Valore(QStringLiteral("EsistePadre")).toString().trimmed().isEmpty();
        riga.posizione = posizione;
        righe.append(riga);
    }
    // The marks are read after the rows: a job that ended meanwhile shows as
    // interrupted, as it is; one that began meanwhile is not in the list.
    const VitaLavori vita(contesto);
    for (RigaGiornale& riga : righe) {
        // A row of a DDT-to-invoice run runs while another program recovers the run.
        const bool corsa = StessoCodice(riga.padre.gestione, QStringLiteral("0"))
                           && vita.Di(VoceCorsaEvasione(riga.padre)) == VitaLavoro::InCorso;
        // Only a run that is certainly in progress overrides the row's own mark; for an uncertain
        // one the row's mark decides.
        const VitaLavoro padre = corsa ? VitaLavoro::InCorso : vita.Di(riga.padre);
        const VitaLavoro figlio = riga.figlio ? vita.Di(*riga.figlio) : VitaLavoro::Ferma;
        // The stronger of the two states wins: an uncertain parent with a running child shows as
        // running, an idle parent with an uncertain child as uncertain. Only the child kept in the
        // row is asked, not the ones skipped above.
        if (padre == VitaLavoro::InCorso || figlio == VitaLavoro::InCorso)
            riga.vita = VitaLavoro::InCorso;
        else if (padre == VitaLavoro::Incerta || figlio == VitaLavoro::Incerta)
            riga.vita = VitaLavoro::Incerta;
    }
    return righe;
}

QStringList CelleRiga(const ElencoGiornale& elenco, const RigaGiornale& riga)
{
    QStringList celle;
    // A cell is added even for a column without a function, so that cell and column indexes stay
    // equal. The test is needed because calling an empty std::function throws.
    for (const ColonnaElenco& colonna : elenco.colonne) celle << (colonna.testo ? colonna.testo(riga) : QString());
    return celle;
}

QList<ColonnaElenco> ColonneComuni(const QString& titoloNumero, int larghezzaNumero, const QString& titoloStato,
                                   const QString& titoloFlag, std::function<QString(const RigaGiornale&)> testoStato)
{
    // These eight columns take positions 0 to 7, and the lists built on them insert at 6 and 7 by
    // number. A column added or moved before that point shifts the child columns of each of those
    // lists.
    return {
        {QStringLiteral("Utente"), 1800, [](const RigaGiornale& r) { return r.padre.utente; }},
        {QStringLiteral("Anno"), 500, [](const RigaGiornale& r) { return Numero(r.padre.anno); }},
        {titoloNumero, larghezzaNumero, [](const RigaGiornale& r) { return Numero(r.padre.numReg); }},
        {QStringLiteral("Data e Ora"), 1600,
         [](const RigaGiornale& r) {
             return r.padre.ora.isNull() ? QString() : r.padre.ora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
         }},
        {titoloStato, 5350,
         [testoStato = std::move(testoStato)](const RigaGiornale& r) { return TestoVita(r, testoStato(r)); }},
        {titoloFlag, 0, [](const RigaGiornale& r) { return r.padre.stato; }},
        {QStringLiteral("abs"), 0, [](const RigaGiornale& r) { return Numero(r.posizione); }},
        {QStringLiteral("Gestione"), 0, [](const RigaGiornale& r) { return r.padre.gestione; }},
    };
}

ElencoGiornale ElencoFatture(const ContestoAzienda& contesto)
{
    ElencoGiornale elenco;
    // DDT-to-invoice runs are taken with both types, "D" and "F", since their parent lock may be
    // of either.
    elenco.sql = QStringLiteral("SELECT ") + ColonneElenco() + kJoin + QStringLiteral(" WHERE ")
                 + QStringList{LavoroElenco(contesto, "F", "F"), LavoroElenco(contesto, "F", "2"),
                               LavoroElenco(contesto, "D", "0"), LavoroElenco(contesto, "F", "0")}
                       .join(QStringLiteral(" OR "))
                 + kOrdine;
    elenco.colonne = ColonneComuni(QStringLiteral("Fatt./Ddt"), 800, QStringLiteral("Stato Fattura"),
                                   QStringLiteral("FlagStatoDoc"), [](const RigaGiornale& r) {
                                       if (StessoCodice(r.padre.gestione, QStringLiteral("2")))
                                           return DescrStatoRipFat(r.padre.stato);
                                       if (StessoCodice(r.padre.gestione, QStringLiteral("0")))
                                           return DescrStatoEvaDdt(r.padre.stato);
                                       return DescrStatoFat(r.padre.stato);
                                   });
    ColonneFiglio(elenco.colonne, "2");
    return elenco;
}

// Takes DDT locks of the two DDT jobs, and DDT locks of any job code that name a parent lock no
// longer in the journal. One subquery serves both the WHERE part and the EsistePadre column, so
// the selection and the orphan mark of a row follow the same test.
ElencoGiornale ElencoDdt(const ContestoAzienda& contesto)
{
    const QString gestione = QStringLiteral("UPPER(TRIM(LockGest.Gestione))");
    const QString padre = QStringLiteral(
        "(SELECT LockPadre.Tipo FROM LockGest LockPadre WHERE LockPadre.NumReg = LockGest.PadreNumReg"
        " AND LockPadre.Anno = LockGest.PadreAnno AND UPPER(TRIM(LockPadre.Tipo)) = UPPER(TRIM(LockGest.PadreTipo)))");
    // Starts with OR because it is placed after the job code comparison, inside its parentheses. A
    // Null PadreTipo makes the comparison unknown, so a lock that names no parent is not taken as
    // an orphan.
    const QString orfano = QStringLiteral(" OR (TRIM(LockGest.PadreTipo) <> '' AND NOT EXISTS %1)").arg(padre);
    ElencoGiornale elenco;
    elenco.conOrfani = true;
    // An orphan meets both branches whatever its job code, yet comes out once, as OR does not
    // repeat a record.
    elenco.sql = QStringLiteral("SELECT ") + ColonneElenco() + QStringLiteral(", ") + padre
                 + QStringLiteral(" AS EsistePadre") + kJoin
                 + QStringLiteral(" WHERE (%1 AND (%2 = %3%4))")
                       .arg(TipoLavoro(contesto, "D"), gestione, contesto.Lit(QStringLiteral("D"), TipoTesto), orfano)
                 + QStringLiteral(" OR (%1 AND (%2 = %3%4))")
                       .arg(TipoLavoro(contesto, "D"), gestione, contesto.Lit(QStringLiteral("1"), TipoTesto), orfano)
                 + kOrdine;
    elenco.colonne = ColonneComuni(QStringLiteral("DDT"), 560, QStringLiteral("Stato DDT"),
                                   QStringLiteral("FlagStatoDDT"), [](const RigaGiornale& r) {
                                       // Tested before the job code, since an orphan can carry any
                                       // code and its phase text would hide the missing parent.
                                       if (r.orfano) return QStringLiteral("DDT senza record padre");
                                       if (StessoCodice(r.padre.gestione, QStringLiteral("1")))
                                           return DescrStatoRipDdt(r.padre.stato);
                                       return DescrStatoDdt(r.padre.stato);
                                   });
    ColonneFiglio(elenco.colonne, "1");
    // Appended after ColonneFiglio has added its four columns, so it is the last one, at position
    // 12.
    elenco.colonne.append({QStringLiteral("EsistePadre"), 0,
                           [](const RigaGiornale& r) { return r.orfano ? QStringLiteral("S") : QStringLiteral("N"); }});
    return elenco;
}
