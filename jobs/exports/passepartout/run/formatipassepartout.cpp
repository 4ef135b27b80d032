/*
 * Turns dates, names, amounts and company identifiers into the text forms used by the Passepartout
 * lines and file names. Each function depends only on its arguments and keeps no state.
 */
#include "jobs/exports/passepartout/run/formatipassepartout.h"

#include "frame/files/formativalori.h"
#include "platform/util/utilcomuni.h"

#include <QDate>

namespace FormatiPassepartout {

QString DataBiancaSeVuoto(const QVariant& data)
{
    if (data.typeId() != QMetaType::QDate) return FormatoValori::Data(data, QStringLiteral("ddMMyyyy"));
    // Dates as the database reads them, written digit by digit: every row carries two.
    const QDate giorno = data.toDate();
    // Null dates, the empty date and years without four digits take the general formatter, since
    // the code below writes exactly eight characters.
    if (!giorno.isValid() || giorno == UtilComuni::DataVuota() || giorno.year() < 1000 || giorno.year() > 9999) {
        return FormatoValori::Data(data, QStringLiteral("ddMMyyyy"));
    }
    // The buffer starts uninitialized, so the four calls must fill all eight places: 5 March 2024
    // gives 05, 03, 20, 24.
    QString testo(8, Qt::Uninitialized);
    QChar* c = testo.data();
    const auto dueCifre = [&c](int n) {
        *c++ = QChar(u'0' + n / 10);
        *c++ = QChar(u'0' + n % 10);
    };
    dueCifre(giorno.day());
    dueCifre(giorno.month());
    dueCifre(giorno.year() / 100);
    dueCifre(giorno.year() % 100);
    return testo;
}

int CercoInizioNome(const QString& descrizione)
{
    // The separator's rank counts, not its place: "Rossi Anna-Maria" gives 10, from the "-", not
    // 5.
    for (const QChar separatore : {u'-', u'_', u' '}) {
        const qsizetype posizione = descrizione.indexOf(separatore);
        if (posizione >= 0) return static_cast<int>(posizione);
    }
    return 0;
}

QString Importo(Currency valore)
{
    return FormatoValori::DecimaliFissi(valore, 2, QStringLiteral(","));
}

QString NomeFile(const QString& cartella, const QString& prefisso, const QString& idAzienda)
{
    return cartella + prefisso + (QStringLiteral("000000") + idAzienda).right(6) + QStringLiteral(".CSV");
}

}  // namespace FormatiPassepartout
