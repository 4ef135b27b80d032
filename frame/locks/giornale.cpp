#include "frame/locks/giornale.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"

#include <functional>

namespace {

const QStringList kColonne{QStringLiteral("Tipo"),      QStringLiteral("Anno"),       QStringLiteral("NumReg"),
                           QStringLiteral("Utente"),    QStringLiteral("Ora"),        QStringLiteral("Gestione"),
                           QStringLiteral("Stato"),     QStringLiteral("Varie"),      QStringLiteral("PadreTipo"),
                           QStringLiteral("PadreAnno"), QStringLiteral("PadreNumReg")};

// A row from its columns, read by name (Null as an invalid value). The
// names are literals: a recordset finds again a name it was asked before.
VoceGiornale Voce(const std::function<QVariant(const QString&)>& colonna)
{
    const auto codice = [&](const QString& nome) { return colonna(nome).toString().trimmed(); };
    const auto numero = [&](const QString& nome) { return colonna(nome).toLongLong(); };
    const QVariant ora = colonna(QStringLiteral("Ora"));
    return {.tipo = codice(QStringLiteral("Tipo")),
            .anno = static_cast<int>(numero(QStringLiteral("Anno"))),
            .numReg = static_cast<long>(numero(QStringLiteral("NumReg"))),
            .utente = colonna(QStringLiteral("Utente")).toString(),
            .ora = ora.isNull() ? QDateTime() : ora.toDateTime(),
            .gestione = codice(QStringLiteral("Gestione")),
            .stato = codice(QStringLiteral("Stato")),
            .varie = colonna(QStringLiteral("Varie")).toString(),
            .padreTipo = codice(QStringLiteral("PadreTipo")),
            .padreAnno = static_cast<int>(numero(QStringLiteral("PadreAnno"))),
            .padreNumReg = static_cast<long>(numero(QStringLiteral("PadreNumReg")))};
}

// A reading of the rows of LockGest whose year and number columns hold the
// two values bound, in key order: its text, with `condizione` (" AND ...")
// where it lets the database read them by an index, and the column whose
// type Righe compares.
struct LetturaGiornale {
    QString sql;
    qsizetype colonnaTipo;
};

LetturaGiornale Leggendo(const QString& colonnaTipo, const QString& colonnaAnno, const QString& colonnaNumero,
                         const QString& condizione = QString())
{
    return {.sql = QStringLiteral("SELECT %1 FROM LockGest WHERE %2 = ? AND %3 = ?%4 ORDER BY Tipo, Anno, NumReg")
                       .arg(kColonne.join(QStringLiteral(", ")), colonnaAnno, colonnaNumero, condizione),
            .colonnaTipo = kColonne.indexOf(colonnaTipo)};
}

// The rows `lettura` reads for (anno, numReg) whose type column holds
// `tipo`. The type is compared here, trimmed and without case, so that no
// collation of the database decides it. The statement is kept prepared: a
// step reads the journal this way for every job it takes.
QList<VoceGiornale> Righe(const ContestoAzienda& contesto, const LetturaGiornale& lettura, const QString& tipo,
                          int anno, long numReg)
{
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Il database aziendale non è aperto."),
                            QStringLiteral("Giornale"));
    QList<VoceGiornale> righe;
    for (const QList<QVariant>& riga :
         contesto.db->LeggiRigheLette(contesto.connessione, lettura.sql, {anno, static_cast<qlonglong>(numReg)})) {
        if (!StessoCodice(riga.at(lettura.colonnaTipo).toString(), tipo)) continue;
        righe.append(Voce([&](const QString& nome) { return riga.at(kColonne.indexOf(nome)); }));
    }
    return righe;
}

}  // namespace

bool StessoCodice(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

std::optional<VoceGiornale> LeggiVoceGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno,
                                              long numReg)
{
    static const LetturaGiornale lettura =
        Leggendo(QStringLiteral("Tipo"), QStringLiteral("Anno"), QStringLiteral("NumReg"));
    const QList<VoceGiornale> righe = Righe(contesto, lettura, tipo, anno, numReg);
    if (righe.isEmpty()) return std::nullopt;
    return righe.first();
}

QList<VoceGiornale> LeggiFigliGiornale(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg)
{
    // A child's parent type is never empty: saying so lets the database read
    // the children by their index (LockGest_Figli, on the rows that have a
    // parent) instead of the whole journal.
    static const LetturaGiornale figli =
        Leggendo(QStringLiteral("PadreTipo"), QStringLiteral("PadreAnno"), QStringLiteral("PadreNumReg"),
                 QStringLiteral(" AND PadreTipo <> ''"));
    static const LetturaGiornale padreSenzaTipo =
        Leggendo(QStringLiteral("PadreTipo"), QStringLiteral("PadreAnno"), QStringLiteral("PadreNumReg"));
    return Righe(contesto, tipo.trimmed().isEmpty() ? padreSenzaTipo : figli, tipo, anno, numReg);
}

std::optional<VoceGiornale> VoceCorrente(const RecDat& rd, const QString& nomeRs)
{
    if (rd.NoRecords(nomeRs) || rd.Eof(nomeRs) || rd.Bof(nomeRs)) return std::nullopt;
    return Voce([&](const QString& nome) { return rd.ValueNull(nomeRs, nome); });
}
