#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"

#include "frame/config/configurazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/rapporto.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/teamsystem/run/rigateamsystem.h"
#include "platform/data/cursore.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

QString T(const Cursore& c, const QString& colonna)
{
    return FormatoValori::Semplice(c.Valore(colonna));
}

Currency Importo(const Cursore& c, const QString& colonna)
{
    return Currency::fromVariant(c.Valore(colonna));
}

QString Impostazione(const QString& chiave, const QString& predefinito)
{
    return LeggiParametro(QStringLiteral("Fatture"), chiave, predefinito).toString();
}

// The code an account is sent under: its translation code, else group, ledger and account.
void CodiceConto(const Cursore& c, QString& codice, bool& trascodifica)
{
    codice = T(c, QStringLiteral("PianoConti.CodTrascodifica"));
    trascodifica = !codice.trimmed().isEmpty();
    if (!trascodifica) {
        codice = T(c, QStringLiteral("PianoConti.Gruppo")) + T(c, QStringLiteral("PianoConti.Mastro")) +
                 T(c, QStringLiteral("PianoConti.Conto"));
    }
}

QString ChiaveDocumento(const QVariant& preDoc, const QVariant& numDoc, const QVariant& dataDoc)
{
    return preDoc.toString().toCaseFolded() + u'|' + numDoc.toString().toCaseFolded() + u'|' +
           FormatoValori::Data(dataDoc, QStringLiteral("yyyyMMdd"));
}

// The rows of every collection movement ("G"), by document, debit rows first.
QHash<QString, QList<MovimentoTeamSystem::Pagamento>> Pagamenti(DbAzienda& db, const QString& conn)
{
    QHash<QString, QList<MovimentoTeamSystem::Pagamento>> pagamenti;
    Cursore c(db, conn,
              QStringLiteral("Select MovPnTesFatt.PreDoc, MovPnTesFatt.NumDoc, MovPnTesFatt.DataDoc,"
                             " MovPnDettFatt.DareAvere, MovPnDettFatt.Importo, PianoConti.CodTrascodifica,"
                             " PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"
                             " From MovPnDettFatt Inner Join MovPnTesFatt On MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                             " And MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                             " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale"
                             " Inner Join PianoConti On MovPnDettFatt.ContoPartita = PianoConti.Conto"
                             " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                             " And MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                             " Where Causali.TipoCausale = 'G'"
                             " Order By MovPnDettFatt.DareAvere Desc, MovPnDettFatt.Anno, MovPnDettFatt.NumReg,"
                             " MovPnDettFatt.RigReg"));
    while (c.Avanza()) {
        MovimentoTeamSystem::Pagamento p;
        CodiceConto(c, p.codice, p.trascodifica);
        p.dareAvere = T(c, QStringLiteral("MovPnDettFatt.DareAvere"));
        p.importo = Importo(c, QStringLiteral("MovPnDettFatt.Importo"));
        pagamenti[ChiaveDocumento(c.Valore(0), c.Valore(1), c.Valore(2))].append(p);
    }
    return pagamenti;
}

int DecimaliDitta(DbAzienda& db, const QString& conn, const ContestoAzienda& contesto)
{
    const QString moneta =
        contesto.menu ? contesto.menu->LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString() : QString();
    Cursore c(db, conn,
              QStringLiteral("Select NumDec From Monete Where Moneta = ") +
                  UtilComuni::ValoreSql(moneta, TipoTesto, contesto.dialetto));
    return c.Avanza() && !c.Valore(0).isNull() ? c.Valore(0).toInt() : 2;
}

}  // namespace

