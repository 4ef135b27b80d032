/*
 * Writes and reads the "name(index)" form of object names and builds rows of buttons. NomeElemento
 * sets the format that NomeControllo and IndiceControllo take apart, so the three must change
 * together.
 */
#include "frame/forms/controlli.h"

#include <QHBoxLayout>
#include <QPushButton>

QString NomeElemento(const QString& nome, int indice)
{
    return nome + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')');
}

QString NomeControllo(const QObject* controllo)
{
    const QString nome = controllo->objectName();
    const qsizetype aperta = nome.indexOf(QLatin1Char('('));
    // The bracket must follow at least one character: "(5)" is a plain name.
    if (aperta > 0 && nome.endsWith(QLatin1Char(')'))) return nome.left(aperta);
    return nome;
}

int IndiceControllo(const QObject* controllo)
{
    const QString nome = controllo->objectName();
    const qsizetype aperta = nome.indexOf(QLatin1Char('('));
    if (aperta <= 0 || !nome.endsWith(QLatin1Char(')'))) return -1;
    bool ok = false;
    // For "txt(5)" the bracket is at 3 and the size 6, so one character is taken from position 4.
    const int indice = nome.mid(aperta + 1, nome.size() - aperta - 2).toInt(&ok);
    return ok ? indice : -1;
}

QList<QWidget*> ControlliForm(const QWidget* form)
{
    return form->findChildren<QWidget*>();
}

QHBoxLayout* RigaPulsanti(QWidget* form, const QList<std::pair<QString, QString>>& pulsanti)
{
    // The layout has no parent yet and the caller must install it; the buttons already belong to
    // `form`.
    auto* riga = new QHBoxLayout;
    for (const auto& [nome, caption] : pulsanti) {
        auto* pulsante = new QPushButton(caption, form);
        pulsante->setObjectName(nome);
        pulsante->setAutoDefault(false);
        riga->addStretch();
        riga->addWidget(pulsante);
    }
    riga->addStretch();
    return riga;
}
