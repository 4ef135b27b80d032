/*
 * Stands in for the menu in tests: parameters come from a table the test fills, and the other
 * calls do nothing or return empty values, except the working date, which is today.
 */
#pragma once

#include "frame/core/globali.h"
#include "platform/menu/menuclient.h"

#include <QHash>

// A menu link for the tests that answers LeggiPar from a table of parameters
// and installs itself as ggMenuClient while it lives.
class MenuFinto : public MenuClient {
public:
    // The previous link is kept and put back by the destructor, so nested instances must be
    // destroyed in reverse order of creation.
    MenuFinto() : m_prima(ggMenuClient) { ggMenuClient = this; }
    ~MenuFinto() override { ggMenuClient = m_prima; }

    QHash<QString, QVariant> parametri;

    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        // The default serves only for a key that is absent; one stored with an empty value returns
        // that value. Keys are compared with regard to case.
        return parametri.value(chiave, predefinito);
    }

    void AttivaMenu(const QString&) override {}
    void Disconnetti() override {}
    void Connetti(const QString&, const QString&, const QString&) override {}
    void RitornaChiamante(const QString&, const QString&, const QString&) override {}
    QVariant EseguiFunzione(const QString&, const QString&, QVariant&) override { return QVariant(); }
    void AnnunciaForm(const QString&, const QString&, const QString&) override {}
    QDate DataLavoro() override { return QDate::currentDate(); }
    QString FileIni() override { return QString(); }
    InfoLancio InfoLancioCorrente() override { return InfoLancio(); }
    QString IdPostazione() override { return QString(); }
    QString Utente() override { return QString(); }
    void Attiva(const QString&) override {}
    void FineChiaveSec(const QString&) override {}

private:
    MenuClient* m_prima;
};
