/*
 * Holds the list of elements that companies may lack and compares it with the names found in the
 * database's catalogue. The list is first narrowed to what the dialect can have, then each entry
 * is looked up by its lower-case name; the menu schema is instead judged by a query of its own.
 * The result keeps the order of the list, which the upgrade relies on when it creates the
 * elements, and also feeds the warning that tells the user which command to run. Nothing here
 * writes to the database.
 */
#include "frame/upgrade/pezziazienda.h"

#include "platform/data/erroridb.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// Also the source named in errors raised through OggettiAzienda, whoever calls it.
const QString FontePezzi = QStringLiteral("PezziMancanti");

// Forward-only has to be set before exec to take effect; it spares the driver from caching rows
// that are read once.
QSqlQuery Leggi(const QSqlDatabase& db, Dialetto dialetto, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw ErroreIstruzione(q, dialetto, FontePezzi);
    return q;
}

}  // namespace

// Tables, indexes and, on PostgreSQL, extended statistics share one set, so an element is
// recognised by name alone, not by kind. Names are put in lower case because PostgreSQL folds
// unquoted ones while the list writes them in mixed case: a caller must look up "lockgest_numero",
// not "LockGest_Numero". On PostgreSQL just the current schema is searched.
QSet<QString> OggettiAzienda(const QSqlDatabase& db, Dialetto dialetto)
{
    QSqlQuery q = Leggi(db, dialetto,
                        dialetto == Dialetto::Sqlite
                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')")
                            : QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                             "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind IN "
                                             "('r', 'p', 'i') UNION ALL SELECT s.stxname FROM pg_statistic_ext s "
                                             "JOIN pg_namespace n ON n.oid = s.stxnamespace WHERE n.nspname = "
                                             "current_schema()"));
    QSet<QString> nomi;
    while (q.next()) nomi.insert(q.value(0).toString().toLower());
    return nomi;
}

