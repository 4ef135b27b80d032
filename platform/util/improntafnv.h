#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// FNV-1a, 64 bits: a digest of bytes that depends on neither the Qt
// version, the process nor the machine, so that every program of a company
// computes the same one for the same bytes (the keys of the live-job marks,
// the check of a presence entry).
inline constexpr quint64 kImprontaFnvIniziale = 14695981039346656037ULL;
inline constexpr quint64 kPrimoFnv = 1099511628211ULL;

// The digest of `byte`, continuing from `h` (the start value for new bytes).
quint64 ImprontaFnv(QByteArrayView byte, quint64 h = kImprontaFnvIniziale);
