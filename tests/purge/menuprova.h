/*
 * A menu client for tests that records the windows announced and answers parameter reads from a
 * map; the remaining calls do nothing or return an empty value, except for the fixed user name.
 */
#pragma once

#include "platform/menu/menuclient.h"

#include <QStringList>
#include <QVariantMap>

// The menu as the purge dialogs see it: company parameters, and a record of
// the windows announced.
class MenuProva : public MenuClient {
public:
    QVariantMap parametri;
    QStringList annunci;

    void AttivaMenu(const QString&) override {}
    void Disconnetti() override {}
    void Connetti(const QString&, const QString&, const QString&) override {}
    void RitornaChiamante(const QString&, const QString&, const QString&) override {}
    QVariant EseguiFunzione(const QString&, const QString&, QVariant&) override { return {}; }
    void AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec) override
    {
        // One entry per call, in the order announced, with the three texts joined as
        // "title|form|key".
        annunci.append(titolo + u'|' + nomeForm + u'|' + chiaveSec);
    }
    QDate DataLavoro() override { return {}; }
    QString FileIni() override { return {}; }
    InfoLancio InfoLancioCorrente() override { return {}; }
    QString IdPostazione() override { return {}; }
    QString Utente() override { return QStringLiteral("PROVA"); }
    void Attiva(const QString&) override {}
    void FineChiaveSec(const QString&) override {}
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        // A key the test has not set in parametri yields the caller's default.
        return parametri.value(chiave, predefinito);
    }
};
