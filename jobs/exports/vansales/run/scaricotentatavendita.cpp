/*
 * Runs the van-sales download: checks the selection, clears the state of the previous run, then
 * calls the chosen table downloads in a fixed order. Each download counts its rows, asks
 * fileScarico for its file and walks its query with scorri, which hands the finished lines to
 * scriviRiga. SIATAB comes last because it lists codes gathered by the customer and article walks.
 * The files are concluded together after the last table, and an error on the way drops the export.
 */
#include "jobs/exports/vansales/run/scaricotentatavendita.h"

#include "frame/files/fileuscita.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"

#include <QDir>

ScaricoTentataVendita::ScaricoTentataVendita(ContestoAzienda contesto, QString listinoPrincipale,
                                             Avanzamento& avanzamento)
    : m_contesto(std::move(contesto)), m_listinoPrincipale(std::move(listinoPrincipale)), m_avanzamento(avanzamento)
{
}

bool ScaricoTentataVendita::controlla(const SelezioneTentataVendita& selezione) const
{
    const QString agente = CodiceAgente::Normalizzato(selezione.agente);
    if (agente.isEmpty()) {
        MsgBox(QStringLiteral("Si prega di inserire il codice Agente per cui vengono scaricate le tabelle"));
        return false;
    }
    // Measured after trimming, so " 12 " passes as two characters. The limit matters because
    // Estensione pads short codes but does not cut long ones.
    if (agente.size() > CodiceAgente::Lunghezza) {
        MsgBox(QStringLiteral("ATTENZIONE - Il codice agente deve essere al massimo di 3 caratteri"));
        return false;
    }
    if (!selezione.clienti && !selezione.articoli && !selezione.partite && !selezione.listini && !selezione.siaTab) {
        MsgBox(QStringLiteral("ATTENZIONE - Occorre selezionare almeno una tabella da scaricare"));
        return false;
    }
    if (selezione.cartella.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Si prega di inserire la cartella del file"));
        return false;
    }
    return true;
}

bool ScaricoTentataVendita::Esegui(const SelezioneTentataVendita& selezione)
{
    if (!controlla(selezione)) return false;
    // Kept for ScaricoSiaTab, which has to know whether customers and articles were already
    // walked.
    m_selezione = selezione;
    m_agente = CodiceAgente::Normalizzato(selezione.agente);
    // Trailing separators are cut next, since nomeFile adds its own: "C:\out\" becomes "C:\out". A
    // lone "/" is kept as the root.
    m_cartella = selezione.cartella.trimmed();
    while (m_cartella.size() > 1 && (m_cartella.endsWith(u'/') || m_cartella.endsWith(u'\\'))) m_cartella.chop(1);
    // The same object can run again, so codes, report and line counts start empty; otherwise
    // SIATAB would list codes of an earlier agent.
    m_codici = CodiciTentataVendita();
    m_rapporto = RapportoNonTrasferiti(QStringLiteral("Righe non scaricate:"));
    m_esportazione.emplace(m_contesto);
    m_righe.clear();
    m_avanzamento.ImpostaTitolo(QStringLiteral("Trasferimento Clienti - Articoli - Listini"));
    try {
        const struct {
            bool scelto;
            const char* nome;
            bool (ScaricoTentataVendita::*scarico)();
        } passi[] = {{selezione.clienti, "Clienti (ANACLI)", &ScaricoTentataVendita::ScaricoClienti},
                     {selezione.articoli, "Articoli (ANAPRO)", &ScaricoTentataVendita::ScaricoArticoli},
                     {selezione.listini, "Listini (ARTLIS)", &ScaricoTentataVendita::ScaricoListini},
                     {selezione.partite, "Partite Aperte (PARAPE)", &ScaricoTentataVendita::ScaricoPartite},
                     {selezione.siaTab, "SiaTab (Tab.Codici)", &ScaricoTentataVendita::ScaricoSiaTab}};
        // A table that finds nothing to write ends the downloads: the ones after it are not reached.
        bool esito = true;
        QStringList senzaFile;
        for (const auto& passo : passi) {
            if (!passo.scelto) continue;
            const QString nome = QString::fromLatin1(passo.nome);
            // Chosen tables that were not reached are named in the summary, so the user does not
            // take them as done.
            if (!esito) {
                senzaFile << nome
                                 + QStringLiteral(
                                     ": nessun file scritto, non scaricato perché una tabella "
                                     "precedente non aveva dati");
                continue;
            }
            // If the number of files is the same after the step, the step opened none: with ANACLI
            // written it is 1, and still 1 after articles without rows.
            const qsizetype file = m_esportazione->Destinazioni().size();
            esito = (this->*passo.scarico)();
            if (m_esportazione->Destinazioni().size() == file) {
                senzaFile << nome + QStringLiteral(": nessun file scritto, nessun dato da scaricare");
            }
        }
        // Has to come before the reset below, because riepilogo reads the destinations from
        // m_esportazione.
        const QString scritti = riepilogo(senzaFile);
        m_esportazione->Concludi();
        m_rapporto.Riepilogo(scritti);
        m_esportazione.reset();
    } catch (const ErroreRuntime& errore) {
        // The files not yet in place are removed with their temporaries.
        m_esportazione.reset();
        // An error inside scorri leaves before its own closing call, so the progress is closed
        // here.
        m_avanzamento.Chiudi();
        MsgErrfrm(errore);
        return false;
    }
    // Also reached when a table had no data: false means only a refused selection or an error.
    msgCom({.psLabel = m_rapporto.MessaggioFinale()});
    return true;
}

