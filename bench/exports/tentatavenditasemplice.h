#pragma once

#include "frame/core/contestoazienda.h"

#include <QString>

namespace EsportazioniSemplici {

// The plain side of the van-sales download of every table for the agent
// `agente`: plain SQL for the agent's customers, every article, the current
// prices of the lists the agent's customers use (and of the main list
// `listinoPrincipale` when some customer uses it), the agent's customers'
// special prices and group discounts, each line laid out here field by
// field and written with the plain sides' own delimited lines
// (bench/exports/lineasemplice.h), none of the program's export kit, into
// `cartella` as ANACLI, ANAPRO, ARTLIS and SIATAB with
// the agent code (filled to three characters with "0" on the left) as
// extension. The files are TAB-separated, CR LF, Windows-1252; line breaks
// and TABs in a value become blanks; a line with a value that cannot be
// written is left out. SIATAB lists the payment codes and categories of the
// agent's customers and the groups and VAT codes of the articles, each once
// in the order first met. Every file is written (the benchmark's company
// has rows for each).
void TentataVendita(const ContestoAzienda& contesto, const QString& agente, const QString& listinoPrincipale,
                    const QString& cartella);

}  // namespace EsportazioniSemplici
