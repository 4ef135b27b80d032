/*
 * Fetches IvaRiep values by year and activity and puts them in place of the field names in the
 * caller's variant. LeggiIvaRiep checks the arguments and repeats a failed read, Leggi runs the
 * query, and LeggiCampiRecord and SvuotaCampi do the replacing. Names and values share `campi`, so
 * a caller that reads again must first put the names back.
 */
#include "frame/arith/iva_riep.h"

#include "frame/core/contestoazienda.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

// A failed read is reported and tried again this many times in all.
constexpr int Tentativi = 3;

bool Lista(const QVariant& campi)
{
    return campi.typeId() == QMetaType::QVariantList || campi.typeId() == QMetaType::QStringList;
}

QVariant Leggi(const ContestoAzienda& contesto, QVariant& campi, int anno, const QString& attivita, int modo,
               const QVariant& nessunRisultato)
{
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(),
                                   QStringLiteral("SELECT * FROM IvaRiep") + QStringLiteral(" WHERE Anno = ")
                                       + contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND DitAttivita = ")
                                       + contesto.Lit(attivita, TipoTesto),
                                   false, RsSolaLettura);
    QVariant risultato = nessunRisultato;
    // The work is done on a copy, and `campi` is assigned only after the recordset is closed: a
    // read that fails halfway leaves the names intact for the next attempt.
    QVariant letti = campi;
    if (!recDat.NoRecords(rs)) {
        if (modo != 0 && !Lista(campi)) {
            risultato = recDat.Value(rs, campi.toString());
        } else {
            LeggiCampiRecord(letti, recDat, rs);
            // An empty list has no element 0 and gives an invalid variant.
            risultato = modo != 0 ? letti.toList().value(0) : QVariant(true);
        }
    } else if (modo == 0) {
        // In the other modes a missing row leaves the names in `campi` untouched.
        SvuotaCampi(letti);
    }
    recDat.Close(rs);
    campi = letti;
    return risultato;
}

}  // namespace

QVariant LeggiIvaRiep(const ContestoAzienda& contesto, QVariant& campi, int anno, const QString& attivita, int modo)
{
    const QVariant nessunRisultato = modo != 0 ? QVariant(QString()) : QVariant(false);
    // These early returns leave `campi` as it was, so in mode 0 a false result does not guarantee
    // that the fields were emptied.
    if (anno == 0 || UtilComuni::Vuoto(attivita, TipoTesto)) return nessunRisultato;
    if (!Lista(campi) && UtilComuni::Vuoto(campi, TipoTesto)) return nessunRisultato;
    for (int tentativo = 1;; ++tentativo) {
        try {
            return Leggi(contesto, campi, anno, attivita, modo, nessunRisultato);
        } catch (const ErroreRuntime& errore) {
            MsgErrfrm(errore);
            // The third failure gives an empty text even in mode 0, which still converts to false
            // as a boolean. Each failure shows its own message.
            if (tentativo == Tentativi) return QString();
        }
    }
}

void LeggiCampiRecord(QVariant& campi, RecDat& recDat, const QString& nome)
{
    if (!Lista(campi)) {
        if (!campi.toString().isEmpty()) campi = recDat.Value(nome, campi.toString());
        return;
    }
    QVariantList valori = campi.toList();
    for (QVariant& elemento : valori) {
        if (!elemento.isValid()) continue;
        const QString campo = elemento.toString();
        // The prefix is five characters long: "Null_Data" reads the column Data through ValueNull.
        if (campo.left(5).compare(u"Null_", Qt::CaseInsensitive) == 0) {
            elemento = recDat.ValueNull(nome, campo.mid(5));
        } else {
            elemento = recDat.Value(nome, campo);
        }
    }
    campi = valori;
}

void SvuotaCampi(QVariant& campi)
{
    if (!Lista(campi)) {
        campi = QString();
        return;
    }
    QVariantList valori = campi.toList();
    // Invalid elements become empty texts too, although LeggiCampiRecord skips them.
    for (QVariant& elemento : valori) elemento = QString();
    campi = valori;
}
