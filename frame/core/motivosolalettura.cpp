#include "frame/core/motivosolalettura.h"

#include "platform/data/dbazienda.h"
#include "platform/data/fileaperto.h"
#include "platform/data/motivosenzavoce.h"
#include "platform/data/presenzafile.h"

#include <QSqlDatabase>

QString MotivoSolaLettura(const ContestoAzienda& contesto)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    switch (db.DialettoConn(conn)) {
    case Dialetto::Sqlite: {
        // The opening takes a file it cannot write, or whose folder it cannot
        // write, read-only; and one beside which it cannot write its presence
        // entry, which every program that writes the company keeps.
        if (db.Database(conn).connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))) {
            const std::shared_ptr<const FileAperto> file = db.FileDi(conn);
            if (file && !file->Presenza().ErroreVoce().isEmpty()) return MotivoSenzaVoce(file->Presenza().ErroreVoce());
            return QStringLiteral(
                "il file dell'azienda, o la sua cartella, è in sola lettura: controllare i permessi del file e della "
                "cartella");
        }
        if (db.LeggiRigaConValori(conn, QStringLiteral("PRAGMA query_only"), {}).value(0).toInt() != 0)
            return QStringLiteral("il file dell'azienda è aperto in sola lettura");
        return QString();
    }
    case Dialetto::Postgres: {
        const QList<QVariant> riga = db.LeggiRigaConValori(
            conn,
            QStringLiteral("SELECT CASE WHEN current_setting('transaction_read_only') = 'on' THEN 1 ELSE 0 END, "
                           "(SELECT CASE WHEN has_table_privilege(t.oid, 'INSERT') AND has_table_privilege(t.oid, "
                           "'UPDATE') AND has_table_privilege(t.oid, 'DELETE') THEN 1 ELSE 0 END "
                           "FROM (SELECT to_regclass('lockgest') AS oid) t WHERE t.oid IS NOT NULL)"),
            {});
        if (riga.value(0).toInt() != 0) return QStringLiteral("il database dell'azienda sul server è in sola lettura");
        // No journal table to judge by: the jobs' own writes will say.
        if (!riga.value(1).isNull() && riga.value(1).toInt() == 0)
            return QStringLiteral(
                "l'utente del database non ha il permesso di modificare i dati dell'azienda: controllare i suoi "
                "permessi sul server");
        return QString();
    }
    default: return QString();
    }
}
