/*
 * Gathers the output files and transfer marks of one export run and brings both into effect
 * together. Callers fill the files and mark lists first; Concludi then completes the files, writes
 * the marks in a transaction, renames the files and commits. No file can be written to after that,
 * since completing closes it.
 */
#include "frame/files/esportazione.h"

#include "frame/db/transazione.h"
#include "platform/data/dbazienda.h"
#include "platform/data/rendidurevole.h"
#include "platform/util/errore.h"

QString EsitoEsportazione::TestoNonAggiornati(const QString& prefisso) const
{
    QString testo;
    for (const QString& descrizione : nonAggiornati) testo += QStringLiteral("\r\n") + prefisso + descrizione;
    return testo;
}

Esportazione::Esportazione(const ContestoAzienda& contesto) : m_contesto(contesto) {}

FileUscita& Esportazione::File(const QString& destinazione, bool accoda)
{
    // A std::list never moves its elements, so the reference handed out stays valid while more
    // files are made.
    return m_file.emplace_back(destinazione, accoda);
}

MarcheTrasferito& Esportazione::Marche(const QString& tabella, const QStringList& colonne, const QList<int>& tipi)
{
    for (MarcheTrasferito& m : m_marche) {
        // The first call for a table fixes its columns and types; a later call gets the same
        // object, whatever it passes for these.
        if (m.Tabella().compare(tabella, Qt::CaseInsensitive) == 0) return m;
    }
    return m_marche.emplace_back(tabella, colonne, tipi);
}

QStringList Esportazione::Destinazioni() const
{
    QStringList destinazioni;
    for (const FileUscita& f : m_file) destinazioni.append(f.Destinazione());
    return destinazioni;
}

EsitoEsportazione Esportazione::Concludi()
{
    for (FileUscita& f : m_file) f.Completa();
    // The files take their place only over what the run committed before, on
    // the disk, and the marks they go with are on the disk before they are reported.
    const RendiDurevole durevole(*m_contesto.db, m_contesto.connessione);
    EsitoEsportazione esito;
    bool daSegnare = false;
    for (const MarcheTrasferito& m : m_marche) daSegnare = daSegnare || m.Numero() > 0;
    // With no row to mark, no transaction is opened and primaDellaConferma is not called.
    if (!daSegnare) {
        for (FileUscita& f : m_file) f.Rinomina();
        return esito;
    }
    Transazione transazione(m_contesto);
    for (const MarcheTrasferito& m : m_marche) m.Esegui(m_contesto);
    for (FileUscita& f : m_file) f.Rinomina();
    if (primaDellaConferma) primaDellaConferma();
    try {
        transazione.Conferma();
        for (const MarcheTrasferito& m : m_marche) esito.segnati += m.Numero();
    } catch (const ErroreRuntime& errore) {
        // The renames are already done, so a failed commit is returned as a result rather than
        // thrown, and segnati stays 0.
        esito.marcheConfermate = false;
        esito.erroreConferma = errore.descrizione();
        for (const MarcheTrasferito& m : m_marche) esito.nonAggiornati += m.Descrizioni();
    }
    return esito;
}
