#pragma once

#include "platform/util/errore.h"

#include <QString>
#include <functional>
#include <optional>

// Error reports: prefix & "Errore(" & number & "): " & text & suffix, nothing
// added around prefix and suffix. The error being handled gives its
// description (followed by " - " and its source when it has one) and its
// number as UtilComuni::NumeroErrore renders it.
QString TestoErrore(const ErroreRuntime& errore);
QString MessaggioErrore(const QString& testo, long numero, const QString& prefisso, const QString& suffisso);

// In the message dialog, one button "&Ok"; returns what msgCom returns.
int MsgErrfrm(const ErroreRuntime& errore, const QString& prefisso = QString(), const QString& suffisso = QString(),
              const std::optional<QString>& titolo = std::nullopt);
int MsgErrfrm(const QString& testo, long numero, const QString& prefisso = QString(),
              const QString& suffisso = QString(), const std::optional<QString>& titolo = std::nullopt);
// In the system message box with the exclamation icon; returns its answer.
int MsgErrore(const ErroreRuntime& errore, const QString& prefisso = QString(), const QString& suffisso = QString());
int MsgErrore(const QString& testo, long numero, const QString& prefisso = QString(),
              const QString& suffisso = QString());
// Through the main menu (its function "MsgBox"); then the loading splash is
// closed through the hook that the start-up sets (none: nothing to close).
void ImpostaChiusuraSplash(std::function<void()> chiudi);
void SegnalaErroreMenu(const ErroreRuntime& errore, const QString& prefisso = QString(),
                       const QString& suffisso = QString());
void SegnalaErroreMenu(const QString& testo, long numero, const QString& prefisso = QString(),
                       const QString& suffisso = QString());
