#include "jobs/exports/pragma/run/esportazionepragma.h"

#include "frame/config/configurazione.h"
#include "frame/files/codiciusati.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/rapporto.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/pragma/run/lineepragma.h"
#include "platform/data/cursore.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

namespace {

QString T(const Cursore& c, const QString& colonna)
{
    return FormatoValori::Semplice(c.Valore(colonna));
}

// The customers file: the collected accounts in batches of at most 27, in account order.
QByteArray Clienti(DbAzienda& db, const QString& conn, Dialetto dialetto, const CodiciUsati& clienti,
                   const QString& contoClienti, RapportoNonTrasferiti& rapporto)
{
    QByteArray file;
    RecDat rs;
    const QString sql = QStringLiteral("Select PianoConti.*, Cap.Regione, Stati.Iso From PianoConti"
                                       " Left Join Cap On %1 = Cap.IniCap"
                                       " Left Join Stati On PianoConti.Stato = Stati.Stato Where ")
                            .arg(QStringLiteral("substr(") +
                                 SqlDialetto::Concatena(dialetto, {QStringLiteral("PianoConti.CAP"), QStringLiteral("'xx'")}) +
                                 QStringLiteral(", 1, 2)"));
    for (const QString& condizione : clienti.Condizioni({QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")}, dialetto)) {
        const QString nome = rs.Open(db, conn, QString(),
                                     sql + condizione +
                                         QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
                                     false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            try {
                file += LineePragma::RigaCliente(rs, nome, contoClienti);
            } catch (const ErroreDato& errore) {
                rapporto.Aggiungi(QStringLiteral("Cliente %1 %2 %3")
                                      .arg(rs.Value(nome, QStringLiteral("PianoConti.Gruppo")).toString(),
                                           rs.Value(nome, QStringLiteral("PianoConti.Mastro")).toString(),
                                           rs.Value(nome, QStringLiteral("PianoConti.Conto")).toString()),
                                  errore.Motivo());
            }
        }
        rs.Close(nome);
    }
    return file;
}

}  // namespace

EsportazionePragma::EsportazionePragma(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazionePragma::Esegui(const SelezioneEsportazione& s)
{
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    const QString where = CondizioneMovimenti(s, m_contesto.dialetto);
    long totale = 0;
    {
        Cursore conta(db, conn, QStringLiteral("Select Count(*) From MovPnTesFatt") + where);
        if (conta.Avanza()) totale = conta.Valore(0).toLongLong();
    }
    if (totale == 0) return std::nullopt;

    const QString contoClienti = LeggiParametro(QStringLiteral("Fatture"), QStringLiteral("PragmaContoCli"), QString()).toString();
    RapportoNonTrasferiti rapporto(QStringLiteral("Movimenti non trasferiti:"));
    Esportazione esportazione(m_contesto);
    FileUscita& file = esportazione.File(s.nomeFile, s.accoda);
    FileUscita& fileClienti = esportazione.File(LineePragma::NomeFileClienti(s.nomeFile), s.accoda);
    MarcheTrasferito& marche = esportazione.Marche(QStringLiteral("MovPnTesFatt"),
                                                   {QStringLiteral("Anno"), QStringLiteral("NumReg")},
                                                   {TipoIntero, TipoLungo});
    CodiciUsati clienti;
    m_avanzamento.Inizia(totale, QStringLiteral("Trasferimento Movimenti"));
    {
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Causali.TipoReg From MovPnTesFatt Left Join Causali"
                                       " On MovPnTesFatt.Causale = Causali.Causale") +
                            where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Cursore righe(db, conn,
                      QStringLiteral("Select MovPnDettFatt.*, PianoConti.*, Pagamenti.PagTipo From MovPnDettFatt"
                                     " Inner Join MovPnTesFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
                                     " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
                                     " Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                     " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                     " And MovPnDettFatt.ContoPartita = PianoConti.Conto"
                                     " Left Join Pagamenti On Pagamenti.Pagamento = PianoConti.Pagamento") +
                          where +
                          QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                         " MovPnDettFatt.RigReg"));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        for (long posizione = 0; testate.Avanza(); ++posizione) {
            const QVariant anno = testate.Valore(QStringLiteral("MovPnTesFatt.Anno"));
            const QVariant numReg = testate.Valore(QStringLiteral("MovPnTesFatt.NumReg"));
            const bool vendita = T(testate, QStringLiteral("Causali.TipoReg")).compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            QByteArray linee;
            std::optional<QString> motivo;
            QStringList cliente;
            bool prima = true;
            righeMov.PerOgni({anno.toLongLong(), numReg.toLongLong()}, [&](const Cursore& r) {
                const bool primaRiga = prima;
                prima = false;
                if (motivo) return;
                try {
                    if (r.Valore(QStringLiteral("PianoConti.Gruppo")).isNull()) {
                        throw ErroreDato(QStringLiteral("conto %1 %2 %3 inesistente")
                                             .arg(T(r, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                                  T(r, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                                  T(r, QStringLiteral("MovPnDettFatt.ContoPartita"))));
                    }
                    if (primaRiga && vendita) {
                        cliente = {T(r, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                   T(r, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                   T(r, QStringLiteral("MovPnDettFatt.ContoPartita"))};
                    }
                    linee += LineePragma::RigaMovimento(testate, r, vendita, primaRiga, contoClienti);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            });
            const QString voce = QStringLiteral("Anno:%1 Num.Rif.%2").arg(anno.toString(), numReg.toString());
            if (motivo) {
                rapporto.Aggiungi(voce, *motivo);
            } else {
                file.Scrivi(linee);
                if (!cliente.isEmpty()) clienti.Aggiungi(cliente);
                if (!s.riestrazione) marche.Aggiungi({anno, numReg}, voce);
            }
            m_avanzamento.Avanza(posizione, QStringLiteral("Trasferimento movimenti in corso"));
        }
    }
    fileClienti.Scrivi(Clienti(db, conn, m_contesto.dialetto, clienti, contoClienti, rapporto));
    if (primaDellaConclusione) primaDellaConclusione(esportazione);
    const EsitoEsportazione esito = esportazione.Concludi();
    m_avanzamento.Chiudi();
    rapporto.AggiungiNonAggiornati(esito, QStringLiteral("Trasferito ma non aggiornato "));
    return rapporto.MessaggioFinale();
}
