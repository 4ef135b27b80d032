#include "frame/menulink/eseguicomandomenu.h"

#include "frame/core/globali.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/jobform.h"
#include "frame/launch/chiusura.h"
#include "frame/launch/lanciaform.h"
#include "frame/menulink/messaggife.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/servizio_messaggi.h"
#include "platform/decoder/velaiutodecod.h"
#include "platform/menu/menuclient.h"
#include "platform/menusocket/protocollomenu.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

void Mostra(const QString& messaggio)
{
    if (messaggio.isEmpty()) return;
    RichiestaMsgCom richiesta;
    richiesta.psLabel = messaggio;
    msgCom(richiesta);
}

QString Fine()
{
    gbChiusuraInCorso = true;
    PreparaChiusura();
    QString risposta;
    if (!FormsCaricate().isEmpty())
        risposta = UtilComuni::Vuoto(gsMotivoNonChiuso) ? QStringLiteral("No Chiudi") : gsMotivoNonChiuso;
    gbChiusuraInCorso = false;
    return risposta;
}

// Back to a job window, or, for a form that is not loaded, a refresh of the
// lookup window and the focus to the active window; errors of the refresh are
// ignored, the windows keep what they show.
void RitornoA(const QString& nomeForm)
{
    if (!UtilComuni::Vuoto(nomeForm) && FormCaricata(nomeForm)) {
        LanciaForm(nomeForm, false, QString(), QString(), QString(), QString());
        return;
    }
    try {
        if (ggAiutoDecod && ggAiutoDecod->FinestraVisibile()) ggAiutoDecod->ButtonComando(QStringLiteral("Aggiorna"));
    } catch (const ErroreRuntime&) {
        // The lookup keeps the list it shows.
    }
    if (QWidget* attiva = QApplication::activeWindow()) attiva->activateWindow();
}

void Attiva(const QString& psKeySec)
{
    ggMenuClient->Attiva(psKeySec);
    const QString lavoro =
        UtilComuni::OpzioneComando(ggMenuClient->InfoLancioCorrente().osParam, QStringLiteral("F")).trimmed();
    const QString chiLancia = ggMenuClient->InfoLancioCorrente().osChiLancia;
    const QString keySecLancia = ggMenuClient->InfoLancioCorrente().osKeySecLancia;
    const QString paramLancia = ggMenuClient->InfoLancioCorrente().osParamLancia;
    LanciaForm(lavoro, true, psKeySec, chiLancia, keySecLancia, paramLancia);
}

// Every loaded job window announces itself; a window that fails to is skipped.
void PrepPassaA()
{
    for (QWidget* form : FormsCaricate()) {
        auto* job = qobject_cast<JobForm*>(form);
        if (!job) continue;
        try {
            job->PassaA();
        } catch (const ErroreRuntime&) {
            // The menu goes on with the windows that answered.
        }
    }
}

// The array that the menu passes with the electronic-invoice commands.
QVariantList Matrice(const QString& comando, const QVariant& pvParam)
{
    if (pvParam.typeId() != QMetaType::QVariantList && pvParam.typeId() != QMetaType::QStringList)
        throw ErroreRuntime(13, QStringLiteral("Il comando %1 richiede una matrice di valori").arg(comando));
    return pvParam.toList();
}

// Answers for the questions to come, when the program has no screen: the
// parameter is one text or an array of texts.
void Rispondi(const QVariant& pvParam)
{
    QStringList risposte;
    if (pvParam.typeId() == QMetaType::QVariantList || pvParam.typeId() == QMetaType::QStringList) {
        for (const QVariant& v : pvParam.toList()) risposte << v.toString();
    } else {
        risposte << pvParam.toString();
    }
    AccodaRisposteSenzaSchermo(risposte);
}

// Presses a button of the job window opened last, as the user would; the
// answer comes once what the button does is over. An empty answer: pressed.
// A window still loading is not pressed (what it shows is not read yet): the
// answer says so, and the menu may press again.
QString Premi(const QString& nomePulsante)
{
    const QList<QWidget*> forms = FormsCaricate();
    for (auto f = forms.crbegin(); f != forms.crend(); ++f) {
        auto* job = qobject_cast<JobForm*>(*f);
        if (!job) continue;
        if (job->InCaricamento()) return ProtocolloMenu::FinestraInCaricamento + job->NomeForm();
        for (QAbstractButton* pulsante : job->findChildren<QAbstractButton*>()) {
            if (pulsante->objectName().compare(nomePulsante, Qt::CaseInsensitive) != 0) continue;
            if (!pulsante->isVisible() || !pulsante->isEnabled())
                return QStringLiteral("Pulsante non disponibile: %1").arg(nomePulsante);
            pulsante->click();
            return QString();
        }
        return QStringLiteral("Pulsante inesistente: %1").arg(nomePulsante);
    }
    return QStringLiteral("Nessuna finestra di lavoro aperta");
}

void PassaA(const QString& psKeySec, const QVariant& pvParam)
{
    const InfoLancio info = ggMenuClient->InfoLancioCorrente();
    LanciaForm(pvParam.toString(), false, psKeySec, info.osChiLancia, info.osKeySecLancia, info.osParamLancia);
}

}  // namespace

void EseguiComandoMenu(const QString&, const QString& psKeySec, const QString& psCom, const QVariant& pvParam,
                       QVariant& pvRitComando)
{
    pvRitComando = QString();
    const QString comando = psCom.toLower();
    if (comando == QLatin1String("fine")) {
        pvRitComando = Fine();
    } else if (comando == QLatin1String("esiste")) {
        pvRitComando = true;
    } else if (comando == QLatin1String("ritornoa")) {
        RitornoA(pvParam.toString());
    } else if (comando == QLatin1String("attiva")) {
        Attiva(psKeySec);
    } else if (comando == QLatin1String("preppassaa")) {
        PrepPassaA();
    } else if (comando == QLatin1String("passaa")) {
        PassaA(psKeySec, pvParam);
    } else if (comando == QLatin1String("keyprgprim")) {
        pvRitComando = gsLanciaKeyPrim;
    } else if (comando == QLatin1String("keyprgsec")) {
        pvRitComando = gsLanciaKeySec;
    } else if (comando == QLatin1String("paramprgclie")) {
        pvRitComando = QStringLiteral("$Default$");
    } else if (comando == QLatin1String("rispondi")) {
        Rispondi(pvParam);
    } else if (comando == QLatin1String("premi")) {
        pvRitComando = Premi(pvParam.toString());
    } else if (comando == QLatin1String("feinvio")) {
        Mostra(MessaggioFEInvio(Matrice(psCom, pvParam)));
    } else if (comando == QLatin1String("feattesa")) {
        Mostra(MessaggioFEAttesa(Matrice(psCom, pvParam)));
    } else if (comando == QLatin1String("feinfo")) {
        Mostra(MessaggioFEInfo(Matrice(psCom, pvParam)));
    }
}
