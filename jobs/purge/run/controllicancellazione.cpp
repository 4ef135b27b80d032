/*
 * Decides from the dialog's fields and the job journal whether a purge may go on, showing a
 * message for each refusal. ControllaAnni comes first, since the span it returns is what
 * DocumentiInElaborazione looks up in the journal; IntervalliCrescenti and CampiValidi then test
 * the field texts alone. Nothing here writes to the database, so a refused run leaves the data as
 * it was.
 */
#include "jobs/purge/run/controllicancellazione.h"

#include "frame/core/contestoazienda.h"
#include "frame/messages/msgcom.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QRegularExpression>
#include <limits>

namespace {

constexpr int kAnnoDa = 110;
constexpr int kAnnoA = 112;

// True when a text is empty or a whole number of 32 bits (digits, a sign).
bool NumeroIntero(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty()) return true;
    // Ten digits at most keep toLongLong from overflowing, and the range test then does the rest:
    // 3000000000 matches the pattern but exceeds 2147483647 and is refused.
    static const QRegularExpression cifre(QStringLiteral("^[+-]?\\d{1,10}$"));
    if (!cifre.match(t).hasMatch()) return false;
    const qlonglong numero = t.toLongLong();
    return numero >= std::numeric_limits<int32_t>::min() && numero <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::optional<AnniCancellazione> ControllaAnni(const SelezioneCancellazione& selezione,
                                               const QString& domandaAnnoCorrente, const QString& domanda)
{
    AnniCancellazione anni;
    anni.da = UtilComuni::ConvIntero(selezione.txt.value(kAnnoDa), false, true);
    anni.a = UtilComuni::ConvIntero(selezione.txt.value(kAnnoA), false, true);
    // Filled in before the order test, or a first year of 2020 with an empty last year would
    // compare as 2020 > 0 and be refused.
    if (anni.a == 0) anni.a = anni.da;
    if (anni.da == 0) {
        msgCom({.psLabel = QStringLiteral("L'anno di elaborazione è obbligatorio"), .pbSuona = false});
        return std::nullopt;
    }
    if (anni.da > anni.a) {
        MsgBox(QStringLiteral("Si prega di inserire gli anni in ordine crescente"));
        return std::nullopt;
    }
    // Both ends count: with a span of 2019 to 2021, a working year of 2019 or 2021 also gets the
    // current-year question.
    const bool annoCorrente = anni.da <= selezione.annoLavoro && selezione.annoLavoro <= anni.a;
    const int risposta = msgCom({.psLabel = annoCorrente ? domandaAnnoCorrente : domanda,
                                 .pvCom2 = QStringLiteral("&Annulla"),
                                 .pbSuona = gbSuona,
                                 .pvFontSize = 12});
    if (risposta == 2) return std::nullopt;
    return anni;
}

bool DocumentiInElaborazione(const ContestoAzienda& contesto, const AnniCancellazione& anni, const QString& tipo,
                             const QString& messaggio)
{
    // The journal's rows of the type and span, looked up in its key (type,
    // year) by one statement: a row of any year of the span refuses the run.
    const QList<QVariant> riga = contesto.db->LeggiRigaConValori(
        contesto.connessione,
        QStringLiteral("SELECT 1 FROM LockGest WHERE Tipo = ? AND Anno >= ? AND Anno <= ? LIMIT 1"),
        {tipo, anni.da, anni.a});
    if (riga.isEmpty()) return false;
    msgCom({.psLabel = messaggio, .pbSuona = gbSuona, .pvFontSize = 12});
    return true;
}

bool IntervalliCrescenti(const SelezioneCancellazione& selezione, const QList<Intervallo>& intervalli)
{
    for (const Intervallo& i : intervalli) {
        // Only a result of 1 refuses the pair; any other result lets it through.
        if (UtilComuni::ConfrontaDate(selezione.txt.value(i.da), selezione.txt.value(i.a), i.tipo) == 1) {
            MsgBox(i.messaggio);
            return false;
        }
    }
    return true;
}

bool CampiValidi(const SelezioneCancellazione& selezione, const CampiTipizzati& campi,
                 const EvidenziaCampoErrato& evidenzia)
{
    int campo = -1;
    for (auto it = selezione.txt.cbegin(); it != selezione.txt.cend(); ++it) {
        const bool errato = (campi.date.contains(it.key()) && !UtilComuni::DataAccettabile(it.value()))
                            || (campi.numeri.contains(it.key()) && !NumeroIntero(it.value()));
        // Keeping the lowest index makes the result independent of the order in which the map is
        // walked: with fields 7 and 4 both wrong, 4 is reported.
        if (errato && (campo < 0 || it.key() < campo)) campo = it.key();
    }
    // The dialog's own error counts only when the texts pass; a negative index means no field.
    if (campo < 0) campo = selezione.campoInErrore;
    if (campo < 0) return true;
    if (evidenzia) evidenzia(campo);
    // A field in neither list, which the dialog can report, gets the date message.
    const QString messaggio = campi.numeri.contains(campo) ? QStringLiteral("Numero Errato: inserire un numero intero")
                                                           : QStringLiteral("Data Errata");
    msgCom({.psLabel = messaggio, .pbSuona = gbSuona, .pvFontSize = 12});
    return false;
}
