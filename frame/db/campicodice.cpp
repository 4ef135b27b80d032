/*
 * Reads chosen fields of one master record found by its code. The kind selects a table and key
 * column from a fixed list, a SELECT is built from them, and the values are copied out in the
 * order asked. No state is kept between calls.
 */
#include "frame/db/campicodice.h"

#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

struct TabellaCodici {
    const char16_t* identificativo;
    const char16_t* tabella;
    const char16_t* colonna;
};

constexpr TabellaCodici Tabelle[] = {
    {u"Causale", u"Causali", u"Causale"},
    {u"Moneta", u"Monete", u"Moneta"},
    {u"FattDocumento", u"FattDocumenti", u"FattDocumento"},
};

// The match ignores case. The reference returned is to an entry of the constant table, so it
// outlives the call.
const TabellaCodici& TabellaDi(const QString& identificativo)
{
    for (const TabellaCodici& t : Tabelle)
        if (identificativo.compare(QStringView(t.identificativo), Qt::CaseInsensitive) == 0) return t;
    throw ErroreRuntime(5, QStringLiteral("Decodifica sconosciuta: %1").arg(identificativo),
                        QStringLiteral("LeggiCampiCodice"));
}

}  // namespace

QVariantList LeggiCampiCodice(const ContestoAzienda& contesto, const QString& identificativo, const QString& codice,
                              const QStringList& campi)
{
    const TabellaCodici& t = TabellaDi(identificativo);
    // Table and column come from the fixed list, so only the code goes through Lit. Kind "causale"
    // with code " 12 " selects from Causali where Causale equals the literal of "12".
    const QString sql = QStringLiteral("SELECT * FROM ") + QString::fromUtf16(t.tabella) + QStringLiteral(" WHERE ")
                        + QString::fromUtf16(t.colonna) + QStringLiteral(" = ")
                        + contesto.Lit(codice.trimmed(), TipoTesto);
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
    const bool trovato = !recDat.NoRecords(rs);
    QVariantList valori;
    for (const QString& campo : campi) {
        // Without a record the field names are not checked: a wrong name raises only for a code
        // that exists.
        if (!trovato) {
            valori.append(QString());
            continue;
        }
        if (!recDat.HaCampo(rs, campo))
            throw ErroreRuntime(3265,
                                QStringLiteral("Campo %1 non trovato nella decodifica %2").arg(campo, identificativo),
                                QStringLiteral("LeggiCampiCodice"));
        valori.append(recDat.ValueNull(rs, campo));
    }
    recDat.Close(rs);
    return valori;
}
