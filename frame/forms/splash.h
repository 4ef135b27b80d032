#pragma once

#include <QString>
#include <functional>

class QWidget;

// The loading splash of the job dialogs is the start-up's connection splash
// (frmConn). The start-up installs how it is loaded (its MostraVersione with
// the database picture hidden, returning the loaded frmConn); until then the
// job dialogs load without a splash.
void ImpostaCaricaSplash(std::function<QWidget*()> caricaSplash);
// Shows frmConn with the caption "Caricamento maschera" and, in its text box
// txtNomeDb, "Caricamento maschera" & " " & the caption of the dialog being loaded.
void MostraSplashCaricamento(const QString& captionForm);
// Unloads frmConn when it is loaded.
void ChiudiSplash();
