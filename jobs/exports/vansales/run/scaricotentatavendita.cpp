#include "jobs/exports/vansales/run/scaricotentatavendita.h"

#include "frame/files/fileuscita.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"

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
    m_selezione = selezione;
    m_agente = CodiceAgente::Normalizzato(selezione.agente);
    m_cartella = selezione.cartella.trimmed();
    while (m_cartella.size() > 1 && (m_cartella.endsWith(u'/') || m_cartella.endsWith(u'\\'))) m_cartella.chop(1);
    m_codici = CodiciTentataVendita();
    m_rapporto = RapportoNonTrasferiti(QStringLiteral("Righe non scaricate:"));
    m_esportazione.emplace(m_contesto);
    m_avanzamento.ImpostaTitolo(QStringLiteral("Trasferimento Clienti - Articoli - Listini"));
    try {
        bool esito = true;
        if (selezione.clienti) esito = ScaricoClienti();
        if (esito && selezione.articoli) esito = ScaricoArticoli();
        if (esito && selezione.listini) esito = ScaricoListini();
        if (esito && selezione.partite) esito = ScaricoPartite();
        if (esito && selezione.siaTab) ScaricoSiaTab();
        m_esportazione->Concludi();
        m_esportazione.reset();
    } catch (const ErroreRuntime& errore) {
        // The files not yet in place are removed with their temporaries.
        m_esportazione.reset();
        m_avanzamento.Chiudi();
        MsgErrfrm(errore);
        return false;
    }
    msgCom({.psLabel = m_rapporto.MessaggioFinale()});
    return true;
}

QString ScaricoTentataVendita::nomeFile(const QString& tabella) const
{
    return m_cartella + u'/' + tabella + u'.' + CodiceAgente::Estensione(m_agente);
}

FileUscita& ScaricoTentataVendita::fileScarico(const QString& tabella)
{
    if (!m_esportazione) m_esportazione.emplace(m_contesto);
    return m_esportazione->File(nomeFile(tabella), false);
}

// A count is one row: read at once, without the server cursor of a walk.
long ScaricoTentataVendita::conta(const QString& sqlConta) const
{
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(m_contesto.connessione, sqlConta, {});
    return riga.isEmpty() ? 0 : riga.first().toLongLong();
}

void ScaricoTentataVendita::scorri(const QString& sql, const QStringList& colonne, long numero, const QString& testo,
                                   const QString& testoInCorso, FileUscita* file,
                                   const std::function<QByteArray(const Cursore&, const QList<int>&)>& riga)
{
    m_avanzamento.Inizia(numero, testo);
    Cursore righe(*m_contesto.db, m_contesto.connessione, sql);
    QList<int> indici;
    for (const QString& colonna : colonne) indici.append(righe.IndiceRichiesto(colonna));
    long posizione = 0;
    while (righe.Avanza()) {
        const QByteArray linea = riga(righe, indici);
        if (file && !linea.isEmpty()) file->Scrivi(linea);
        m_avanzamento.Avanza(posizione++, testoInCorso);
    }
    m_avanzamento.Chiudi();
}

bool ScaricoTentataVendita::ScaricoPartite()
{
    return true;
}
