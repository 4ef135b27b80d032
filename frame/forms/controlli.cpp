#include "frame/forms/controlli.h"

QString NomeElemento(const QString& nome, int indice)
{
    return nome + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')');
}

QString NomeControllo(const QObject* controllo)
{
    const QString nome = controllo->objectName();
    const qsizetype aperta = nome.indexOf(QLatin1Char('('));
    if (aperta > 0 && nome.endsWith(QLatin1Char(')'))) return nome.left(aperta);
    return nome;
}

int IndiceControllo(const QObject* controllo)
{
    const QString nome = controllo->objectName();
    const qsizetype aperta = nome.indexOf(QLatin1Char('('));
    if (aperta <= 0 || !nome.endsWith(QLatin1Char(')'))) return -1;
    bool ok = false;
    const int indice = nome.mid(aperta + 1, nome.size() - aperta - 2).toInt(&ok);
    return ok ? indice : -1;
}

QList<QWidget*> ControlliForm(const QWidget* form)
{
    return form->findChildren<QWidget*>();
}
