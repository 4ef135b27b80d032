#pragma once

#include "jobs/ddtexchange/run/caricamentoddt.h"
#include "tests/ddtexchange/aziendaddt.h"
#include "tests/exports/support/avanzamentoprova.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Asks to stop once the run has reported `dopo` steps.
class AvanzamentoConStop : public AvanzamentoProva {
public:
    int dopo = -1;
    int passiFatti = 0;
    void Avanza(long valore, const std::optional<QString>& testo = std::nullopt) override
    {
        ++passiFatti;
        AvanzamentoProva::Avanza(valore, testo);
    }
    bool InterruzioneRichiesta() const override { return dopo >= 0 && passiFatti >= dopo; }
};

// The DDT company with an exchange file "Ddt1.Ddt" in its folder: the import
// tests write it, change it and load it.
class SuFileDdt : public SuDdt {
protected:
    QString File() const { return Percorso("Ddt1.Ddt"); }

    // Writes DDTs 2024/1 and 2024/4 (and leaves them marked), then empties the
    // DDT tables. The file's lines: 0 "CampiAgg:", 1 header 2024/1, 2 and 3
    // expenses, 4 detail row 1, 5 to 7 its levels, 8 detail row 2, 9 header
    // 2024/4, 10 its detail row.
    QByteArray ScaricaESvuota();

    bool Carica(StatoCaricamento stato = StatoCaricamento::LettoDaFile);
    void ScriviFile(const QByteArray& byte);

    // Every DDT table and the record of the DDTs loaded, for "nothing changed" comparisons.
    QStringList Tutto();

    // Writes `file` and loads it: it must be refused with nothing changed,
    // tables and file. Answers the messages shown.
    QStringList Rifiutato(const QByteArray& file);

public:
    // The lines of a file without their CR LF, and back.
    static QList<QByteArray> Linee(const QByteArray& file);
    static QByteArray Unisci(const QList<QByteArray>& linee);
    // A line with field `campo` (0 is the record letter) replaced.
    static QByteArray ConCampo(const QByteArray& linea, int campo, const QByteArray& valore);
    // The position in its record of a standard field, after the record letter.
    static int Campo(QChar lettera, const char* colonna);

protected:
    AvanzamentoConStop m_avanzamento;
};
