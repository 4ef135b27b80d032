/*
 * Exports the selected movements to one file and their customers to a second one, within a single
 * EsecuzioneEsportazione. Heads and rows are read side by side, and each movement is registered
 * with its lines, a reason if it failed and the customer it depends on. The customers are
 * collected on the way and written after the movements, because only then is their list complete.
 * A customer refused at that point holds back the movements waiting for it, so Concludi has to
 * come last.
 */
#include "jobs/exports/pragma/run/esportazionepragma.h"

#include "frame/arith/trascodifica.h"
#include "frame/config/configurazione.h"
#include "frame/files/codiciusati.h"
#include "frame/files/erroredato.h"
#include "frame/files/esecuzioneesportazione.h"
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

using FormatoValori::Semplice;

// The key under which a customer's record is refused.
QStringList Anagrafica(const QStringList& conto)
{
    // Both the refusal in Clienti and the registration in Esegui build their key here, so that a
    // refused customer matches the movements waiting for it.
    return QStringList{QStringLiteral("PianoConti")} + conto;
}

// The columns the run reads of a movement's rows and their accounts.
QString ColonneRighe()
{
    return QStringLiteral(
        "MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.GruppoPartita, MovPnDettFatt.MastroPartita,"
        " MovPnDettFatt.ContoPartita, MovPnDettFatt.DareAvere, MovPnDettFatt.Importo, MovPnDettFatt.Iva,"
        " MovPnDettFatt.Imposta, MovPnDettFatt.Forzatura, MovPnDettFatt.DescrAgg, MovPnDettFatt.DataCompDa,"
        " MovPnDettFatt.DataCompA, PianoConti.Gruppo, PianoConti.Tipo, PianoConti.CodTrascodifica");
}

