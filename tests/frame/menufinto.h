#pragma once

#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"

#include <QHash>
#include <functional>
#include <QRegularExpression>
#include <QStringList>

// A menu client that answers from memory and records every call as
// "Operation|argument|...", for the tests of the frame.
class MenuFinto : public MenuClient {
public:
    QStringList chiamate;
    QHash<QString, QVariant> parametri;  // by key, lower case
    InfoLancio info;
    bool assente = false;  // every call fails as with a menu gone
    // Called on every parameter read, before the answer (the menu may ask the user then).
    std::function<void(const QString& chiave)> allaLettura;
    // Called at every read of the launch information (where a command that
    // the menu sends while the program waits for its answer is served).
    std::function<void()> allInfoLancio;

    void AttivaMenu(const QString& ambito) override { Registra({QStringLiteral("AttivaMenu"), ambito}); }
    void Disconnetti() override { Registra({QStringLiteral("Disconnetti")}); }
    void Connetti(const QString& id, const QString& prg, const QString& sec) override
    {
        Registra({QStringLiteral("Connetti"), id, prg, sec});
    }
    void RitornaChiamante(const QString& k, const QString& ks, const QString& p) override
    {
        Registra({QStringLiteral("RitornaChiamante"), k, ks, p});
    }
    QVariant EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param) override
    {
        Registra({QStringLiteral("EseguiFunzione"), funzione, ambito, param.toString()});
        return QString();
    }
    void AnnunciaForm(const QString& titolo, const QString& nome, const QString& ks) override
    {
        Registra({QStringLiteral("AnnunciaForm"), titolo, nome, ks});
    }
    QDate DataLavoro() override { return QDate(2026, 3, 31); }
    QString FileIni() override { return QString(); }
    InfoLancio InfoLancioCorrente() override
    {
        Registra({QStringLiteral("InfoLancio")});
        if (allInfoLancio) allInfoLancio();
        return info;
    }
    QString IdPostazione() override { return QStringLiteral("PC1"); }
    QString Utente() override { return QStringLiteral("Rossi"); }
    void Attiva(const QString& ks) override { Registra({QStringLiteral("Attiva"), ks}); }
    void FineChiaveSec(const QString& ks) override { Registra({QStringLiteral("FineChiaveSec"), ks}); }
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        if (assente) throw ErroreRuntime(5, QStringLiteral("Menu assente"));
        if (allaLettura) allaLettura(chiave);
        const auto v = parametri.constFind(chiave.toLower());
        if (v != parametri.constEnd()) return *v;
        return chiave.startsWith(QStringLiteral("Personal."), Qt::CaseInsensitive) ? QVariant(QStringLiteral("§ç~$!^"))
                                                                                  : predefinito;
    }

    // Carries a command of the menu to the program.
    QVariant Comando(const QString& comando, const QVariant& param = QString(), const QString& keySec = QStringLiteral("K1"))
    {
        QVariant ritorno;
        EseguiComando(QStringLiteral("menu"), keySec, comando, param, ritorno);
        return ritorno;
    }

    // The calls of one operation.
    QStringList Chiamate(const QString& operazione) const
    {
        return chiamate.filter(QRegularExpression(QLatin1Char('^') + operazione + QStringLiteral("(\\||$)")));
    }

private:
    void Registra(const QStringList& chiamata)
    {
        chiamate << chiamata.join(QLatin1Char('|'));
        if (assente) throw ErroreRuntime(5, QStringLiteral("Menu assente"));
    }
};
