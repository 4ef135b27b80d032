#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The utility operations that work on the windows of the program.
class UtilForm {
public:
    // True when a control of the form shows the background colour `colore`
    // (the field checks paint a wrong field with glColErrore); `nome` and
    // `indice` receive the first such control's name and array index (-1
    // outside an array). The dialogs call it by three names.
    static bool CampoErrato(const QWidget* form, long colore, QString& nome, int& indice);
    static bool CercaCampoErrato(const QWidget* form, long colore, QString& nome, int& indice)
    {
        return CampoErrato(form, colore, nome, indice);
    }
    static bool CampoInErrore(const QWidget* form, long colore, QString& nome, int& indice)
    {
        return CampoErrato(form, colore, nome, indice);
    }
    // The whole-number check of a number box on leaving it (type 2: 16-bit,
    // 3: 32-bit; mask "#": digits only): a text that is not such a number
    // paints the box glColErrore, anything else (an empty box too) gives it
    // back glColSfondo. True when the text is valid.
    static bool ControllaNumero(QLineEdit* casella, int tipo, const QString& maschera = QStringLiteral("#"));
    // Shows a form: mode 2 maximised, 1 minimised, 0 normal, -1 as it is
    // (a relaunch). Returns 0, or a negative number when there is no form.
    static int MostraForm(QWidget* form, int modo);
};
