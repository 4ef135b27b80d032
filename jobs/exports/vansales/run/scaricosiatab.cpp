/*
 * Writes SIATAB, the descriptions of the codes held in m_codici, one block per kind of code. The
 * customer and article downloads fill those collections as they run; for a table that was not
 * selected, the rows are read here without a file.
 */
#include "frame/files/fileuscita.h"
#include "frame/files/rigadelimitata.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"

void ScaricoTentataVendita::scriviCodDescr(FileUscita& file, const CodiciDiUnTipo& codici, const QString& gruppo)
{
    for (const ElemZonpak& elemento : codici.Codici().Elementi()) {
        const QString codice = elemento.Valore.toString();
        // A code with nothing to list has an empty value and gets no line.
        if (codice.trimmed().isEmpty()) continue;
        const QByteArray riga = linea([&] { return QStringLiteral("SIATAB ") + gruppo + u' ' + codice; },
                                      [&](RigaDelimitata& campi) {
                                          // The description is looked up by key, the code as read,
                                          // because the listed value can differ from it.
                                          campi.Fisso(gruppo)
                                              .Testo(codice, QStringLiteral("Codice"))
                                              .Testo(codici.Descrizioni().LeggiValore(elemento.Chiave).toString(),
                                                     QStringLiteral("Descrizione"));
                                      });
        if (!riga.isEmpty()) scriviRiga(file, riga);
    }
}

bool ScaricoTentataVendita::ScaricoSiaTab()
{
    if (!m_selezione.clienti) leggiClienti(false, contaClienti(false), nullptr);
    if (!m_selezione.articoli) leggiArticoli(contaArticoli(), nullptr);
    FileUscita& file = fileScarico(QStringLiteral("SIATAB"));
    scriviCodDescr(file, m_codici.pagamenti, QStringLiteral("PAG"));
    scriviCodDescr(file, m_codici.categorie, QStringLiteral("CAN"));
    scriviCodDescr(file, m_codici.gruppi, QStringLiteral("GRU"));
    scriviCodDescr(file, m_codici.iva, QStringLiteral("IVA"));
    // A fixed line, written even when no code was found.
    scriviRiga(file, QByteArrayLiteral("PRB\t1\tPrezzo in DDt\r\n"));
    return true;
}
