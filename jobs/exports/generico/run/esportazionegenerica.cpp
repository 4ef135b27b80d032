#include "jobs/exports/generico/run/esportazionegenerica.h"

#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/rapporto.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/generico/run/lineegeneriche.h"
#include "jobs/exports/generico/run/tabellegeneriche.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

QString Testo(const Cursore& c, const QString& colonna)
{
    return FormatoValori::Semplice(c.Valore(colonna));
}

// The credit rows of every transit movement linked to an invoice, summed by
// (year, invoice year, invoice number): what the other movements of an
// invoice took from its first row.
struct Crediti {
    Currency mon;
    Currency importo;
};

QString ChiaveFattura(const QVariant& anno, const QVariant& annoFat, const QVariant& numRifFat)
{
    return anno.toString() + u'|' + annoFat.toString() + u'|' + numRifFat.toString();
}

QHash<QString, Crediti> CreditiPerFattura(DbAzienda& db, const QString& conn)
{
    QHash<QString, Crediti> crediti;
    Cursore c(db, conn,
              QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat,"
                             " Sum(MovPnDettFatt.ImportoMon) As TotMon, Sum(MovPnDettFatt.Importo) As Tot"
                             " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                             " And MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                             " Where MovPnTesFatt.NumRifFat <> 0 And MovPnDettFatt.DareAvere = 'A'"
                             " Group By MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat"));
    while (c.Avanza()) {
        crediti.insert(ChiaveFattura(c.Valore(0), c.Valore(1), c.Valore(2)),
                       {Currency::fromVariant(c.Valore(3)), Currency::fromVariant(c.Valore(4))});
    }
    return crediti;
}

}  // namespace

