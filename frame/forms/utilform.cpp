/*
 * Finds fields marked as wrong, checks whole numbers and shows windows. The background colour is
 * the only record of an error: ControllaNumero paints it and CampoErrato later searches for it, so
 * a field painted with that colour for another reason counts as wrong too.
 */
#include "frame/forms/utilform.h"

#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/impostazioni_form.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <limits>

bool UtilForm::CampoErrato(const QWidget* form, long colore, QString& nome, int& indice)
{
    const QList<QWidget*> controlli = ControlliForm(form);
    for (const QWidget* c : controlli) {
        // The first match in the order of ControlliForm wins; without one, `nome` and `indice`
        // keep their values.
        if (!StessoColore(ColoreSfondo(c), colore)) continue;
        nome = NomeControllo(c);
        indice = IndiceControllo(c);
        return true;
    }
    return false;
}

bool UtilForm::ControllaNumero(QLineEdit* casella, int tipo, const QString& maschera)
{
    const QString testo = casella->text().trimmed();
    bool valido = true;
    if (!testo.isEmpty()) {
        static const QRegularExpression soloCifre(QStringLiteral("^[+-]?\\d+$"));
        // Dots must separate groups of three digits: "1.234" passes unless the mask is "#", "1.23"
        // does not.
        static const QRegularExpression conSeparatori(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})*$"));
        const bool forma = soloCifre.match(testo).hasMatch()
                           || (maschera != QLatin1String("#") && conSeparatori.match(testo).hasMatch());
        bool ok = false;
        // The dots go before the conversion, so "1.234" is read as 1234; `ok` is false when the
        // digits exceed 64 bits.
        const qlonglong numero = QString(testo).remove(QLatin1Char('.')).toLongLong(&ok);
        // 40000 is refused for type 2, whose maximum is 32767, and accepted for the others.
        const qlonglong minimo = tipo == 2 ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
        const qlonglong massimo = tipo == 2 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
        valido = forma && ok && numero >= minimo && numero <= massimo;
    }
    ImpostaColoreSfondo(casella, valido ? glColSfondo : glColErrore);
    return valido;
}

int UtilForm::MostraForm(QWidget* form, int modo)
{
    if (!form) return -1;
    switch (modo) {
    case 2: form->showMaximized(); break;
    case 1: form->showMinimized(); break;
    case 0: form->showNormal(); break;
    default: form->show(); break;
    }
    form->raise();
    form->activateWindow();
    return 0;
}
