#pragma once

#include <QProcess>
#include <QString>

// The program of marca_processo.cpp on a test's company, as another
// workstation: Chiedi sends one line and gives its answer; Uccidi kills it,
// as a program that dies.
class AltroProgramma {
public:
    explicit AltroProgramma(const QString& azienda);
    ~AltroProgramma();
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;

    QString Chiedi(const QString& comando);
    void Uccidi();

private:
    QString Risposta();

    QProcess m_processo;
};
