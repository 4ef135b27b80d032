/*
 * Collects the conditions of a purge selection and renders them as SQL text. Each adding method
 * ends in an append to one list, so the conditions keep the order of the calls. Values are turned
 * into dialect literals as they are added, and Testo joins what has gathered so far.
 */
#include "jobs/purge/run/filtro.h"

#include "platform/util/utilcomuni.h"

#include <QStringList>

QString Condizione::Testo() const
{
    QString testo = tabella + u'.' + colonna + u' ' + operatore;
    // IS NULL carries no literal, so its text ends at the operator, without a trailing blank.
    if (!letterale.isEmpty()) testo += u' ' + letterale;
    return testo;
}

FiltroCancellazione::FiltroCancellazione(const ContestoAzienda& contesto) : m_contesto(contesto) {}

void FiltroCancellazione::Aggiungi(const QString& tabella, const QString& colonna, const QString& operatore,
                                   const QVariant& valore, int tipo)
{
    m_condizioni.append({tabella, colonna, operatore, m_contesto.Lit(valore, tipo)});
}

void FiltroCancellazione::AggiungiCampo(const SelezioneCancellazione& selezione, int campo, const QString& tabella,
                                        const QString& colonna, const QString& operatore, int tipo)
{
    // A blank field adds nothing, which leaves that side of a range open: with field 10 filled and
    // 20 blank, only the lower bound on DataRif is set.
    if (!Compilato(selezione, campo)) return;
    const QString testo = selezione.txt.value(campo);
    // " 12 " as a TipoLungo becomes "12", while a TipoTesto keeps its blanks and is compared with
    // them.
    Aggiungi(tabella, colonna, operatore, tipo == TipoTesto ? testo : testo.trimmed(), tipo);
}

void FiltroCancellazione::AggiungiAnni(const QString& tabella, const QString& colonna, const AnniCancellazione& anni)
{
    Aggiungi(tabella, colonna, QStringLiteral(">="), anni.da, TipoIntero);
    Aggiungi(tabella, colonna, QStringLiteral("<="), anni.a, TipoIntero);
    // Copies the pair just appended, so nothing may be added in between: with three earlier
    // conditions the size is now 5 and the copy starts at index 3. A second call replaces this
    // pair, but the full list keeps both.
    m_anni = m_condizioni.mid(m_condizioni.size() - 2);
}

void FiltroCancellazione::AggiungiRiferimenti(const SelezioneCancellazione& selezione, const QString& testata)
{
    AggiungiCampo(selezione, 10, testata, QStringLiteral("DataRif"), QStringLiteral(">="), TipoData);
    AggiungiCampo(selezione, 20, testata, QStringLiteral("DataRif"), QStringLiteral("<="), TipoData);
    AggiungiCampo(selezione, 30, testata, QStringLiteral("NumRif"), QStringLiteral(">="), TipoLungo);
    AggiungiCampo(selezione, 40, testata, QStringLiteral("NumRif"), QStringLiteral("<="), TipoLungo);
    AggiungiCampo(selezione, 50, testata, QStringLiteral("DataDoc"), QStringLiteral(">="), TipoData);
    AggiungiCampo(selezione, 60, testata, QStringLiteral("DataDoc"), QStringLiteral("<="), TipoData);
}

void FiltroCancellazione::AggiungiNullo(const QString& tabella, const QString& colonna)
{
    m_condizioni.append({tabella, colonna, QStringLiteral("IS NULL"), QString()});
}

QString FiltroCancellazione::Testo() const
{
    QStringList parti;
    for (const Condizione& c : m_condizioni) parti.append(c.Testo());
    return parti.join(QStringLiteral(" and "));
}