// The customers file: the collected accounts in batches of at most 27, in account order. A customer the file
// cannot carry is listed and refused, so that its movements are held back.
QByteArray Clienti(const ContestoAzienda& contesto, LineePragma::Traduzioni& traduzioni, const CodiciUsati& clienti,
                   const QString& contoClienti, EsecuzioneEsportazione& esecuzione)
{
    QByteArray file;
    RecDat rs;
    // The CAP gets "xx" appended before its first two characters are taken, so the join key has
    // two characters even for a short one: "40121" gives "40", "4" gives "4x". The left joins keep
    // customers without a matching region or state.
    const QString sql =
        QStringLiteral(
            "Select PianoConti.*, Cap.Regione, Stati.Iso From PianoConti"
            " Left Join Cap On %1 = Cap.IniCap"
            " Left Join Stati On PianoConti.Stato = Stati.Stato Where ")
            .arg(QStringLiteral("substr(")
                 + SqlDialetto::Concatena(contesto.dialetto, {QStringLiteral("PianoConti.CAP"), QStringLiteral("'xx'")})
                 + QStringLiteral(", 1, 2)"));
    for (const QString& condizione :
         clienti.Condizioni(contesto, {QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")})) {
        // The name returned by Open identifies the recordset in the calls that follow, up to the
        // Close that ends each batch.
        const QString nome = rs.Open(
            *contesto.db, contesto.connessione, QString(),
            sql + condizione + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
            false, RsSolaLettura);
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            try {
                // An ErroreDato leaves this statement before anything is appended, so the file
                // never holds part of a customer's line and the loop goes on with the next one.
                file += LineePragma::RigaCliente(traduzioni, rs, nome, contoClienti);
            } catch (const ErroreDato& errore) {
                const QStringList conto{Semplice(rs.Value(nome, QStringLiteral("PianoConti.Gruppo"))),
                                        Semplice(rs.Value(nome, QStringLiteral("PianoConti.Mastro"))),
                                        Semplice(rs.Value(nome, QStringLiteral("PianoConti.Conto")))};
                esecuzione.Rapporto().Aggiungi(QStringLiteral("Cliente ") + conto.join(u' '), errore.Motivo());
                esecuzione.Rifiutate().Aggiungi(Anagrafica(conto),
                                                QStringLiteral("cliente %1 non trasferito").arg(conto.join(u' ')));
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
    const MemoriaTrascodifiche memoria;
    LineePragma::Traduzioni traduzioni(m_contesto);
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    // The same condition serves the count, the heads and the rows, so the three work on the same
    // movements.
    const QString where = CondizioneMovimenti(m_contesto, s);
    EsecuzioneEsportazione esecuzione(m_contesto, m_avanzamento, EsecuzioneEsportazione::Movimenti(), s.riestrazione);
    // The count comes before the files are requested, so an empty selection returns without
    // touching either.
    if (esecuzione.Conta(QStringLiteral("From MovPnTesFatt") + where) == 0) return std::nullopt;

    const QString contoClienti =
        LeggiParametro(m_contesto.menu, QStringLiteral("Fatture"), QStringLiteral("PragmaContoCli"), QString())
            .toString();
    FileUscita& file = esecuzione.File(s.nomeFile, s.accoda);
    FileUscita& fileClienti = esecuzione.File(LineePragma::NomeFileClienti(s.nomeFile), s.accoda);
    CodiciUsati clienti;
    // A sales movement goes into the file only with its customer's record.
    esecuzione.AttendiAnagrafiche();
    {
        Cursore testate(db, conn,
                        QStringLiteral("Select MovPnTesFatt.*, Causali.TipoReg From MovPnTesFatt Left Join Causali"
                                       " On MovPnTesFatt.Causale = Causali.Causale")
                            + where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"));
        // The rows come from a second cursor over the same selection; righeMov hands out those of
        // one movement at a time, by year and registration number.
        Cursore righe(db, conn, SqlRigheMovimenti(where, QString(), ColonneRighe()));
        const LineePragma::ColonneTestata ct(testate);
        const LineePragma::ColonneRiga cr(righe);
        RighePerMovimento righeMov(righe, QStringLiteral("MovPnDettFatt"));
        while (testate.Avanza()) {
            const QVariant anno = testate.Valore(ct.anno);
            const QVariant numReg = testate.Valore(ct.numReg);
            const bool vendita = Semplice(testate, ct.tipoReg).compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
            QByteArray linee;
            std::optional<QString> motivo;
            QStringList cliente;
            std::optional<QByteArray> campiTestata;
            bool prima = true;
            // After a failure the remaining rows are still passed over, but add nothing: if the
            // second of three rows fails, its reason is kept and the third is not examined.
            righeMov.PerOgni({anno.toLongLong(), numReg.toLongLong()}, [&](const Cursore& r) {
                const bool primaRiga = prima;
                prima = false;
                if (motivo) return;
                try {
                    // A null group means the row found no account, and ControllaConto is called
                    // for that case only.
                    if (r.Valore(cr.pcGruppo).isNull()) ControllaConto(r);
                    if (primaRiga && vendita) {
                        // The customer of a sales movement is the account of its first row. For
                        // other movements the list stays empty, and they wait for no customer.
                        cliente = {Semplice(r, cr.gruppoPartita), Semplice(r, cr.mastroPartita),
                                   Semplice(r, cr.contoPartita)};
                    }
                    // The head fields are built once, at the first row, and reused for the others.
                    // Being inside the try, a head value that cannot be carried becomes the
                    // movement's reason too.
                    if (!campiTestata) campiTestata = LineePragma::CampiTestata(traduzioni, testate, ct);
                    linee +=
                        LineePragma::RigaMovimento(traduzioni, *campiTestata, r, cr, vendita, primaRiga, contoClienti);
                } catch (const ErroreDato& errore) {
                    motivo = errore.Motivo();
                }
            });
            // Only movements without a reason add their customer, so an account used solely by
            // failed movements stays out of the customers file.
            if (!motivo && !cliente.isEmpty()) clienti.Aggiungi(cliente);
            // Movements that failed are registered too, with their reason, and so are those
            // without rows, whose lines are empty.
            esecuzione.Registra({anno, numReg}, file, linee, motivo,
                                cliente.isEmpty() ? QList<QStringList>() : QList<QStringList>{Anagrafica(cliente)});
        }
    }
    // Clienti may still refuse accounts while it builds the text, so this call must stay between
    // the last Registra and Concludi.
    fileClienti.Scrivi(Clienti(m_contesto, traduzioni, clienti, contoClienti, esecuzione));
    return esecuzione.Concludi(primaDellaConclusione);
}
