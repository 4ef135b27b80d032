#pragma once

#include <QString>

// The document-row columns that the staging of a stock movement row reads,
// named with their tables ("FatDett.Qta", "FatLiv.Qta"): built once per
// document rather than for every read of every row.
struct ColonneQuantita {
    QString um;
    QString fatCon;
    QString qta;
};

struct ColonneRigaDoc {
    ColonneRigaDoc(const QString& tabDett, const QString& tabLiv);

    // The row table's columns.
    QString rigDet;
    QString omaggio;
    QString rigLiv;
    QString articolo;
    QString valTotale;
    QString valLire;
    QString valEuro;
    QString anno;
    QString numRif;
    ColonneQuantita quantita;
    QString misure[3];     // Lunghezza, Larghezza, Altezza
    QString descPers[10];  // DescPers1 ... DescPers10
    // The level table's columns.
    QString livRigLiv;
    QString livLivello1;
    QString livLivello2;
    ColonneQuantita livQuantita;
    QString livImporti[4];  // ValUnitario, ValTotale, ValLire, ValEuro
};
