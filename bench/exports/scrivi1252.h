#pragma once

#include <QByteArray>
#include <QStringView>

namespace EsportazioniSemplici {

// Appends `testo` to `uscita` in Windows-1252, one byte a character, as the
// plain sides of the export benchmarks write their files. False, with
// nothing appended, when a character has no byte in that code page.
bool Scrivi1252(QStringView testo, QByteArray& uscita);

}  // namespace EsportazioniSemplici
