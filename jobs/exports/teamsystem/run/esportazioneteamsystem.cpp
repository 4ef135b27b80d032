/*
 * Writes the selected sales movements to the Team System file, one line for each movement that can
 * be carried. Esegui counts the selection, then walks the headers while three more queries, built
 * on the same conditions, supply the accounting rows, VAT rows and payment rows of the current
 * movement. These are gathered in a MovimentoTeamSystem, which RigaTeamSystem turns into the line.
 * Line or reason for refusal, the result goes to EsecuzioneEsportazione, which is asked to
 * conclude once the queries are closed.
 */
#include "jobs/exports/teamsystem/run/esportazioneteamsystem.h"

#include "frame/config/configurazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/esecuzioneesportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/teamsystem/run/rigateamsystem.h"
#include "platform/data/cursore.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

using FormatoValori::Semplice;

Currency Importo(const Cursore& c, const QString& colonna)
{
    return Currency::fromVariant(c.Valore(colonna));
}

QString Impostazione(const ContestoAzienda& contesto, const QString& chiave, const QString& predefinito)
{
    return LeggiParametro(contesto.menu, QStringLiteral("Fatture"), chiave, predefinito).toString();
}

// The code an account is sent under: its translation code, else group, ledger and account.
void CodiceConto(const Cursore& c, QString& codice, bool& trascodifica)
{
    // A blank translation code counts as none. Group "1", ledger "02" and account "0003" then give
    // "1020003". The flag travels with the code, so that the line builder can tell a translation
    // from a joined account.
    codice = Semplice(c, QStringLiteral("PianoConti.CodTrascodifica"));
    trascodifica = !codice.trimmed().isEmpty();
    if (!trascodifica) {
        codice = Semplice(c, QStringLiteral("PianoConti.Gruppo")) + Semplice(c, QStringLiteral("PianoConti.Mastro"))
                 + Semplice(c, QStringLiteral("PianoConti.Conto"));
    }
}

// The payment rows of the selected sales movements (`where` and `causali` as
// the headers' query has them), by sales movement: the rows of every
// collection movement ("G") registered for the same document (the same
// number, the same date and the same prefix, no prefix matching no prefix),
// debit rows first. Read in the headers' order beside them, so that the run
// holds the rows of one movement at a time.
QString SqlPagamenti(const QString& where, const QString& causali)
{
    // The key columns come from the sales movement and the amounts from the collection's rows, so
    // a collection is filed under the sale it pays. The aliases Incasso and CausaliIncasso keep
    // the collection apart from the tables that `where` and `causali` name, so the selection bears
    // on the sale alone. `where` must already hold a Where clause, since an " And" follows it.
    // Descending DareAvere puts "D" before "A"; year, number and row then fix the order within
    // each side.
    return QStringLiteral(
               "Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnDettFatt.DareAvere,"
               " MovPnDettFatt.Importo, PianoConti.CodTrascodifica, PianoConti.Gruppo, PianoConti.Mastro,"
               " PianoConti.Conto From MovPnTesFatt")
           + causali
           + QStringLiteral(
               " Inner Join MovPnTesFatt Incasso On Incasso.NumDoc = MovPnTesFatt.NumDoc"
               " And Incasso.DataDoc = MovPnTesFatt.DataDoc"
               " And (Incasso.PreDoc = MovPnTesFatt.PreDoc"
               " Or (Coalesce(Incasso.PreDoc, '') = '' And Coalesce(MovPnTesFatt.PreDoc, '') = ''))"
               " Inner Join Causali CausaliIncasso On Incasso.Causale = CausaliIncasso.Causale"
               " Inner Join MovPnDettFatt On MovPnDettFatt.Anno = Incasso.Anno"
               " And MovPnDettFatt.NumReg = Incasso.NumReg"
               " Inner Join PianoConti On MovPnDettFatt.ContoPartita = PianoConti.Conto"
               " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
               " And MovPnDettFatt.GruppoPartita = PianoConti.Gruppo")
           + where
           + QStringLiteral(
               " And CausaliIncasso.TipoCausale = 'G'"
               " Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnDettFatt.DareAvere Desc,"
               " MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg");
}

