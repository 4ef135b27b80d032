/*
 * Deletes rows of LockGest in one statement per call: the children of a document, all or only one
 * kind and user, or a user's rows with no children left. Each function binds its values by
 * position and passes them to Esegui, which runs them on the context's own connection. Codes are
 * trimmed and upper-cased on both sides of the comparison, while the user must match as stored.
 */
#include "frame/locks/sbloccafigli.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"

#include <QVariantList>

namespace {

// The values are bound in this order: year, number, kind. A condition appended to this text needs
// its values after these three.
const QString kFigliDi =
    QStringLiteral("DELETE FROM LockGest WHERE PadreAnno = ? AND PadreNumReg = ? AND UPPER(TRIM(PadreTipo)) = ?");

QString Codice(const QString& codice)
{
    return codice.trimmed().toUpper();
}

void Esegui(const ContestoAzienda& contesto, const QString& sql, const QVariantList& valori)
{
    // Raised before any SQL runs, since a context may come without an open database.
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Il database aziendale non è aperto."),
                            QStringLiteral("Giornale"));
    contesto.db->EseguiConValori(contesto.connessione, sql, valori);
}

}  // namespace

void SbloccaFigli(const ContestoAzienda& contesto, const QString& padreTipo, int padreAnno, long padreNumReg)
{
    Esegui(contesto, kFigliDi, {padreAnno, static_cast<qlonglong>(padreNumReg), Codice(padreTipo)});
}

void SbloccaFigli(const ContestoAzienda& contesto, const QString& padreTipo, int padreAnno, long padreNumReg,
                  const QString& tipo, const QString& utente)
{
    Esegui(contesto, kFigliDi + QStringLiteral(" AND UPPER(TRIM(Tipo)) = ? AND Utente = ?"),
           {padreAnno, static_cast<qlonglong>(padreNumReg), Codice(padreTipo), Codice(tipo), utente});
}

void SbloccaSenzaFigli(const ContestoAzienda& contesto, const QString& gestione, const QString& tipo,
                       const QString& utente)
{
    // Parent and child are compared inside the DELETE itself, with no separate read before it. A
    // row with Anno 2024, NumReg 15 and Tipo "F" stays while another has PadreAnno 2024,
    // PadreNumReg 15 and PadreTipo "f ". To remove such a parent, delete its children first.
    Esegui(contesto,
           QStringLiteral("DELETE FROM LockGest WHERE UPPER(TRIM(Gestione)) = ? AND UPPER(TRIM(Tipo)) = ? AND "
                          "Utente = ? AND NOT EXISTS (SELECT 1 FROM LockGest Figli WHERE Figli.PadreAnno = "
                          "LockGest.Anno AND Figli.PadreNumReg = LockGest.NumReg AND UPPER(TRIM(Figli.PadreTipo)) = "
                          "UPPER(TRIM(LockGest.Tipo)))"),
           {Codice(gestione), Codice(tipo), utente});
}