namespace {

// True when `menu` exists and `velmenu` does not. With both present the rename would fail on the
// name already taken, and with neither there is nothing to rename, so in both cases the element
// does not count as missing.
bool SchemaMenuDaRinominare(const QSqlDatabase& db, Dialetto dialetto)
{
    QSqlQuery q =
        Leggi(db, dialetto, QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname IN ('menu', 'velmenu')"));
    QSet<QString> schemi;
    while (q.next()) schemi.insert(q.value(0).toString());
    return schemi.contains(QStringLiteral("menu")) && !schemi.contains(QStringLiteral("velmenu"));
}

// The missing elements in a few words: the tables and the statistics by
// name, the indexes by number, the menu schema by name; `plurale` tells
// whether the verb takes the plural.
QString Elenco(const QList<PezzoAzienda>& pezzi, bool& plurale)
{
    QStringList tabelle;
    QStringList statistiche;
    qsizetype indici = 0;
    bool schema = false;
    for (const PezzoAzienda& p : pezzi) {
        if (p.tipo == PezzoAzienda::Tipo::Tabella) tabelle << p.nome;
        if (p.tipo == PezzoAzienda::Tipo::Indice) ++indici;
        if (p.tipo == PezzoAzienda::Tipo::Statistiche) statistiche << p.nome;
        if (p.tipo == PezzoAzienda::Tipo::SchemaMenu) schema = true;
    }
    QStringList parti;
    if (!tabelle.isEmpty()) {
        parti << (tabelle.size() == 1 ? QStringLiteral("la tabella ") : QStringLiteral("le tabelle "))
                     + tabelle.join(QStringLiteral(", "));
    }
    if (indici > 0) parti << (indici == 1 ? QStringLiteral("un indice") : QStringLiteral("%1 indici").arg(indici));
    if (!statistiche.isEmpty()) parti << QStringLiteral("le statistiche ") + statistiche.join(QStringLiteral(", "));
    if (schema) parti << QStringLiteral("lo schema velmenu dei comuni del menu");
    // "Le statistiche" is plural in Italian even for a single element, so one missing set of
    // statistics still takes "mancano", while one missing index takes "manca".
    plurale = pezzi.size() > 1 || !statistiche.isEmpty();
    // `pezzi` must not be empty, since takeLast needs a part to take. The last part is joined with
    // " e ", the others with commas: one table, two indexes and one set of statistics give "la
    // tabella DdtCaricati, 2 indici e le statistiche LockGest_TipoLavoro".
    const QString ultima = parti.takeLast();
    return parti.isEmpty() ? ultima : parti.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

}  // namespace

const QList<PezzoAzienda>& PezziAzienda()
{
    using T = PezzoAzienda::Tipo;
    const QString lotti = QStringLiteral("saldo dei lotti");
    const QString sessioni = QStringLiteral("programmi che usano l'azienda da più postazioni");
    // Built once, at the first call, and kept until the program ends, so the reference returned
    // stays valid. Names must match those in the program's schema, where DefinizioneDi looks them
    // up, and a table must come before its indexes. The final `true` marks tables that only a
    // company on file has.
    static const QList<PezzoAzienda> pezzi = {
        {T::Tabella, QStringLiteral("DdtCaricati"), QStringLiteral("DDT già caricati da un file di scambio")},
        {T::Indice, QStringLiteral("DdtCaricati_File"), QStringLiteral("DDT già caricati da un file di scambio")},
        {T::Indice, QStringLiteral("MovMagRintraccia_Lotto"), lotti},
        {T::Indice, QStringLiteral("MovMagRintracciaApp_Lotto"), lotti},
        {T::Indice, QStringLiteral("DdtRintraccia_Lotto"), lotti},
        {T::Indice, QStringLiteral("DdtRintracciaApp_Lotto"), lotti},
        {T::Indice, QStringLiteral("FattRintraccia_Lotto"), lotti},
        {T::Indice, QStringLiteral("FattRintracciaApp_Lotto"), lotti},
        {T::Indice, QStringLiteral("DdtTest_Lotti"), lotti},
        {T::Indice, QStringLiteral("FatTest_Lotti"), lotti},
        {T::Indice, QStringLiteral("ArticoliProg_Articolo"),
         QStringLiteral("giacenza di un articolo nei movimenti di magazzino")},
        {T::Indice, QStringLiteral("LockGest_Numero"), QStringLiteral("ricerca delle elaborazioni in corso")},
        {T::Indice, QStringLiteral("LockGest_Lavoro"), QStringLiteral("elenchi delle elaborazioni interrotte")},
        {T::Indice, QStringLiteral("LockGest_Figli"), QStringLiteral("elenchi delle elaborazioni interrotte")},
        {T::Statistiche, QStringLiteral("LockGest_TipoLavoro"),
         QStringLiteral("elenchi delle elaborazioni interrotte")},
        {T::SchemaMenu, QStringLiteral("velmenu"), QStringLiteral("comuni del menu letti dalle esportazioni")},
        {T::Tabella, QStringLiteral("SessioniAzienda"), sessioni, true},
        {T::Tabella, QStringLiteral("PreseSessioni"), sessioni, true},
        {T::Tabella, QStringLiteral("AperturaInRete"), sessioni, true},
    };
    return pezzi;
}

QList<PezzoAzienda> PezziAzienda(Dialetto dialetto)
{
    QList<PezzoAzienda> pezzi;
    for (const PezzoAzienda& p : PezziAzienda()) {
        const bool soloPostgres = p.tipo == PezzoAzienda::Tipo::Statistiche || p.tipo == PezzoAzienda::Tipo::SchemaMenu;
        // Statistics and the menu schema go to PostgreSQL alone, and entries marked soloFile to
        // SQLite alone. Of the 19 entries SQLite thus gets 17 (4 tables, 13 indexes) and
        // PostgreSQL 16 (1 table, 13 indexes, the statistics and the menu schema).
        if (soloPostgres ? dialetto == Dialetto::Postgres : !p.soloFile || dialetto == Dialetto::Sqlite) pezzi << p;
    }
    return pezzi;
}

QList<PezzoAzienda> PezziMancanti(const QSqlDatabase& db, Dialetto dialetto)
{
    // The program's schema is written for SQLite and PostgreSQL only.
    if (dialetto == Dialetto::SqlServer) return {};
    const QSet<QString> presenti = OggettiAzienda(db, dialetto);
    // The dialect is tested first, because the query reads pg_namespace, which SQLite does not
    // have.
    const bool menu = dialetto == Dialetto::Postgres && SchemaMenuDaRinominare(db, dialetto);
    QList<PezzoAzienda> mancanti;
    for (const PezzoAzienda& p : PezziAzienda(dialetto)) {
        // An index is reported even when its table is missing as well; AggiornaSchema is what
        // refuses it if the table is not going to be created.
        if (p.tipo == PezzoAzienda::Tipo::SchemaMenu ? menu : !presenti.contains(p.nome.toLower())) mancanti << p;
    }
    return mancanti;
}

// The one spelling of the command, shared by the warning below and by the advice on the
// write-ahead log in TestoEsito.
QString ComandoAggiornamento()
{
    return QStringLiteral("cardello --aggiorna-azienda");
}

// `mancanti` must hold at least one element, as Elenco requires. Without a name for the company
// the command shows a placeholder for the user to fill in; otherwise the name is quoted, so that a
// path with spaces stays one argument.
QString AvvisoPezziMancanti(const QList<PezzoAzienda>& mancanti, const QString& nomeDb)
{
    const QString azienda = nomeDb.isEmpty() ? QStringLiteral("\"ODBC;<stringa di connessione dell'azienda>\"")
                                             : QLatin1Char('"') + nomeDb + QLatin1Char('"');
    bool plurale = false;
    // Has to run before the message is put together, because it also sets `plurale`, which chooses
    // the verb.
    const QString elenco = Elenco(mancanti, plurale);
    return QStringLiteral("L'azienda è stata creata da una versione precedente del programma: le ")
           + (plurale ? QStringLiteral("mancano ") : QStringLiteral("manca ")) + elenco
           + QStringLiteral(
               ". Senza, alcuni lavori vengono rifiutati o rallentano col crescere dell'azienda.\n"
               "Per aggiungerli, con nessun programma aperto sull'azienda, eseguire:\n")
           + ComandoAggiornamento() + u' ' + azienda;
}