// The columns the run reads of a movement's rows and their accounts.
QString ColonneRighe()
{
    // This list is all that Esegui asks of SqlRigheMovimenti, so a column newly read from the
    // accounting rows has to be added here as well.
    return QStringLiteral(
        "MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.GruppoPartita, MovPnDettFatt.MastroPartita,"
        " MovPnDettFatt.ContoPartita, MovPnDettFatt.Importo, MovPnDettFatt.Forzatura, PianoConti.Gruppo,"
        " PianoConti.Mastro, PianoConti.Conto, PianoConti.CodTrascodifica, PianoConti.StatoGiurid, PianoConti.RagSoc,"
        " PianoConti.RagSoc2, PianoConti.Descrizione, PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Localita,"
        " PianoConti.Pr, PianoConti.CodFisc, PianoConti.PartIva, PianoConti.Telefono");
}

int DecimaliDitta(DbAzienda& db, const QString& conn, const ContestoAzienda& contesto)
{
    const QString moneta =
        contesto.menu ? contesto.menu->LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString() : QString();
    Cursore c(db, conn, QStringLiteral("Select NumDec From Monete Where Moneta = ") + contesto.Lit(moneta, TipoTesto));
    // The column is read only after Avanza has found a row. With no such currency, or with a null
    // NumDec, the line is written with 2 decimals.
    return c.Avanza() && !c.Valore(0).isNull() ? c.Valore(0).toInt() : 2;
}

}  // namespace

