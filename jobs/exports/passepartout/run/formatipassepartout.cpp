#include "jobs/exports/passepartout/run/formatipassepartout.h"

#include "frame/files/formativalori.h"

namespace FormatiPassepartout {

QString DataBiancaSeVuoto(const QVariant& data)
{
    return FormatoValori::Data(data, QStringLiteral("ddMMyyyy"));
}

int CercoInizioNome(const QString& descrizione)
{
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
