/*
 * Gathers conditions as table, column, operator and SQL literal and joins their texts with "and";
 * values become literals on entry, in the dialect given at construction.
 */
#include "jobs/purge/filtro.h"

#include "platform/util/utilcomuni.h"

#include <QStringList>

QString Condizione::Testo() const
{
    QString testo = tabella + u'.' + colonna + u' ' + operatore;
    // IS NULL comes with an empty literal, so nothing follows the operator.
    if (!letterale.isEmpty()) testo += u' ' + letterale;
    return testo;
}

FiltroCancellazione::FiltroCancellazione(Dialetto dialetto)
    : m_dialetto(dialetto)
{
}

void FiltroCancellazione::Aggiungi(const QString& tabella, const QString& colonna, const QString& operatore,
                                   const QVariant& valore, int tipo)
{
    m_condizioni.append({tabella, colonna, operatore, UtilComuni::ValoreSql(valore, tipo, m_dialetto)});
}

void FiltroCancellazione::AggiungiCampo(const SelezioneCancellazione& selezione, int campo, const QString& tabella,
                                        const QString& colonna, const QString& operatore, int tipo)
{
    // A field that is not filled in adds no condition: that bound stays open.
    if (!Compilato(selezione, campo)) return;
    const QString testo = selezione.txt.value(campo);
    // Text keeps its outer spaces; for other types " 12 " becomes "12".
    Aggiungi(tabella, colonna, operatore, tipo == TipoTesto ? testo : testo.trimmed(), tipo);
}

void FiltroCancellazione::AggiungiNullo(const QString& tabella, const QString& colonna)
{
    m_condizioni.append({tabella, colonna, QStringLiteral("IS NULL"), QString()});
}

QString FiltroCancellazione::Testo() const
{
    // With no conditions the text is empty, so it cannot follow a WHERE.
    QStringList parti;
    for (const Condizione& c : m_condizioni) parti.append(c.Testo());
    return parti.join(QStringLiteral(" and "));
}
