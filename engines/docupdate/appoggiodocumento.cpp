/*
 * Empties a document's staging tables and puts staged rows in place of the live ones, with SQL
 * text built around one key of year and number. RipriDocDaAppoggio drives the move: it may first
 * clear the live tables, then copies rows and level rows through TrasfDaAppoggio and moves the
 * other tables through SpostaAppoggio. Work done under a Transazione stands only after Conferma,
 * so leaving a block early undoes it. The lock phase is written in the same transaction as the
 * work it announces.
 */
#include "engines/docupdate/appoggiodocumento.h"

#include "frame/db/transazione.h"
#include "frame/locks/fasi.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

// An empty name gives an empty suffix and is refused, so callers that allow empty names test for
// them first.
bool NomeAppoggio(const QString& tabella)
{
    return tabella.right(3).compare(QLatin1String("app"), Qt::CaseInsensitive) == 0;
}

// The text opens with a blank so that it can follow a table name directly: year 2024, number 15
// and NumRif give " Where Anno = 2024 AND NumRif = 15".
QString Chiave(const ContestoAzienda& c, int anno, long numero, const QString& colonnaNumero)
{
    return QStringLiteral(" Where Anno = ") + c.Lit(anno, TipoIntero) + QStringLiteral(" AND ") + colonnaNumero
           + QStringLiteral(" = ") + c.Lit(qlonglong(numero), TipoLungo);
}

// Presence decides, not the value: level row 0 still narrows the statement, and only nullopt
// leaves it on the whole document.
QString FiltroRiga(const ContestoAzienda& c, std::optional<long> rigLiv)
{
    return rigLiv ? QStringLiteral(" AND RigLiv = ") + c.Lit(qlonglong(*rigLiv), TipoLungo) : QString();
}

bool HaRighe(const ContestoAzienda& c, const QString& tabella, const QString& chiave)
{
    Cursore cur(*c.db, c.connessione, QStringLiteral("Select Count(*) From ") + tabella + chiave);
    return cur.Avanza() && cur.Valore(0).toLongLong() > 0;
}

// Replaces the live rows of a serial-number, lot or e-invoice table with the
// staged ones and empties the staging, in one transaction; nothing when the
// staging holds no row of the document.
void SpostaAppoggio(const ContestoAzienda& c, int anno, long numero, const QString& live, const QString& app,
                    const QString& colonnaNumero)
{
    if (live.isEmpty() || app.isEmpty()) return;
    const QString chiave = Chiave(c, anno, numero, colonnaNumero);
    // Must come before the deletion below: a resumed run that finds the staging already emptied
    // would otherwise erase the live rows with nothing to replace them.
    if (!HaRighe(c, app, chiave)) return;
    Transazione t(c);
    c.db->Execute(c.connessione, QStringLiteral("Delete from ") + live + chiave);
    // A failure comes back as a code, not an exception; raising it here leaves `t` unconfirmed,
    // which brings the deleted live rows back.
    if (TrasfDaAppoggio(c, anno, numero, app, live, colonnaNumero == QLatin1String("NumRif")) != 0) {
        throw ErroreRuntime(3000, QStringLiteral("Trasferimento di ") + app + QStringLiteral(" non riuscito"));
    }
    c.db->Execute(c.connessione, QStringLiteral("Delete from ") + app + chiave);
    t.Conferma();
}

}  // namespace

// Each name is checked just before its own deletion, so false can come after earlier tables were
// emptied; only a transaction of the caller takes that back.
bool CancDocTabelle(const ContestoAzienda& c, int anno, long numero, const QString& dettagli, const QString& livelli,
                    std::optional<long> rigLiv, bool controllo, const QString& matricole, const QString& rintraccia,
                    const QString& dettagliFe)
{
    const auto cancella = [&](const QString& tabella, const QString& colonnaNumero, bool filtro) {
        c.db->Execute(c.connessione, QStringLiteral("Delete from ") + tabella + Chiave(c, anno, numero, colonnaNumero)
                                         + (filtro ? FiltroRiga(c, rigLiv) : QString()));
    };
    // In this pair `rigLiv` narrows the level rows only; a non-empty `dettagli` loses all rows of
    // the document.
    for (const auto& [tabella, filtro] : {std::pair{livelli, true}, std::pair{dettagli, false}}) {
        if (tabella.isEmpty()) continue;
        if (controllo && !NomeAppoggio(tabella)) {
            MsgBox(QStringLiteral("Nome File non valido"));
            return false;
        }
        cancella(tabella, QStringLiteral("NumRif"), filtro);
    }
    const struct {
        const QString& tabella;
        QString colonna;
        bool filtro;
    } altre[] = {{matricole, QStringLiteral("NumRif"), true},
                 {rintraccia, QStringLiteral("NumReg"), true},
                 {dettagliFe, QStringLiteral("NumRif"), false}};
    for (const auto& a : altre) {
        // A blank serial-number name returns at once, so lots and e-invoice rows are not reached
        // even when their names are given.
        if (a.tabella.trimmed().isEmpty()) return true;
        if (!NomeAppoggio(a.tabella)) {
            MsgBox(QStringLiteral("Nome File non valido"));
            return false;
        }
        cancella(a.tabella, a.colonna, a.filtro);
    }
    return true;
}

