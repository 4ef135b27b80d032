#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QLineEdit;

// What a job dialog test sets around its form while the value lives: the
// company name of the captions ("Ditta Prova Srl"), no screen scaling, no
// closing in progress, the working date, the suite INI `fileIni` written with
// `testoIni` (CR LF lines), and the job end of FineMaschera recorded in
// `chiuse` (the form names). When it goes, the INI name, the job end and the
// closing flag are cleared.
class AmbienteDialogo {
public:
    AmbienteDialogo(const QString& fileIni, const QString& testoIni, QDate dataLavoro);
    ~AmbienteDialogo();
    AmbienteDialogo(const AmbienteDialogo&) = delete;
    AmbienteDialogo& operator=(const AmbienteDialogo&) = delete;

    QStringList chiuse;
};

// Types `testo` into the box as the user does (an empty text deletes what it
// holds) and leaves it with Tab, so that its checks run.
void ScriviCampo(QLineEdit* casella, const QString& testo);

class JobForm;

// Loads the form as the launcher does (secondary key "K1"), shows it and
// waits until it is the active window; false when it did not become active.
bool ApriForm(JobForm& form);
