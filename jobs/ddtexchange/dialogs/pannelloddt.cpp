/*
 * Turns a record in hand into the captions and values of the import dialog's panel, choosing by
 * the record's letter and reading columns through the caller's function.
 */
#include "jobs/ddtexchange/dialogs/pannelloddt.h"

#include "platform/util/utilcomuni.h"

#include <QDateTime>

// A letter other than T, S or D falls to the level panel; none is refused. Only headers and levels
// fill the second caption and value.
PannelloDdt PannelloDelRecord(QChar lettera, const std::function<QVariant(const QString&)>& campo)
{
    const auto testo = [&](const char* colonna) { return campo(QString::fromLatin1(colonna)).toString(); };
    switch (lettera.unicode()) {
    case u'T': {
        // A missing date leaves the value empty beside its caption.
        const QVariant data = campo(QStringLiteral("DataRif"));
        return {QStringLiteral("Testata"), QStringLiteral("Data: "),
                data.isValid() ? data.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                QStringLiteral("Cliente: "),
                UtilComuni::FormatoNumero(testo("GruppoCli") + testo("MastroCli") + testo("ContoCli"),
                                          QStringLiteral("Conto"))};
    }
    case u'S': return {QStringLiteral("Spesa"), QStringLiteral("Spesa :"), testo("Spesa")};
    case u'D': {
        // Trimmed and upper-cased first, so " a" counts as A. A type outside A, M, D and C leaves
        // titolo1 and dettaglio1 at std::nullopt.
        const QString tipo = testo("TipoRiga").trimmed().toUpper();
        PannelloDdt p{QStringLiteral("Dettaglio")};
        if (tipo == QLatin1String("A")) {
            p.titolo1 = QStringLiteral("Articolo:");
            p.dettaglio1 = testo("Articolo");
        } else if (tipo == QLatin1String("M")) {
            p.titolo1 = QStringLiteral("Descrizione:");
            p.dettaglio1 = testo("Descrizione");
        } else if (tipo == QLatin1String("D") || tipo == QLatin1String("C")) {
            p.titolo1 = QStringLiteral("Tipo Riga:");
            p.dettaglio1 =
                tipo == QLatin1String("D") ? QStringLiteral("Riga Descrittiva") : QStringLiteral("Riga di Comando");
        }
        return p;
    }
    default: {
        // A level row of an article without levels carries the file's "no level" mark.
        const auto livello = [&](const char* colonna) {
            // Each level is tested by itself, so one may show a value while the other carries the
            // mark and shows nothing.
            const QString valore = testo(colonna);
            return valore == QString::fromUtf8("~ç~") ? QString() : valore;
        };
        return {QStringLiteral("Livello"), QStringLiteral("Livello 1:"), livello("Livello1"),
                QStringLiteral("Livello 2:"), livello("Livello2")};
    }
    }
}
