/*
 * Stands in for the menu program in tests that read parameters: a test fills `parametri`, runs the
 * code, then looks in `chiesti` for the keys it asked, in order. The rest of the interface does
 * nothing or returns empty values.
 */
#pragma once

#include "frame/config/configurazione.h"
#include "platform/menu/menuclient.h"

#include <QMap>
#include <QStringList>

// A parameter store in memory: personal keys it does not hold answer the
// missing-value marker, other keys the default. Every key asked is recorded.
class MenuDiProva : public MenuClient {
public:
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        chiesti << chiave;
        // Presence decides, not content, so a parameter stored as empty text is returned as such
        // and does not fall back to the marker or the default.
        if (parametri.contains(chiave)) return parametri.value(chiave);
        return chiave.startsWith(QStringLiteral("Personal.")) ? QVariant(MarcatoreParametroMancante) : predefinito;
    }

    // These overrides exist only because the interface must be implemented in full for the class
    // to be instantiated.
    void AttivaMenu(const QString&) override {}
    void Disconnetti() override {}
    void Connetti(const QString&, const QString&, const QString&) override {}
    void RitornaChiamante(const QString&, const QString&, const QString&) override {}
    QVariant EseguiFunzione(const QString&, const QString&, QVariant&) override { return {}; }
    void AnnunciaForm(const QString&, const QString&, const QString&) override {}
    QDate DataLavoro() override { return {}; }
    QString FileIni() override { return {}; }
    InfoLancio InfoLancioCorrente() override { return {}; }
    QString IdPostazione() override { return {}; }
    QString Utente() override { return {}; }
    void Attiva(const QString&) override {}
    void FineChiaveSec(const QString&) override {}

    QMap<QString, QVariant> parametri;
    QStringList chiesti;
};