// The context is copied, but the progress object is held by reference and must outlive the export.
EsportazioneTeamSystem::EsportazioneTeamSystem(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazioneTeamSystem::Esegui(const SelezioneEsportazione& s)
{
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    // The same `where` and `causali` go into the count and all four queries, so that the detail
    // rows belong to the very movements the headers list. The added " And" needs the Where clause
    // that CondizioneMovimenti begins.
    const QString where = CondizioneMovimenti(m_contesto, s) + QStringLiteral(" And Causali.TipoCausale = 'V'");
    const QString causali = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    EsecuzioneEsportazione esecuzione(m_contesto, m_avanzamento, EsecuzioneEsportazione::Movimenti(), s.riestrazione);
    // Counted before the output file is asked for, so an empty selection returns without touching
    // it.
    if (esecuzione.Conta(QStringLiteral("From MovPnTesFatt") + causali + where) == 0) return std::nullopt;

    const QString ditta = Impostazione(m_contesto, QStringLiteral("ScarTSDitta"), QStringLiteral("0"));
    const QString seriePredefinita = Impostazione(m_contesto, QStringLiteral("ScarTSSerie"), QStringLiteral("00"));
    const int decimali = DecimaliDitta(db, conn, m_contesto);
    // Keeps the series worked out for each prefix, so its setting is read once per prefix and not
    // once per movement.
    QHash<QString, QString> seriePerPrefisso;
    FileUscita& file = esecuzione.File(s.nomeFile, s.accoda);
    {
        // The block ends the life of the cursors before Concludi is called. The order by year and
        // number is the one in which the detail readers are asked for their movements.
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Causali.* From MovPnTesFatt") + causali + where
                            + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        Cursore righe(db, conn, SqlRigheMovimenti(where, causali, ColonneRighe()));
        Cursore iva(db, conn, SqlIvaMovimenti(where, causali));
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        RighePerMovimento righeIva(iva, QStringLiteral("MovPnIvaFatt"));
        Cursore incassi(db, conn, SqlPagamenti(where, causali));
        // Keyed by MovPnTesFatt, the sale, because the rows themselves belong to the collection
        // and bear its year and number.
        RighePerMovimento pagamenti(incassi, QStringLiteral("MovPnTesFatt"));
        while (testate.Avanza()) {
            const RighePerMovimento::Chiave k{testate.Valore(QStringLiteral("MovPnTesFatt.Anno")).toLongLong(),
                                              testate.Valore(QStringLiteral("MovPnTesFatt.NumReg")).toLongLong()};
            // A new one for each header, so nothing of the previous movement stays in the lists or
            // in the reason.
            MovimentoTeamSystem m;
            std::optional<QString> motivo;
            bool prima = true;
            righeMov.PerOgni(k, [&](const Cursore& r) {
                try {
                    // Every row's account is checked, and the error is caught here so that the
                    // walk through the rows goes on. Only the first reason is kept for the list.
                    ControllaConto(r);
                } catch (const ErroreDato& errore) {
                    if (!motivo) motivo = errore.Motivo();
                }
                // The first row is taken as the customer's: its account gives the name, address
                // and tax data, and its amount the total of the document. The result thus depends
                // on the order in which the rows arrive.
                if (prima) {
                    m.codTrascodifica = Semplice(r, QStringLiteral("PianoConti.CodTrascodifica"));
                    m.statoGiurid = Semplice(r, QStringLiteral("PianoConti.StatoGiurid"));
                    m.ragSoc = Semplice(r, QStringLiteral("PianoConti.RagSoc"));
                    m.ragSoc2 = Semplice(r, QStringLiteral("PianoConti.RagSoc2"));
                    m.descrizione = Semplice(r, QStringLiteral("PianoConti.Descrizione"));
                    m.indirizzo = Semplice(r, QStringLiteral("PianoConti.Indirizzo"));
                    m.cap = Semplice(r, QStringLiteral("PianoConti.CAP"));
                    m.localita = Semplice(r, QStringLiteral("PianoConti.Localita"));
                    m.pr = Semplice(r, QStringLiteral("PianoConti.Pr"));
                    m.codFisc = Semplice(r, QStringLiteral("PianoConti.CodFisc"));
                    m.partIva = Semplice(r, QStringLiteral("PianoConti.PartIva"));
                    m.telefono = Semplice(r, QStringLiteral("PianoConti.Telefono"));
                    m.totale = Importo(r, QStringLiteral("MovPnDettFatt.Importo"));
                    prima = false;
                } else if (Semplice(r, QStringLiteral("MovPnDettFatt.Forzatura"))
                               .compare(QLatin1String("I"), Qt::CaseInsensitive)
                           != 0) {
                    // The later rows become the movement's accounts, except those whose Forzatura
                    // is "I", in either case, which are passed over.
                    MovimentoTeamSystem::Conto c;
                    CodiceConto(r, c.codice, c.trascodifica);
                    c.importo = Importo(r, QStringLiteral("MovPnDettFatt.Importo"));
                    m.conti.append(c);
                }
            });
            righeIva.PerOgni(k, [&](const Cursore& r) {
                // Filled by position: taxable amount, tax, VAT code. The order has to match the
                // members of the list's element type.
                m.iva.append({Importo(r, QStringLiteral("MovPnIvaFatt.Imponibile")),
                              Importo(r, QStringLiteral("MovPnIvaFatt.Imposta")),
                              Semplice(r, QStringLiteral("MovPnIvaFatt.Iva"))});
            });
            m.causale = Semplice(testate, QStringLiteral("Causali.Causale"));
            m.descrCausale = Semplice(testate, QStringLiteral("Causali.Descrizione"));
            m.dataReg = testate.Valore(QStringLiteral("MovPnTesFatt.DataReg")).toDate();
            m.dataDoc = testate.Valore(QStringLiteral("MovPnTesFatt.DataDoc")).toDate();
            m.numDoc = Semplice(testate, QStringLiteral("MovPnTesFatt.NumDoc"));
            const QString preDoc = Semplice(testate, QStringLiteral("MovPnTesFatt.PreDoc"));
            if (!seriePerPrefisso.contains(preDoc)) {
                // The setting's key is "ScarTSSerie" followed by the prefix, so prefix "A" reads
                // "ScarTSSerieA". SerieTeamSystem gets that value together with the general series
                // and settles which one goes in the line.
                seriePerPrefisso.insert(
                    preDoc, SerieTeamSystem(Impostazione(m_contesto, QStringLiteral("ScarTSSerie") + preDoc, QString()),
                                            seriePredefinita));
            }
            m.serie = seriePerPrefisso.value(preDoc);
            pagamenti.PerOgni(k, [&](const Cursore& r) {
                MovimentoTeamSystem::Pagamento p;
                CodiceConto(r, p.codice, p.trascodifica);
                p.dareAvere = Semplice(r, QStringLiteral("MovPnDettFatt.DareAvere"));
                p.importo = Importo(r, QStringLiteral("MovPnDettFatt.Importo"));
                m.pagamenti.append(p);
            });
            QByteArray linea;
            // A movement already refused for an account is not formatted. Otherwise RigaTeamSystem
            // may still refuse it, and its reason is recorded in the same way.
            if (!motivo) {
                try {
                    linea = RigaTeamSystem(ditta, m, decimali);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            }
            // Called for every header, refused or not: with a reason set, the line is still empty
            // and the movement is handed over as left out. The key is passed as the values read
            // from the query.
            esecuzione.Registra({testate.Valore(QStringLiteral("MovPnTesFatt.Anno")),
                                 testate.Valore(QStringLiteral("MovPnTesFatt.NumReg"))},
                                file, linea, motivo);
        }
    }
    // primaDellaConclusione is empty unless the caller has set it before Esegui.
    return esecuzione.Concludi(primaDellaConclusione);
}
