/*
 * Rewrites the end dates of one price list's periods so that they follow from the start dates. The
 * rows are opened in date order and the helpers move one shared cursor over them, so the order of
 * their calls matters. At most two rows are written: the period asked for and the one before it.
 */
#include "frame/arith/validita_listino.h"

#include "frame/arith/livelli.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

const QDate FineValidita(9999, 12, 31);
const QString DataInizio = QStringLiteral("DataInizio");
const QString DataFine = QStringLiteral("DataFine");

// Stands on the period that starts on `inizio`; false when there is none.
bool TrovaPeriodo(RecDat& recDat, const QString& rs, const QDate& inizio)
{
    // Starts from the first row at each call, so it works wherever the cursor stands; on failure
    // the cursor is left past the end.
    for (recDat.MoveFirst(rs); !recDat.Eof(rs); recDat.MoveNext(rs)) {
        if (UtilComuni::ConvData(recDat.Value(rs, DataInizio)) == inizio) return true;
    }
    return false;
}

void ImpostaFine(RecDat& recDat, const QString& rs, const QDate& fine)
{
    recDat.Edit(rs);
    recDat.SetValue(rs, DataFine, fine);
    recDat.Update(rs);
}

// With periods starting on 1 March, 1 May and 1 July and `inizio` on 1 May, the May period ends on
// 30 June and the March one on 30 April.
void Rincatena(RecDat& recDat, const QString& rs, const QDate& inizio)
{
    // A lone row is written without comparing its start with `inizio`.
    if (recDat.RecordCount(rs) == 1) {
        ImpostaFine(recDat, rs, FineValidita);
        return;
    }
    if (!TrovaPeriodo(recDat, rs, inizio)) return;
    QDate fine = FineValidita;
    recDat.MoveNext(rs);
    if (!recDat.Eof(rs)) fine = UtilComuni::ConvData(recDat.Value(rs, DataInizio)).addDays(-1);
    // Reading the next start moved the cursor off the period, perhaps past the end, so it is found
    // again before the edit.
    TrovaPeriodo(recDat, rs, inizio);
    ImpostaFine(recDat, rs, fine);
    recDat.MovePrevious(rs);
    // Before the first row there is no earlier period to close.
    if (!recDat.Bof(rs)) ImpostaFine(recDat, rs, inizio.addDays(-1));
}

}  // namespace

void AggiornaValiditaListino(const ContestoAzienda& contesto, QString& articolo, QString& livello1, QString& livello2,
                             QString& listino, const QVariant& dataInizio)
{
    // The order by DataInizio is what makes the next and previous rows the neighbours in time.
    const QString sql = QStringLiteral("SELECT ArtListini.* FROM ArtListini WHERE") + QStringLiteral(" Articolo = ")
                        + contesto.Lit(articolo, TipoTesto) + QStringLiteral(" and Livello1 = ")
                        + contesto.Lit(NormalizzaLivello(livello1), TipoTesto) + QStringLiteral(" and Livello2 = ")
                        + contesto.Lit(NormalizzaLivello(livello2), TipoTesto) + QStringLiteral(" and Listino = ")
                        + contesto.Lit(listino, TipoTesto) + QStringLiteral(" order by DataInizio");
    const QDate inizio = UtilComuni::ConvData(dataInizio);
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsAggiornabile);
    if (!recDat.NoRecords(rs)) Rincatena(recDat, rs, inizio);
    recDat.Close(rs);
}
