#pragma once

#include <QString>

// Names of the operations that travel on the menu link. The program asks the
// menu for the MenuClient operations; the menu sends commands to the program
// with OpEseguiComando (menu id, secondary key, command word, parameter) and
// receives the command's answer as the result. InfoLancio answers an array
// of five texts: osParam, osChiLancia, osKeySecLancia, osParamLancia, osTipoForm.
// EseguiFunzione gives back its parameter, as the menu left it, as the first
// by-reference value of the answer.
namespace ProtocolloMenu {
inline const QString OpAttivaMenu = QStringLiteral("AttivaMenu");
inline const QString OpDisconnetti = QStringLiteral("Disconnetti");
inline const QString OpConnetti = QStringLiteral("Connetti");
inline const QString OpRitornaChiamante = QStringLiteral("RitornaChiamante");
inline const QString OpEseguiFunzione = QStringLiteral("EseguiFunzione");
inline const QString OpAnnunciaForm = QStringLiteral("AnnunciaForm");
inline const QString OpDataLavoro = QStringLiteral("DataLavoro");
inline const QString OpFileIni = QStringLiteral("FileIni");
inline const QString OpInfoLancio = QStringLiteral("InfoLancio");
inline const QString OpIdPostazione = QStringLiteral("IdPostazione");
inline const QString OpUtente = QStringLiteral("Utente");
inline const QString OpAttiva = QStringLiteral("Attiva");
inline const QString OpFineChiaveSec = QStringLiteral("FineChiaveSec");
inline const QString OpLeggiPar = QStringLiteral("LeggiPar");
inline const QString OpEseguiComando = QStringLiteral("EseguiComando");

// The start of the answer to "premi" while the job window is still loading,
// followed by the window's name: nothing was pressed, the menu may press again.
inline const QString FinestraInCaricamento = QStringLiteral("Finestra ancora in caricamento: ");

// The local-socket name of the menu instance with this id.
inline QString NomeServer(const QString& idMenu)
{
    QString nome = QStringLiteral("gruvola-menu-");
    for (const QChar c : idMenu) nome += (c.isLetterOrNumber() || c == u'-' || c == u'_') ? c : QChar(u'_');
    return nome;
}
}  // namespace ProtocolloMenu
