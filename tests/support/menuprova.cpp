/*
 * Plays the menu for a program under test, answering from public fields that the test fills in
 * beforehand or changes from the two hooks. Operations pass through Registra first, which logs
 * them and can make them fail; the plain reads of date, ini file, workstation and user bypass it,
 * so they are neither logged nor failing.
 */
#include "tests/support/menuprova.h"

#include "platform/util/errore.h"

void MenuProva::AttivaMenu(const QString& ambito)
{
    Registra({QStringLiteral("AttivaMenu"), ambito});
}

void MenuProva::Disconnetti()
{
    Registra({QStringLiteral("Disconnetti")});
}

void MenuProva::Connetti(const QString& idMenu, const QString& chiavePrg, const QString& chiaveSec)
{
    Registra({QStringLiteral("Connetti"), idMenu, chiavePrg, chiaveSec});
}

void MenuProva::RitornaChiamante(const QString& chiave, const QString& chiaveSec, const QString& param)
{
    Registra({QStringLiteral("RitornaChiamante"), chiave, chiaveSec, param});
}

QVariant MenuProva::EseguiFunzione(const QString& funzione, const QString& ambito, QVariant& param)
{
    Registra({QStringLiteral("EseguiFunzione"), funzione, ambito, param.toString()});
    return QString();
}

void MenuProva::AnnunciaForm(const QString& titolo, const QString& nomeForm, const QString& chiaveSec)
{
    Registra({QStringLiteral("AnnunciaForm"), titolo, nomeForm, chiaveSec});
}

QDate MenuProva::DataLavoro()
{
    return dataLavoro;
}

QString MenuProva::FileIni()
{
    return QString();
}

InfoLancio MenuProva::InfoLancioCorrente()
{
    Registra({QStringLiteral("InfoLancio")});
    // The hook runs before `info` is copied out, so what it changes there is already in this
    // answer.
    if (allInfoLancio) allInfoLancio();
    return info;
}

QString MenuProva::IdPostazione()
{
    return idPostazione;
}

QString MenuProva::Utente()
{
    return utente;
}

void MenuProva::Attiva(const QString& chiaveSec)
{
    Registra({QStringLiteral("Attiva"), chiaveSec});
}

void MenuProva::FineChiaveSec(const QString& chiaveSec)
{
    Registra({QStringLiteral("FineChiaveSec"), chiaveSec});
}

QVariant MenuProva::LeggiPar(const QString& chiave, const QVariant& predefinito)
{
    Registra({QStringLiteral("LeggiPar"), chiave});
    if (allaLettura) allaLettura(chiave);
    // The map's own lookup is case-sensitive, hence the scan; of two keys differing only in case,
    // the first in map order wins. The hook above may still add the parameter in time.
    for (auto p = parametri.cbegin(); p != parametri.cend(); ++p) {
        if (p.key().compare(chiave, Qt::CaseInsensitive) == 0) return p.value();
    }
    return chiave.startsWith(QStringLiteral("Personal."), Qt::CaseInsensitive) ? QVariant(MarcaMancante) : predefinito;
}

QVariant MenuProva::Comando(const QString& comando, const QVariant& param, const QString& keySec)
{
    QVariant ritorno;
    EseguiComando(QStringLiteral("menu"), keySec, comando, param, ritorno);
    return ritorno;
}

QStringList MenuProva::Chiamate(const QString& operazione) const
{
    // The separator keeps "Attiva" from also matching "AttivaMenu|...", while the equality test
    // below finds calls recorded without arguments.
    const QString prefisso = operazione + QLatin1Char('|');
    QStringList trovate;
    for (const QString& chiamata : chiamate) {
        if (chiamata == operazione || chiamata.startsWith(prefisso)) trovate << chiamata;
    }
    return trovate;
}

void MenuProva::Registra(const QStringList& chiamata)
{
    // Recorded before the throw, so a call that fails for want of a menu still shows in
    // `chiamate`.
    if (registra) chiamate << chiamata.join(QLatin1Char('|'));
    if (assente) throw ErroreRuntime(5, QStringLiteral("Menu assente"));
}
