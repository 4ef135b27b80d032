#pragma once

#include "frame/core/contestoazienda.h"
#include "frame/files/selezioneesportazione.h"

#include <QString>

// The conditions on the transit headers `MovPnTesFatt` that the ledger
// exports share: a first extraction takes the movements not yet transferred
// dated up to the day; a re-extraction the transferred ones, within the
// bounds given: the prefix, the document numbers (the number at the start of
// `NumDoc`, 0 when there is none) and the document dates; a bound left empty
// (no prefix, number 0, no date) limits nothing. Answers " Where ...".
QString CondizioneMovimenti(const ContestoAzienda& contesto, const SelezioneEsportazione& selezione);

// The rows of the selected movements (`where` as CondizioneMovimenti gives
// it, with `unione` joined after MovPnTesFatt), each with its account
// (PianoConti) and that account's payment kind (Pagamenti.PagTipo), ordered
// by movement, RigLiv and RigReg. `colonne` are the columns read: every one
// of the three tables unless a run names the few it uses (on a server, each
// column is sorted, sent and read with every row).
QString SqlRigheMovimenti(const QString& where, const QString& unione = QString(),
                          const QString& colonne = QStringLiteral("MovPnDettFatt.*, PianoConti.*, Pagamenti.PagTipo"));
// The VAT rows of the selected movements, ordered by movement and RigaIva.
QString SqlIvaMovimenti(const QString& where, const QString& unione = QString());
