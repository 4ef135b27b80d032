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

// A column the run reads on every row, found once: by index, or by name where
// the result lacks it, so that reading it fails as a read by name does.
class Colonna {
public:
    Colonna(const Cursore& cursore, const QString& nome) : m_nome(nome), m_indice(cursore.Indice(nome)) {}
    QVariant Valore(const Cursore& cursore) const
    {
        return m_indice >= 0 ? cursore.Valore(m_indice) : cursore.Valore(m_nome);
    }
    QString Testo(const Cursore& cursore) const { return Semplice(Valore(cursore)); }

private:
    QString m_nome;
    int m_indice;
};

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
        const Colonna tNumRifFat(testate, QStringLiteral("MovPnTesFatt.NumRifFat"));
        const Colonna tAnnoFat(testate, QStringLiteral("MovPnTesFatt.AnnoFat"));
        const Colonna tCausale(testate, QStringLiteral("MovPnTesFatt.Causale"));
        const Colonna tMoneta(testate, QStringLiteral("MovPnTesFatt.Moneta"));
        const Colonna tCentroDiCosto(testate, QStringLiteral("MovPnTesFatt.CentroDiCosto"));
        const Colonna tBanca(testate, QStringLiteral("MovPnTesFatt.Banca"));
        const Colonna tPagamento(testate, QStringLiteral("MovPnTesFatt.Pagamento"));
        const Colonna tPagTipo(testate, QStringLiteral("Pagamenti.PagTipo"));
        const Colonna dGruppoConto(righe, QStringLiteral("PianoConti.Gruppo"));
        const Colonna dGruppo(righe, QStringLiteral("MovPnDettFatt.GruppoPartita"));
        const Colonna dMastro(righe, QStringLiteral("MovPnDettFatt.MastroPartita"));
        const Colonna dConto(righe, QStringLiteral("MovPnDettFatt.ContoPartita"));
        const Colonna dCentroDiCosto(righe, QStringLiteral("MovPnDettFatt.CentroDiCosto"));
        const Colonna dCdcConto(righe, QStringLiteral("PianoConti.CDC"));
        const Colonna dIva(righe, QStringLiteral("MovPnDettFatt.Iva"));
        const Colonna dTipoConto(righe, QStringLiteral("PianoConti.Tipo"));
        const Colonna dMonetaConto(righe, QStringLiteral("PianoConti.Moneta"));
        const Colonna dBancaConto(righe, QStringLiteral("PianoConti.Banca"));
        const Colonna dPagamentoConto(righe, QStringLiteral("PianoConti.Pagamento"));
        const Colonna dPagTipo(righe, QStringLiteral("Pagamenti.PagTipo"));
        const Colonna dDareAvere(righe, QStringLiteral("MovPnDettFatt.DareAvere"));
        const Colonna dImportoMon(righe, QStringLiteral("MovPnDettFatt.ImportoMon"));
        const Colonna dImporto(righe, QStringLiteral("MovPnDettFatt.Importo"));
        const Colonna iIva(iva, QStringLiteral("MovPnIvaFatt.Iva"));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        RighePerMovimento righeIva(iva, QStringLiteral("MovPnIvaFatt"));

        while (testate.Avanza()) {
            const QVariant anno = testate.Valore(tAnno);
            const QVariant numReg = testate.Valore(tNumReg);
            const RighePerMovimento::Chiave chiave{anno.toLongLong(), numReg.toLongLong()};

            std::optional<QString> motivo;
            QByteArray blocco;
            blocco.reserve(4096);
            CodiciMovimento codici;
            Currency primaMon, prima;
            Crediti propri;
            bool primaRiga = true;
            righeMov.PerOgni(chiave, [&](const Cursore& righe) {
                if (motivo) return;
                try {
                    if (dGruppoConto.Valore(righe).isNull()) ControllaConto(righe);
                    blocco += linee.RigaD(righe);
                    codici.Aggiungi(CodiciMovimento::PianoConti, dGruppo.Testo(righe), dMastro.Testo(righe),
                                    dConto.Testo(righe));
                    codici.Aggiungi(CodiciMovimento::CentriDiCosto, dCentroDiCosto.Testo(righe));
                    codici.Aggiungi(CodiciMovimento::CentriDiCosto, dCdcConto.Testo(righe));
                    codici.Aggiungi(CodiciMovimento::TabIva, dIva.Testo(righe));
                    if (primaRiga || dTipoConto.Testo(righe) == QLatin1String("1")) {
                        codici.Aggiungi(CodiciMovimento::Monete, dMonetaConto.Testo(righe));
                        codici.Aggiungi(CodiciMovimento::Banche, dBancaConto.Testo(righe));
                        codici.Aggiungi(CodiciMovimento::Pagamenti, dPagamentoConto.Testo(righe));
                        codici.Aggiungi(CodiciMovimento::PagTipi, dPagTipo.Testo(righe));
                    }
                    if (dDareAvere.Testo(righe).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
                        propri.mon += Currency::fromVariant(dImportoMon.Valore(righe));
                        propri.importo += Currency::fromVariant(dImporto.Valore(righe));
                    }
                    if (primaRiga) {
                        primaMon = Currency::fromVariant(dImportoMon.Valore(righe));
                        prima = Currency::fromVariant(dImporto.Valore(righe));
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
                    codici.Aggiungi(CodiciMovimento::TabIva, iIva.Testo(iva));
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            });
            if (!motivo) {
                try {
                    // The net amounts: the first row less the credit rows of the invoice's other movements.
                    Currency netto, nettoMon;
                    const QVariant numRifFat = tNumRifFat.Valore(testate);
                    if (!primaRiga && numRifFat.toLongLong() != 0) {
                        const Crediti tutti = crediti.value(ChiaveFattura(anno, tAnnoFat.Valore(testate), numRifFat));
                        // The sum holds this movement's own credit rows too: take them out again.
                        nettoMon = primaMon - (tutti.mon - propri.mon);
                        netto = prima - (tutti.importo - propri.importo);
                    }
                    QByteArray t = linee.RigaT(testate, s.riestrazione, netto, nettoMon);
                    codici.Aggiungi(CodiciMovimento::Causali, tCausale.Testo(testate));
                    codici.Aggiungi(CodiciMovimento::Monete, tMoneta.Testo(testate));
                    codici.Aggiungi(CodiciMovimento::CentriDiCosto, tCentroDiCosto.Testo(testate));
                    codici.Aggiungi(CodiciMovimento::Banche, tBanca.Testo(testate));
                    codici.Aggiungi(CodiciMovimento::Pagamenti, tPagamento.Testo(testate));
                    codici.Aggiungi(CodiciMovimento::PagTipi, tPagTipo.Testo(testate));
                    blocco.prepend(t);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            if (!motivo) tabelle.Unisci(codici);
            esecuzione.Registra({anno, numReg}, file, blocco, motivo,
                                motivo ? QList<QStringList>() : TabelleGeneriche::Anagrafiche(codici));
        }
    }
    tabelle.Scrivi(fileTabelle, db, conn, esecuzione.Rapporto(), esecuzione.Rifiutate());
    return esecuzione.Concludi(primaDellaConclusione);
}
