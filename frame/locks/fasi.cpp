/*
 * Writes a job's phase into the Stato column of its LockGest row and reports the outcome as a
 * value instead of raising. One AvanzaFase edits the row a lock recordset stands on, the other
 * updates by document key; both turn an ErroreRuntime into a Fallita result and pass a successful
 * write to SegnalaFase. The caller then reads the result through Motivo, or has RichiediScritta
 * turn anything but Scritta into an exception.
 */
#include "frame/locks/fasi.h"

#include "frame/core/contestoazienda.h"
#include "frame/locks/gggestrs.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

RisultatoFase Fallita(const QString& fase, const ErroreRuntime& errore)
{
    return {EsitoFase::Fallita, fase, UtilComuni::NumeroErrore(errore.numero()), errore.descrizione()};
}

}  // namespace

QString RisultatoFase::Motivo() const
{
    switch (esito) {
    case EsitoFase::Scritta: return QString();
    case EsitoFase::SenzaRiga:
        return QStringLiteral("Fase %1 non scritta: il documento non ha la sua riga nel giornale").arg(fase);
    case EsitoFase::Fallita: break;
    }
    // The error text is substituted last, so a percent sign followed by a digit inside it is not
    // taken for a placeholder.
    return QStringLiteral("Fase %1 non scritta nel giornale: errore n°%2 : %3").arg(fase).arg(numero).arg(errore);
}

ErroreRuntime RisultatoFase::Errore(const QString& prefisso) const
{
    // Without a journal row `numero` is still 0, so the error takes the number for no current
    // record.
    if (esito != EsitoFase::Fallita) return ErroreRuntime(ErroriDb::NessunRecordCorrente, prefisso + Motivo());
    // The error carries the number, which its message shows: the text does not repeat it.
    return ErroreRuntime(numero, prefisso + QStringLiteral("Fase %1 non scritta nel giornale: %2").arg(fase, errore));
}

void RisultatoFase::RichiediScritta(const QString& prefisso) const
{
    if (!Scritta()) throw Errore(prefisso);
}

RisultatoFase AvanzaFase(const ContestoAzienda& contesto, const QString& nomeRs, const QString& fase)
{
    const QString& nome = RsLockStandard(nomeRs) ? gsNomeRsLock : nomeRs;
    RecDat& rs = ggGestRs();
    try {
        // Only the key of the row is read, for the observer: the phase
        // goes to the row whatever else it holds.
        if (rs.NoRecords(nome) || rs.Eof(nome) || rs.Bof(nome)) return {.esito = EsitoFase::SenzaRiga, .fase = fase};
        const QString tipo = rs.ValueNull(nome, QStringLiteral("Tipo")).toString().trimmed();
        const int anno = static_cast<int>(rs.ValueNull(nome, QStringLiteral("Anno")).toLongLong());
        const long numReg = static_cast<long>(rs.ValueNull(nome, QStringLiteral("NumReg")).toLongLong());
        rs.Edit(nome);
        rs.SetValue(nome, QStringLiteral("Stato"), fase);
        try {
            rs.Update(nome);
        } catch (const ErroreRuntime& errore) {
            // The pending edit is dropped before either exit, so the shared recordset is not left
            // in edit mode.
            rs.CancelUpdate(nome);
            // A row deleted meanwhile counts as no row; other errors go on to the outer catch and
            // become Fallita.
            if (errore.numero() == ErroriDb::RecordEliminato) return {.esito = EsitoFase::SenzaRiga, .fase = fase};
            throw;
        }
        SegnalaFase(contesto, tipo, anno, numReg, fase);
        return {.esito = EsitoFase::Scritta, .fase = fase};
    } catch (const ErroreRuntime& errore) {
        return Fallita(fase, errore);
    }
}

RisultatoFase AvanzaFase(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg,
                         const QString& fase)
{
    if (!contesto.db)
        return {EsitoFase::Fallita, fase, ErroriDb::OggettoNonValido,
                QStringLiteral("Il database aziendale non è aperto.")};
    try {
        // Both sides are trimmed and uppercased: " ft " is bound as "FT" and matches a stored "ft
        // ".
        const long righe = contesto.db->EseguiConValori(
            contesto.connessione,
            QStringLiteral("UPDATE LockGest SET Stato = ? WHERE Anno = ? AND NumReg = ? AND UPPER(TRIM(Tipo)) = ?"),
            {fase, anno, static_cast<qlonglong>(numReg), tipo.trimmed().toUpper()});
        if (righe == 0) return {.esito = EsitoFase::SenzaRiga, .fase = fase};
        SegnalaFase(contesto, tipo.trimmed(), anno, numReg, fase);
        return {.esito = EsitoFase::Scritta, .fase = fase};
    } catch (const ErroreRuntime& errore) {
        return Fallita(fase, errore);
    }
}

void SegnalaFase(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg, const QString& fase)
{
    if (!OsservatoreFasi || !contesto.db) return;
    // The values are captured by copy, because the callback may run at a later commit, after the
    // caller's strings are gone.
    contesto.db->DopoConferma(contesto.connessione, [tipo, anno, numReg, fase] {
        // Tested again because the observer may have been cleared since, and calling an empty
        // std::function throws.
        if (OsservatoreFasi) OsservatoreFasi(tipo, anno, numReg, fase);
    });
}