EsportazioneGenerica::EsportazioneGenerica(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazioneGenerica::Esegui(const SelezioneEsportazione& s)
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

    LineeGeneriche linee(db, conn);
    const QHash<QString, Crediti> crediti = CreditiPerFattura(db, conn);
    RapportoNonTrasferiti rapporto(QStringLiteral("Movimenti non trasferiti:"));
    Esportazione esportazione(m_contesto);
    FileUscita& file = esportazione.File(s.nomeFile, s.accoda);
    FileUscita& fileTabelle = esportazione.File(TabelleGeneriche::NomeFile(s.nomeFile), s.accoda);
    MarcheTrasferito& marche = esportazione.Marche(QStringLiteral("MovPnTesFatt"),
                                                   {QStringLiteral("Anno"), QStringLiteral("NumReg")},
                                                   {TipoIntero, TipoLungo});
    TabelleGeneriche tabelle;
    file.Scrivi(linee.PrimaRiga());

    m_avanzamento.Inizia(totale, QStringLiteral("Trasferimento Movimenti"));
    {
        const QString unione = QStringLiteral(" Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno"
                                              " And MovPnTesFatt.NumReg = %1.NumReg");
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Pagamenti.PagTipo From MovPnTesFatt Left Join Pagamenti"
                                       " On MovPnTesFatt.Pagamento = Pagamenti.Pagamento") +
                            where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Cursore righe(db, conn,
                      QStringLiteral("Select MovPnDettFatt.*, PianoConti.*, Pagamenti.PagTipo From MovPnDettFatt") +
                          unione.arg(QStringLiteral("MovPnDettFatt")) +
                          QStringLiteral(" Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                         " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                         " And MovPnDettFatt.ContoPartita = PianoConti.Conto"
                                         " Left Join Pagamenti On Pagamenti.Pagamento = PianoConti.Pagamento") +
                          where +
                          QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                         " MovPnDettFatt.RigReg"));
        Cursore iva(db, conn,
                    QStringLiteral("Select MovPnIvaFatt.* From MovPnIvaFatt") + unione.arg(QStringLiteral("MovPnIvaFatt")) +
                        where + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"));
        linee.Collega(testate, righe, iva);
        const int tAnno = testate.Indice(QStringLiteral("MovPnTesFatt.Anno"));
        const int tNumReg = testate.Indice(QStringLiteral("MovPnTesFatt.NumReg"));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        RighePerMovimento righeIva(iva, QStringLiteral("MovPnIvaFatt"));

        for (long posizione = 0; testate.Avanza(); ++posizione) {
            const QVariant anno = testate.Valore(tAnno);
            const QVariant numReg = testate.Valore(tNumReg);
            const RighePerMovimento::Chiave chiave{anno.toLongLong(), numReg.toLongLong()};

            std::optional<QString> motivo;
            QByteArray blocco;
            TabelleGeneriche codici;
            Currency primaMon, prima;
            Crediti propri;
            bool primaRiga = true;
            righeMov.PerOgni(chiave, [&](const Cursore& righe) {
                if (motivo) return;
                try {
                    if (righe.Valore(QStringLiteral("PianoConti.Gruppo")).isNull()) {
                        throw ErroreDato(QStringLiteral("conto %1 %2 %3 inesistente")
                                             .arg(Testo(righe, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                                  Testo(righe, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                                  Testo(righe, QStringLiteral("MovPnDettFatt.ContoPartita"))));
                    }
                    blocco += linee.RigaD(righe);
                    codici.pianoConti.Aggiungi({Testo(righe, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                                Testo(righe, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                                Testo(righe, QStringLiteral("MovPnDettFatt.ContoPartita"))});
                    codici.centriDiCosto.Aggiungi(Testo(righe, QStringLiteral("MovPnDettFatt.CentroDiCosto")));
                    codici.centriDiCosto.Aggiungi(Testo(righe, QStringLiteral("PianoConti.CDC")));
                    codici.tabIva.Aggiungi(Testo(righe, QStringLiteral("MovPnDettFatt.Iva")));
                    if (primaRiga || Testo(righe, QStringLiteral("PianoConti.Tipo")) == QLatin1String("1")) {
                        codici.monete.Aggiungi(Testo(righe, QStringLiteral("PianoConti.Moneta")));
                        codici.banche.Aggiungi(Testo(righe, QStringLiteral("PianoConti.Banca")));
                        codici.pagamenti.Aggiungi(Testo(righe, QStringLiteral("PianoConti.Pagamento")));
                        codici.pagTipi.Aggiungi(Testo(righe, QStringLiteral("Pagamenti.PagTipo")));
                    }
                    if (Testo(righe, QStringLiteral("MovPnDettFatt.DareAvere")).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
                        propri.mon += Currency::fromVariant(righe.Valore(QStringLiteral("MovPnDettFatt.ImportoMon")));
                        propri.importo += Currency::fromVariant(righe.Valore(QStringLiteral("MovPnDettFatt.Importo")));
                    }
                    if (primaRiga) {
                        primaMon = Currency::fromVariant(righe.Valore(QStringLiteral("MovPnDettFatt.ImportoMon")));
                        prima = Currency::fromVariant(righe.Valore(QStringLiteral("MovPnDettFatt.Importo")));
                    }
                    primaRiga = false;
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            });
            righeIva.PerOgni(chiave, [&](const Cursore& iva) {
                if (motivo) return;
                try {
                    blocco += linee.RigaI(iva);
                    codici.tabIva.Aggiungi(Testo(iva, QStringLiteral("MovPnIvaFatt.Iva")));
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            });
            if (!motivo) {
                try {
                    // The net amounts: the first row less the credit rows of the invoice's other movements.
                    Currency netto, nettoMon;
                    const QVariant numRifFat = testate.Valore(QStringLiteral("MovPnTesFatt.NumRifFat"));
                    if (!primaRiga && numRifFat.toLongLong() != 0) {
                        const Crediti tutti = crediti.value(
                            ChiaveFattura(anno, testate.Valore(QStringLiteral("MovPnTesFatt.AnnoFat")), numRifFat));
                        // The sum holds this movement's own credit rows too: take them out again.
                        nettoMon = primaMon - (tutti.mon - propri.mon);
                        netto = prima - (tutti.importo - propri.importo);
                    }
                    QByteArray t = linee.RigaT(testate, s.riestrazione, netto, nettoMon);
                    codici.causali.Aggiungi(Testo(testate, QStringLiteral("MovPnTesFatt.Causale")));
                    codici.monete.Aggiungi(Testo(testate, QStringLiteral("MovPnTesFatt.Moneta")));
                    codici.centriDiCosto.Aggiungi(Testo(testate, QStringLiteral("MovPnTesFatt.CentroDiCosto")));
                    codici.banche.Aggiungi(Testo(testate, QStringLiteral("MovPnTesFatt.Banca")));
                    codici.pagamenti.Aggiungi(Testo(testate, QStringLiteral("MovPnTesFatt.Pagamento")));
                    codici.pagTipi.Aggiungi(Testo(testate, QStringLiteral("Pagamenti.PagTipo")));
                    file.Scrivi(t + blocco);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            const QString voce = QStringLiteral("Anno:%1 Num.Rif.%2").arg(anno.toString(), numReg.toString());
            if (motivo) {
                rapporto.Aggiungi(voce, *motivo);
            } else {
                tabelle.Unisci(codici);
                if (!s.riestrazione) marche.Aggiungi({anno, numReg}, voce);
            }
            m_avanzamento.Avanza(posizione, QStringLiteral("Trasferimento movimenti in corso"));
        }
    }
    fileTabelle.Scrivi(tabelle.Scrivi(db, conn, rapporto));
    if (primaDellaConclusione) primaDellaConclusione(esportazione);
    const EsitoEsportazione esito = esportazione.Concludi();
    m_avanzamento.Chiudi();
    rapporto.AggiungiNonAggiornati(esito, QStringLiteral("Trasferito ma non aggiornato "));
    return rapporto.MessaggioFinale();
}