int TrasfDaAppoggio(const ContestoAzienda& c, int anno, long numero, const QString& origine,
                    const QString& destinazione, bool numRif)
{
    const QString chiave = Chiave(c, anno, numero, numRif ? QStringLiteral("NumRif") : QStringLiteral("NumReg"));
    try {
        if (!HaRighe(c, origine, chiave)) return 0;
        QStringList colonne;
        // Naming the target's columns in both halves of the insert makes column order irrelevant;
        // the source must have each of them, and its extra columns are ignored.
        for (const CampoTabella& campo : c.db->Campi(c.connessione, destinazione)) colonne << campo.nome;
        const QString elenco = colonne.join(QStringLiteral(", "));
        Transazione t(c);
        c.db->Execute(c.connessione, QStringLiteral("Delete from ") + destinazione + chiave);
        c.db->Execute(c.connessione, QStringLiteral("Insert Into ") + destinazione + QStringLiteral(" (") + elenco
                                         + QStringLiteral(") Select ") + elenco + QStringLiteral(" From ") + origine
                                         + chiave);
        t.Conferma();
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return 1;
    }
}

bool RipriDocDaAppoggio(const ContestoAzienda& c, const FamigliaDocumento& f, int anno, long numero, bool disaggiorna,
                        bool cancellaPrima, QString& nomeRsLock, bool riaggiorna)
{
    if (disaggiorna || riaggiorna) return true;
    try {
        if (cancellaPrima) {
            Transazione t(c);
            AvanzaFase(c, nomeRsLock, FasiAppoggio::Cancellazione).RichiediScritta();
            // `controllo` is false because these are live names. The other three tables have their
            // own statements below, since CancDocTabelle accepts only staging names for them.
            CancDocTabelle(c, anno, numero, f.Dettagli, f.Livelli, std::nullopt, false);
            const QString numRif = QStringLiteral("NumRif");
            if (!f.Matricole.isEmpty())
                c.db->Execute(c.connessione,
                              QStringLiteral("Delete from ") + f.Matricole + Chiave(c, anno, numero, numRif));
            if (!f.Rintraccia.isEmpty())
                c.db->Execute(c.connessione, QStringLiteral("Delete from ") + f.Rintraccia
                                                 + Chiave(c, anno, numero, QStringLiteral("NumReg")));
            if (!f.DettagliFe.isEmpty())
                c.db->Execute(c.connessione,
                              QStringLiteral("Delete from ") + f.DettagliFe + Chiave(c, anno, numero, numRif));
            t.Conferma();
        }
        Transazione t(c);
        AvanzaFase(c, nomeRsLock, FasiAppoggio::Trasferimento).RichiediScritta();
        // Returning without Conferma undoes the phase as well as the copy; TrasfDaAppoggio has
        // already shown the error.
        if (TrasfDaAppoggio(c, anno, numero, f.DettagliApp, f.Dettagli, true) != 0) return false;
        if (TrasfDaAppoggio(c, anno, numero, f.LivelliApp, f.Livelli, true) != 0) return false;
        SpostaAppoggio(c, anno, numero, f.Matricole, f.MatricoleApp, QStringLiteral("NumRif"));
        SpostaAppoggio(c, anno, numero, f.Rintraccia, f.RintracciaApp, QStringLiteral("NumReg"));
        SpostaAppoggio(c, anno, numero, f.DettagliFe, f.DettagliFeApp, QStringLiteral("NumRif"));
        t.Conferma();
        return true;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}