EsportazioneTeamSystem::EsportazioneTeamSystem(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazioneTeamSystem::Esegui(const SelezioneEsportazione& s)
{
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    const QString where = CondizioneMovimenti(s, m_contesto.dialetto) + QStringLiteral(" And Causali.TipoCausale = 'V'");
    const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    long totale = 0;
    {
        Cursore conta(db, conn, QStringLiteral("Select Count(*) From MovPnTesFatt") + causali + where);
        if (conta.Avanza()) totale = conta.Valore(0).toLongLong();
    }
    if (totale == 0) return std::nullopt;

    const QString ditta = Impostazione(QStringLiteral("ScarTSDitta"), QStringLiteral("0"));
    const QString seriePredefinita = Impostazione(QStringLiteral("ScarTSSerie"), QStringLiteral("00"));
    const int decimali = DecimaliDitta(db, conn, m_contesto);
    const QHash<QString, QList<MovimentoTeamSystem::Pagamento>> pagamenti = Pagamenti(db, conn);
    QHash<QString, QString> seriePerPrefisso;

    RapportoNonTrasferiti rapporto(QStringLiteral("Movimenti non trasferiti:"));
    Esportazione esportazione(m_contesto);
    FileUscita& file = esportazione.File(s.nomeFile, s.accoda);
    MarcheTrasferito& marche = esportazione.Marche(QStringLiteral("MovPnTesFatt"),
                                                   {QStringLiteral("Anno"), QStringLiteral("NumReg")},
                                                   {TipoIntero, TipoLungo});
    m_avanzamento.Inizia(totale, QStringLiteral("Trasferimento Movimenti"));
    {
        const QString unione = QStringLiteral(" Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno"
                                              " And MovPnTesFatt.NumReg = %1.NumReg") + causali;
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Causali.* From MovPnTesFatt") + causali + where +
                            QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Cursore righe(db, conn,
                      QStringLiteral("Select MovPnDettFatt.*, PianoConti.* From MovPnDettFatt") +
                          unione.arg(QStringLiteral("MovPnDettFatt")) +
                          QStringLiteral(" Left Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                         " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                         " And MovPnDettFatt.ContoPartita = PianoConti.Conto") +
                          where +
                          QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                         " MovPnDettFatt.RigReg"));
        Cursore iva(db, conn,
                    QStringLiteral("Select MovPnIvaFatt.* From MovPnIvaFatt") + unione.arg(QStringLiteral("MovPnIvaFatt")) +
                        where + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        RighePerMovimento righeIva(iva, QStringLiteral("MovPnIvaFatt"));
        for (long posizione = 0; testate.Avanza(); ++posizione) {
            const RighePerMovimento::Chiave k{testate.Valore(QStringLiteral("MovPnTesFatt.Anno")).toLongLong(),
                                              testate.Valore(QStringLiteral("MovPnTesFatt.NumReg")).toLongLong()};
            MovimentoTeamSystem m;
            std::optional<QString> motivo;
            bool prima = true;
            righeMov.PerOgni(k, [&](const Cursore& r) {
                if (r.Valore(QStringLiteral("PianoConti.Gruppo")).isNull() && !motivo) {
                    motivo = QStringLiteral("conto %1 %2 %3 inesistente")
                                 .arg(T(r, QStringLiteral("MovPnDettFatt.GruppoPartita")),
                                      T(r, QStringLiteral("MovPnDettFatt.MastroPartita")),
                                      T(r, QStringLiteral("MovPnDettFatt.ContoPartita")));
                }
                if (prima) {
                    m.codTrascodifica = T(r, QStringLiteral("PianoConti.CodTrascodifica"));
                    m.statoGiurid = T(r, QStringLiteral("PianoConti.StatoGiurid"));
                    m.ragSoc = T(r, QStringLiteral("PianoConti.RagSoc"));
                    m.ragSoc2 = T(r, QStringLiteral("PianoConti.RagSoc2"));
                    m.descrizione = T(r, QStringLiteral("PianoConti.Descrizione"));
                    m.indirizzo = T(r, QStringLiteral("PianoConti.Indirizzo"));
                    m.cap = T(r, QStringLiteral("PianoConti.CAP"));
                    m.localita = T(r, QStringLiteral("PianoConti.Localita"));
                    m.pr = T(r, QStringLiteral("PianoConti.Pr"));
                    m.codFisc = T(r, QStringLiteral("PianoConti.CodFisc"));
                    m.partIva = T(r, QStringLiteral("PianoConti.PartIva"));
                    m.telefono = T(r, QStringLiteral("PianoConti.Telefono"));
                    m.totale = Importo(r, QStringLiteral("MovPnDettFatt.Importo"));
                    prima = false;
                } else if (T(r, QStringLiteral("MovPnDettFatt.Forzatura")).compare(QLatin1String("I"), Qt::CaseInsensitive) != 0) {
                    MovimentoTeamSystem::Conto c;
                    CodiceConto(r, c.codice, c.trascodifica);
                    c.importo = Importo(r, QStringLiteral("MovPnDettFatt.Importo"));
                    m.conti.append(c);
                }
            });
            righeIva.PerOgni(k, [&](const Cursore& r) {
                m.iva.append({Importo(r, QStringLiteral("MovPnIvaFatt.Imponibile")),
                              Importo(r, QStringLiteral("MovPnIvaFatt.Imposta")), T(r, QStringLiteral("MovPnIvaFatt.Iva"))});
            });
            m.causale = T(testate, QStringLiteral("Causali.Causale"));
            m.descrCausale = T(testate, QStringLiteral("Causali.Descrizione"));
            m.dataReg = testate.Valore(QStringLiteral("MovPnTesFatt.DataReg")).toDate();
            m.dataDoc = testate.Valore(QStringLiteral("MovPnTesFatt.DataDoc")).toDate();
            m.numDoc = T(testate, QStringLiteral("MovPnTesFatt.NumDoc"));
            const QString preDoc = T(testate, QStringLiteral("MovPnTesFatt.PreDoc"));
            if (!seriePerPrefisso.contains(preDoc)) {
                seriePerPrefisso.insert(preDoc, SerieTeamSystem(Impostazione(QStringLiteral("ScarTSSerie") + preDoc, QString()),
                                                                seriePredefinita));
            }
            m.serie = seriePerPrefisso.value(preDoc);
            m.pagamenti = pagamenti.value(ChiaveDocumento(testate.Valore(QStringLiteral("MovPnTesFatt.PreDoc")),
                                                          testate.Valore(QStringLiteral("MovPnTesFatt.NumDoc")),
                                                          testate.Valore(QStringLiteral("MovPnTesFatt.DataDoc"))));
            const QVariant anno = testate.Valore(QStringLiteral("MovPnTesFatt.Anno"));
            const QVariant numReg = testate.Valore(QStringLiteral("MovPnTesFatt.NumReg"));
            const QString voce = QStringLiteral("Anno:%1 Num.Rif.%2").arg(anno.toString(), numReg.toString());
            if (!motivo) {
                try {
                    file.Scrivi(RigaTeamSystem(ditta, m, decimali));
                    if (!s.riestrazione) marche.Aggiungi({anno, numReg}, voce);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            if (motivo) rapporto.Aggiungi(voce, *motivo);
            m_avanzamento.Avanza(posizione, QStringLiteral("Trasferimento movimenti in corso"));
        }
    }
    if (primaDellaConclusione) primaDellaConclusione(esportazione);
    const EsitoEsportazione esito = esportazione.Concludi();
    m_avanzamento.Chiudi();
    rapporto.AggiungiNonAggiornati(esito, QStringLiteral("Trasferito ma non aggiornato "));
    return rapporto.MessaggioFinale();
}