QString ScaricoTentataVendita::nomeFile(const QString& tabella) const
{
    // With a code length of 3, folder "/out", table "ANACLI" and agent "7" give "/out/ANACLI.007".
    return m_cartella + u'/' + tabella + u'.' + CodiceAgente::Estensione(m_agente);
}

FileUscita& ScaricoTentataVendita::fileScarico(const QString& tabella)
{
    if (!m_esportazione) m_esportazione.emplace(m_contesto);
    return m_esportazione->File(nomeFile(tabella), false);
}

void ScaricoTentataVendita::scriviRiga(FileUscita& file, const QByteArray& linea)
{
    file.Scrivi(linea);
    // Counted under the destination name, the key riepilogo uses to look the number up.
    ++m_righe[file.Destinazione()];
}

QString ScaricoTentataVendita::riepilogo(const QStringList& senzaFile) const
{
    QStringList righe;
    for (const QString& file : m_esportazione->Destinazioni()) {
        righe << QStringLiteral("File scritto: %1, righe scritte: %2")
                     .arg(QDir::toNativeSeparators(file))
                     .arg(m_righe.value(file));
    }
    return (righe + senzaFile).join(QStringLiteral("\r\n"));
}

// A count is one row: read at once, without the server cursor of a walk.
long ScaricoTentataVendita::conta(const QString& sqlConta) const
{
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(m_contesto.connessione, sqlConta, {});
    // No row counts as zero, which the downloads treat as no data.
    return riga.isEmpty() ? 0 : riga.first().toLongLong();
}

void ScaricoTentataVendita::scorri(const QString& sql, const QStringList& colonne, long numero, const QString& testo,
                                   const QString& testoInCorso, FileUscita* file,
                                   const std::function<QByteArray(const Cursore&, const QList<int>&)>& riga)
{
    m_avanzamento.Inizia(numero, testo);
    Cursore righe(*m_contesto.db, m_contesto.connessione, sql);
    QList<int> indici;
    // Positions are resolved once, before the walk, in the order of colonne; the callbacks rely on
    // that order.
    for (const QString& colonna : colonne) indici.append(righe.IndiceRichiesto(colonna));
    long posizione = 0;
    while (righe.Avanza()) {
        const QByteArray linea = riga(righe, indici);
        if (file && !linea.isEmpty()) scriviRiga(*file, linea);
        // Advances for each row read, also those that give no line, to keep pace with the count.
        m_avanzamento.Avanza(posizione++, testoInCorso);
    }
    m_avanzamento.Chiudi();
}

bool ScaricoTentataVendita::ScaricoPartite()
{
    return true;
}
