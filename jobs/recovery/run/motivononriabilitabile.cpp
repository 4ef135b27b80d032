/*
 * Looks for the first reason that keeps a half-deleted document from being given back, testing the
 * cheapest facts first: its header, then its rows, then its source documents. The header's RagDDT
 * and Provenienza feed the search for sources, so the header has to be read before anything else.
 * Each obstacle ends the search with its own message behind a common prefix, and an empty string
 * comes back only when all the tests pass.
 */
#include "jobs/recovery/run/motivononriabilitabile.h"

#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/famigliadocumento.h"
#include "platform/data/dbazienda.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace {

const QString kNonRiabilitabile = QStringLiteral("Non si può riabilitare: ");
constexpr qsizetype kSorgentiNominate = 5;

// The SQL must hold exactly two placeholders, year first and number second, because the values are
// bound by position. Should no row come back, value(0) yields an invalid QVariant and the count
// becomes 0.
qlonglong Conta(const ContestoAzienda& contesto, const QString& sql, int16_t anno, int32_t numero)
{
    return contesto.db->LeggiRigaConValori(contesto.connessione, sql, {QVariant(int(anno)), QVariant(int(numero))})
        .value(0)
        .toLongLong();
}

// "il documento di provenienza ordine cliente 2024/3", or the plural of several.
QString SorgentiRimaste(const QString& provenienza, const QList<DisaggiornamentoProvenienza::Sorgente>& sorgenti)
{
    const bool una = sorgenti.size() == 1;
    // Provenienza is compared trimmed and in upper case, so "o " still counts as "O". A code other
    // than "O" and "P" keeps the default wording, DDT.
    const QString tipo = provenienza.trimmed().toUpper();
    QString genere = QStringLiteral("DDT");
    if (tipo == u"O") genere = una ? QStringLiteral("ordine cliente") : QStringLiteral("ordini cliente");
    if (tipo == u"P") genere = una ? QStringLiteral("preventivo") : QStringLiteral("preventivi");
    QStringList chiavi;
    // QList::first must not be asked for more elements than there are, hence the minimum. With 7
    // sources the line lists five keys and ends in "e altri 2"; with 5 or fewer it lists them all.
    for (const auto& sorgente : sorgenti.first(std::min(sorgenti.size(), kSorgentiNominate)))
        chiavi << QStringLiteral("%1/%2").arg(sorgente.anno).arg(sorgente.numero);
    if (sorgenti.size() > kSorgentiNominate)
        chiavi << QStringLiteral("e altri %1").arg(sorgenti.size() - kSorgentiNominate);
    return (una ? QStringLiteral("esiste ancora il documento di provenienza ")
                : QStringLiteral("esistono ancora i documenti di provenienza "))
           + genere + u' ' + chiavi.join(QStringLiteral(", "));
}

}  // namespace

QString MotivoNonRiabilitabile(const ContestoAzienda& contesto, const FamigliaDocumento& famiglia, int16_t anno,
                               int32_t numero)
{
    const QList<QVariant> testata =
        contesto.db->LeggiRigaConValori(contesto.connessione,
                                        QStringLiteral("SELECT RagDDT, Provenienza FROM ") + famiglia.Testata
                                            + QStringLiteral(" WHERE Anno = ? AND NumRif = ?"),
                                        {QVariant(int(anno)), QVariant(int(numero))});
    if (testata.isEmpty()) return kNonRiabilitabile + QStringLiteral("la testata non c'è più");
    if (Conta(contesto,
              QStringLiteral("SELECT COUNT(*) FROM ") + famiglia.Dettagli
                  + QStringLiteral(" WHERE Anno = ? AND NumRif = ?"),
              anno, numero)
        == 0)
        return kNonRiabilitabile + QStringLiteral("le righe sono già state cancellate");

    // A family with a TestataFe table name is treated as invoices. The flag sets the document type
    // passed to the source search and opens the FatAccum check below.
    const bool fattura = !famiglia.TestataFe.isEmpty();
    const QString tipoDoc = fattura ? QStringLiteral("F") : QStringLiteral("D");
    DisaggiornamentoProvenienza provenienze(contesto, famiglia);
    QString provenienza = testata.value(1).toString();
    QList<DisaggiornamentoProvenienza::Sorgente> sorgenti =
        provenienze.SorgentiEsistenti(testata.value(0).toString(), provenienza, anno, numero, tipoDoc);
    // The DDTs an invoice sums, whatever its header says of its sources.
    if (sorgenti.isEmpty() && fattura
        && Conta(contesto, QStringLiteral("SELECT COUNT(*) FROM FatAccum WHERE FatAnno = ? AND FatNumRif = ?"), anno,
                 numero)
               > 0) {
        // Provenienza is replaced as well as passed on, because SorgentiRimaste words the message
        // from it: "D" gives DDT, where the header's own code could name orders or quotations.
        provenienza = QStringLiteral("D");
        sorgenti = provenienze.SorgentiEsistenti(QStringLiteral("A"), provenienza, anno, numero, tipoDoc);
    }
    if (sorgenti.isEmpty()) return {};
    return kNonRiabilitabile + SorgentiRimaste(provenienza, sorgenti);
}
