#include "jobs/recovery/run/rilasciocontab.h"

#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "platform/data/dbazienda.h"

#include <QList>
#include <QString>
#include <QVariant>

void CancellaTransitoFattura(const ContestoAzienda& contesto, int anno, long numRif)
{
    // The invoice's registrations are found in the index of their invoice,
    // their rows in the index of the registration key: the invoice's own
    // deletes read no other registration.
    const QList<QVariant> fattura{anno, static_cast<qlonglong>(numRif)};
    const QString registrazioni = QStringLiteral(
        " WHERE (Anno, NumReg) IN (SELECT Anno, NumReg FROM MovPnTesFatt WHERE AnnoFat = ? AND "
        "NumRifFat = ?)");
    // The rows of `tabella` whose registration has no header, of any invoice.
    const auto senzaTestata = [](const QString& tabella) {
        return QStringLiteral(
                   "DELETE FROM %1 WHERE NOT EXISTS (SELECT 1 FROM MovPnTesFatt WHERE MovPnTesFatt.Anno = "
                   "%1.Anno AND MovPnTesFatt.NumReg = %1.NumReg)")
            .arg(tabella);
    };
    // One unit: a run stopped among the deletes leaves the entry whole.
    Transazione transazione(contesto);
    DbAzienda& db = *contesto.db;
    db.EseguiConValori(contesto.connessione, QStringLiteral("DELETE FROM MovPnIvaFatt") + registrazioni, fattura);
    db.EseguiConValori(contesto.connessione, QStringLiteral("DELETE FROM MovPnDettFatt") + registrazioni, fattura);
    db.EseguiConValori(contesto.connessione,
                       QStringLiteral("DELETE FROM MovPnTesFatt WHERE AnnoFat = ? AND NumRifFat = ?"), fattura);
    db.Execute(contesto.connessione, senzaTestata(QStringLiteral("MovPnDettFatt")));
    db.Execute(contesto.connessione, senzaTestata(QStringLiteral("MovPnIvaFatt")));
    transazione.Conferma();
}
