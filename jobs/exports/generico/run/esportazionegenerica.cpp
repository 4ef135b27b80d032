#include "jobs/exports/generico/run/esportazionegenerica.h"

#include "frame/files/erroredato.h"
#include "frame/files/esecuzioneesportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/generico/run/lineegeneriche.h"
#include "jobs/exports/generico/run/tabellegeneriche.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

using FormatoValori::Semplice;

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
    EsecuzioneEsportazione esecuzione(m_contesto, m_avanzamento, EsecuzioneEsportazione::Movimenti(), s.riestrazione);
    if (esecuzione.Conta(QStringLiteral("From MovPnTesFatt") + where) == 0) return std::nullopt;

    LineeGeneriche linee(db, conn);
    const QHash<QString, Crediti> crediti = CreditiPerFattura(db, conn);
    FileUscita& file = esecuzione.File(s.nomeFile, s.accoda);
    FileUscita& fileTabelle = esecuzione.File(TabelleGeneriche::NomeFile(s.nomeFile), s.accoda);
    TabelleGeneriche tabelle;
    file.Scrivi(linee.PrimaRiga());
    // A movement goes into the file only with every master record it uses.
    esecuzione.AttendiAnagrafiche();
    {
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Pagamenti.PagTipo From MovPnTesFatt Left Join Pagamenti"
                                       " On MovPnTesFatt.Pagamento = Pagamenti.Pagamento")
                            + where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        // Every column of the rows, of their accounts the few the run reads.
        Cursore righe(db, conn,
                      SqlRigheMovimenti(where, QString(),
                                        QStringLiteral("MovPnDettFatt.*, PianoConti.Gruppo, PianoConti.Tipo,"
                                                       " PianoConti.CDC, PianoConti.Moneta, PianoConti.Banca,"
                                                       " PianoConti.Pagamento, Pagamenti.PagTipo")));
        Cursore iva(db, conn, SqlIvaMovimenti(where));
        linee.Collega(testate, righe, iva);
        const int tAnno = testate.Indice(QStringLiteral("MovPnTesFatt.Anno"));
        const int tNumReg = testate.Indice(QStringLiteral("MovPnTesFatt.NumReg"));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        RighePerMovimento righeIva(iva, QStringLiteral("MovPnIvaFatt"));

        while (testate.Avanza()) {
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
                    ControllaConto(righe);
                    blocco += linee.RigaD(righe);
                    codici.pianoConti.Aggiungi({Semplice(righe, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                                Semplice(righe, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                                Semplice(righe, QStringLiteral("MovPnDettFatt.ContoPartita"))});
                    codici.centriDiCosto.Aggiungi(Semplice(righe, QStringLiteral("MovPnDettFatt.CentroDiCosto")));
                    codici.centriDiCosto.Aggiungi(Semplice(righe, QStringLiteral("PianoConti.CDC")));
                    codici.tabIva.Aggiungi(Semplice(righe, QStringLiteral("MovPnDettFatt.Iva")));
                    if (primaRiga || Semplice(righe, QStringLiteral("PianoConti.Tipo")) == QLatin1String("1")) {
                        codici.monete.Aggiungi(Semplice(righe, QStringLiteral("PianoConti.Moneta")));
                        codici.banche.Aggiungi(Semplice(righe, QStringLiteral("PianoConti.Banca")));
                        codici.pagamenti.Aggiungi(Semplice(righe, QStringLiteral("PianoConti.Pagamento")));
                        codici.pagTipi.Aggiungi(Semplice(righe, QStringLiteral("Pagamenti.PagTipo")));
                    }
                    if (Semplice(righe, QStringLiteral("MovPnDettFatt.DareAvere"))
                            .compare(QLatin1String("A"), Qt::CaseInsensitive)
                        == 0) {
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
                    codici.tabIva.Aggiungi(Semplice(iva, QStringLiteral("MovPnIvaFatt.Iva")));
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
                    codici.causali.Aggiungi(Semplice(testate, QStringLiteral("MovPnTesFatt.Causale")));
                    codici.monete.Aggiungi(Semplice(testate, QStringLiteral("MovPnTesFatt.Moneta")));
                    codici.centriDiCosto.Aggiungi(Semplice(testate, QStringLiteral("MovPnTesFatt.CentroDiCosto")));
                    codici.banche.Aggiungi(Semplice(testate, QStringLiteral("MovPnTesFatt.Banca")));
                    codici.pagamenti.Aggiungi(Semplice(testate, QStringLiteral("MovPnTesFatt.Pagamento")));
                    codici.pagTipi.Aggiungi(Semplice(testate, QStringLiteral("Pagamenti.PagTipo")));
                    blocco.prepend(t);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            if (!motivo) tabelle.Unisci(codici);
            esecuzione.Registra({anno, numReg}, file, blocco, motivo,
                                motivo ? QList<QStringList>() : codici.Anagrafiche());
        }
    }
    fileTabelle.Scrivi(tabelle.Scrivi(db, conn, esecuzione.Rapporto(), esecuzione.Rifiutate()));
    return esecuzione.Concludi(primaDellaConclusione);
}
