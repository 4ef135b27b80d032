#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

// Launch information that the menu hands to the program for the job it starts.
struct InfoLancio {
    QString osParam;
    QString osChiLancia;
    QString osKeySecLancia;
    QString osParamLancia;
    QString osTipoForm;
};

// The client side of the main menu: every part of the program reaches the
// menu (parameters, user, working date, menu functions, job windows) through
// this interface. A failing call raises ErroreRuntime in the caller.
class MenuClient {
public:
    // A command from the menu: id of the menu, secondary key, command word,
    // parameter (an array for the electronic-invoice commands) and the answer
    // the handler leaves in the last argument.
    using GestoreComando = std::function<void(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                                              const QVariant& pvParam, QVariant& pvRitComando)>;

    // The answer for a personal setting that the menu's store does not hold.
    static inline const QString MarcaMancante = QStringLiteral("§ç~$!^");

    virtual ~MenuClient() = default;

    virtual void AttivaMenu(const QString& ambito) = 0;
    virtual void Disconnetti() = 0;
    virtual void Connetti(const QString& idMenu, const QString& chiavePrg, const QString& chiaveSec) = 0;
    virtual void RitornaChiamante(const QString& chiave, const QString& chiaveSec, const QString& param) = 0;
    virtual QVariant EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param) = 0;
    virtual void AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec) = 0;
    virtual QDate DataLavoro() = 0;
    virtual QString FileIni() = 0;
    virtual InfoLancio InfoLancioCorrente() = 0;
    virtual QString IdPostazione() = 0;
    virtual QString Utente() = 0;
    virtual void Attiva(const QString& chiaveSec) = 0;
    virtual void FineChiaveSec(const QString& chiaveSec) = 0;
    // The stored value of a company parameter or personal setting; the default
    // when the store does not hold the key (personal keys answer MarcaMancante).
    virtual QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) = 0;

    void ImpostaGestoreComando(GestoreComando gestore) { m_gestore = std::move(gestore); }

protected:
    // Called by the transport when a command arrives.
    void EseguiComando(const QString& psIdMenu, const QString& psKeySec, const QString& psCom, const QVariant& pvParam,
                       QVariant& pvRitComando)
    {
        if (m_gestore) m_gestore(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
    }

private:
    GestoreComando m_gestore;
};
