#pragma once

#include <QDate>
#include <QString>

// What the user chose in an export dialog: a first extraction of what is not
// yet transferred up to a document date, or a re-extraction of what was
// already transferred, by prefix, document numbers and (where the dialog has
// them) document dates; whether to append to the file, and the file.
struct SelezioneEsportazione {
    bool riestrazione = false;
    QDate finoAData;
    QString prefisso;
    long numeroDa = 0;
    long numeroA = 0;
    QDate dataDa;
    QDate dataA;
    bool accoda = false;
    QString nomeFile;
};
