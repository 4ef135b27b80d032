#include "jobs/purge/run/eseguicancellazione.h"

#include "frame/core/contestoazienda.h"
#include "jobs/purge/run/cascata.h"
#include "jobs/purge/run/cornice.h"
#include "jobs/purge/run/eseguiintransazione.h"
#include "platform/data/dbazienda.h"
#include "platform/data/letturaaccanto.h"
#include "platform/progress/avanzamento.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Whether the orphan-row check looks for the rows of `tabella` that lack their row.
bool Copre(const ControlloOrfani& controllo, const TabellaDocumento& tabella)
{
    if (controllo.tabella.compare(tabella.tabella, Qt::CaseInsensitive) != 0
        || controllo.padre.compare(tabella.padre, Qt::CaseInsensitive) != 0
        || controllo.chiave.size() != tabella.legame.size())
        return false;
    for (const Legame& l : tabella.legame) {
        if (l.colonna.compare(l.colonnaPadre, Qt::CaseInsensitive) != 0
            || !controllo.chiave.contains(l.colonna, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// The tables of the cascade that the check covers.
QStringList Coperte(const PassiCancellazione& passi, const ControlloOrfani& controllo)
{
    QStringList tabelle;
    if (!passi.cascata) return tabelle;
    for (const TabellaDocumento& t : passi.cascata->TabelleDocumento())
        if (Copre(controllo, t)) tabelle.append(t.tabella);
    return tabelle;
}

// Keeps other writers off the purge's tables until its transaction ends, so
// that the orphan rows read and the rows deleted are those of one state: on
// PostgreSQL by a lock of the tables; on SQLite, which has one writer at a
// time, by a write that changes nothing, taking the company's write lock
// before the first read (a transaction that read first could not write
// after another connection's commit).
void Blocca(const ContestoAzienda& contesto, const PassiCancellazione& passi)
{
    if (!passi.cascata) return;
    const QStringList tabelle = passi.cascata->Tabelle();
    contesto.db->Execute(contesto.connessione,
                         contesto.dialetto == Dialetto::Postgres
                             ? QStringLiteral("LOCK TABLE ") + tabelle.join(QStringLiteral(", "))
                                   + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE")
                             : QStringLiteral("DELETE FROM ") + tabelle.first() + QStringLiteral(" WHERE 1 = 0"));
}

// Keeps the reads of the purge's transaction in the connection's own server
// process on PostgreSQL: the orphan counts read whole tables, and the
// workers of a parallel plan, each started for the statement and each
// hashing the parent table anew, cost more than they save, most of all on
// a server with other work; the deletes run in one process anyway. The
// setting ends with the transaction.
void InUnProcesso(const ContestoAzienda& contesto)
{
    if (contesto.dialetto == Dialetto::Postgres)
        contesto.db->Execute(contesto.connessione, QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
}

// The tables of the cascade that the run looks at for orphan rows without a
// question, so that each may go by the document key it carries: those not
// named in `senzaOrfani`, the tables known to have none. On SQLite a table
// of the header goes by the selected keys, looked up in its index, about as
// fast as by the span of years: it is not looked at.
QList<TabellaDocumento> DaGuardare(const ContestoAzienda& contesto, const PassiCancellazione& passi,
                                   const QStringList& senzaOrfani)
{
    QList<TabellaDocumento> tabelle;
    if (!passi.cascata) return tabelle;
    const bool server = contesto.dialetto == Dialetto::Postgres;
    for (const TabellaDocumento& t : passi.cascata->TabelleDocumento()) {
        const bool diTestata = t.padre.compare(passi.cascata->Tabelle().first(), Qt::CaseInsensitive) == 0;
        if ((server || !diTestata) && !senzaOrfani.contains(t.tabella, Qt::CaseInsensitive)) tabelle.append(t);
    }
    return tabelle;
}

// The names of `tabelle` whose entry of `orfani` (HannoOrfani, from `primo` on) says none.
QStringList SenzaOrfani(const QList<TabellaDocumento>& tabelle, const QList<bool>& orfani, qsizetype primo = 0)
{
    QStringList nomi;
    for (qsizetype i = 0; i < tabelle.size(); ++i)
        if (!orfani[primo + i]) nomi.append(tabelle[i].tabella);
    return nomi;
}

// The deletes of the run in its transaction, the tables locked: the orphan
// rows the user chose to delete, then the purge's statements. `senzaOrfani`
// names the tables of the cascade known to have no orphan row; the others
// that DaGuardare names are looked at once those orphan rows are gone.
void Cancella(const ContestoAzienda& contesto, const PassiCancellazione& passi, const AnniCancellazione& anni,
              const QStringList& eliminaOrfani, const QStringList& senzaOrfani)
{
    for (const QString& istruzione : eliminaOrfani) contesto.db->Execute(contesto.connessione, istruzione);
    const QList<TabellaDocumento> daGuardare = DaGuardare(contesto, passi, senzaOrfani);
    const Verifiche verifiche{
        senzaOrfani + SenzaOrfani(daGuardare, HannoOrfani(contesto, daGuardare)), [&contesto](const QString& sql) {
            const QList<QVariant> riga = contesto.db->LeggiRigaConValori(contesto.connessione, sql, {});
            return riga.isEmpty() ? 0LL : riga.first().toLongLong();
        }};
    for (const QString& istruzione : passi.istruzioni(anni, contesto, verifiche))
        contesto.db->Execute(contesto.connessione, istruzione);
}

// `tabelle` in the order the run deletes them, those it does not delete
// last. Side by side, the count then reads each table before the deletes get
// to it, but for the first ones, as reading is faster than deleting: a page a
// delete has changed costs the count a look at each of its rows, where an
// unchanged page of a vacuumed table is known to show them all.
QList<TabellaDocumento> InOrdineDiCancellazione(const PassiCancellazione& passi, QList<TabellaDocumento> tabelle)
{
    if (!passi.cascata) return tabelle;
    const QStringList ordine = passi.cascata->Tabelle();
    const auto posizione = [&ordine](const TabellaDocumento& t) {
        const auto trovata = std::find_if(ordine.cbegin(), ordine.cend(), [&t](const QString& nome) {
            return nome.compare(t.tabella, Qt::CaseInsensitive) == 0;
        });
        return trovata - ordine.cbegin();
    };
    std::stable_sort(
        tabelle.begin(), tabelle.end(),
        [&posizione](const TabellaDocumento& a, const TabellaDocumento& b) { return posizione(a) < posizione(b); });
    return tabelle;
}

// The tables the run counts orphan rows of before its deletes, in the order
// of their counts: every check's table and, as Cancella would when no check
// finds orphan rows, every table it looks at.
struct DaContare {
    QList<TabellaDocumento> controlli;
    QStringList coperte;  // the tables of the cascade that the checks cover
    QList<TabellaDocumento> daGuardare;
    // The counts of every table in one SELECT, in the order of the deletes,
    // for the run that counts beside them; empty when there is none to count.
    QString accanto;

    static DaContare Di(const ContestoAzienda& contesto, const PassiCancellazione& passi)
    {
        DaContare conta;
        for (const ControlloOrfani& controllo : passi.controlliOrfani) {
            conta.controlli.append({controllo.tabella, controllo.padre, StesseColonne(controllo.chiave)});
            conta.coperte += Coperte(passi, controllo);
        }
        conta.daGuardare = DaGuardare(contesto, passi, conta.coperte);
        if (!conta.Tutte().isEmpty()) conta.accanto = IstruzioneOrfani(InOrdineDiCancellazione(passi, conta.Tutte()));
        return conta;
    }
    QList<TabellaDocumento> Tutte() const { return controlli + daGuardare; }
};

// On PostgreSQL, the second connection that counts the orphan rows of
// `conta` while the run deletes (CancellaAccanto); none when there is
// nothing to count. It opens at once, so that it is ready when the tables
// are locked; it reads without parallel workers, as the run does, and gives
// up waiting for a lock after a while: a statement that wants a table all to
// itself, queued behind the run's locks, would otherwise hold the counts up,
// and with them the commit that waits for them.
std::unique_ptr<LetturaAccanto> ConteggiAccanto(const ContestoAzienda& contesto, const DaContare& conta)
{
    if (contesto.dialetto != Dialetto::Postgres || conta.accanto.isEmpty()) return nullptr;
    return std::make_unique<LetturaAccanto>(*contesto.db, contesto.connessione,
                                            QStringList{QStringLiteral("SET max_parallel_workers_per_gather = 0"),
                                                        QStringLiteral("SET lock_timeout = '2s'")},
                                            QStringLiteral("EXPLAIN ") + conta.accanto);
}

// On PostgreSQL, the run in one transaction that deletes as if `conteggi`
// (ConteggiAccanto) had found no orphan row while it counts them: the server
// does both at once. The tables are locked before the counts begin, so that
// they see the rows the deletes start from, and no writer can change them
// before the commit, which waits for the counts. Returns whether it
// committed; when a count finds orphan rows, or the second connection fails
// (written to the log), the transaction is rolled back, whatever became of
// the deletes, and the run goes the way that counts first.
bool CancellaAccanto(const ContestoAzienda& contesto, const PassiCancellazione& passi, const AnniCancellazione& anni,
                     const DaContare& conta, LetturaAccanto* conteggi, CorniceCancellazione& cornice)
{
    const QList<TabellaDocumento> tabelle = conta.Tutte();
    // Tables to count and no connection to count them: the run counts first.
    if (!tabelle.isEmpty() && !conteggi) return false;
    return EseguiInTransazione(contesto, [&] {
        Blocca(contesto, passi);
        InUnProcesso(contesto);
        QStringList senzaOrfani = conta.coperte;
        for (const TabellaDocumento& t : conta.daGuardare) senzaOrfani.append(t.tabella);
        if (!tabelle.isEmpty()) conteggi->Leggi(conta.accanto);
        cornice.Avvia();
        std::optional<ErroreRuntime> errore;
        try {
            Cancella(contesto, passi, anni, {}, senzaOrfani);
        } catch (const ErroreRuntime& e) {
            errore = e;
        }
        bool senzaOrfaniContati = tabelle.isEmpty();
        if (!senzaOrfaniContati) {
            try {
                senzaOrfaniContati = !OrfaniDellaRiga(conteggi->Riga(), tabelle.size()).contains(true);
            } catch (const ErroreRuntime& e) {
                qWarning("Conteggio delle righe orfane su una seconda connessione non riuscito: %s", e.what());
            }
        }
        // With orphan rows the questions come before any delete, also before
        // one that fails: the run that counts first asks them.
        if (!senzaOrfaniContati) return false;
        if (errore) throw *errore;
        return true;
    });
}

}  // namespace

EsitoCancellazione EseguiCancellazione(const ContestoAzienda& contesto, const PassiCancellazione& passi,
                                       const SelezioneCancellazione& selezione, const EvidenziaCampoErrato& evidenzia,
                                       Avanzamento& avanzamento, const StampaOrfani& stampa)
{
    CorniceCancellazione cornice(passi.titolo, passi.testo, avanzamento);
    try {
        const auto anni = ControllaAnni(selezione, passi.domandaAnnoCorrente, passi.domanda);
        if (!anni) return EsitoCancellazione::Interrotta;
        const DaContare conta = DaContare::Di(contesto, passi);
        const std::unique_ptr<LetturaAccanto> conteggi = ConteggiAccanto(contesto, conta);
        if (!passi.tipoLock.isEmpty() && DocumentiInElaborazione(contesto, *anni, passi.tipoLock, passi.messaggioLock))
            return EsitoCancellazione::Interrotta;
        if (!IntervalliCrescenti(selezione, passi.intervalli) || !CampiValidi(selezione, passi.campi, evidenzia))
            return EsitoCancellazione::Interrotta;
        if (contesto.dialetto == Dialetto::Postgres
            && CancellaAccanto(contesto, passi, *anni, conta, conteggi.get(), cornice)) {
            cornice.Termina();
            return EsitoCancellazione::Terminata;
        }
        cornice.Ritira();
        QList<ElencoOrfani> elenchi;
        const bool senzaDomande = EseguiInTransazione(contesto, [&] {
            Blocca(contesto, passi);
            InUnProcesso(contesto);
            const QList<bool> orfani = HannoOrfani(contesto, conta.Tutte());
            for (qsizetype i = 0; i < passi.controlliOrfani.size(); ++i) {
                const ControlloOrfani& controllo = passi.controlliOrfani[i];
                elenchi.append(orfani[i] ? LeggiOrfani(contesto, controllo)
                                         : ElencoOrfani{controllo.titolo, controllo.intestazione3, {}});
                if (!elenchi.last().righe.isEmpty()) return false;
            }
            cornice.Avvia();
            Cancella(contesto, passi, *anni, {},
                     conta.coperte + SenzaOrfani(conta.daGuardare, orfani, conta.controlli.size()));
            return true;
        });
        if (!senzaDomande) {
            QStringList eliminaOrfani;
            QStringList senzaOrfani;
            for (qsizetype i = 0; i < passi.controlliOrfani.size(); ++i) {
                const ControlloOrfani& controllo = passi.controlliOrfani[i];
                const ElencoOrfani elenco = i < elenchi.size() ? elenchi[i] : LeggiOrfani(contesto, controllo);
                if (const auto elimina = ChiediOrfani(controllo, elenco, stampa)) {
                    eliminaOrfani.append(*elimina);
                    senzaOrfani += Coperte(passi, controllo);
                }
            }
            cornice.Avvia();
            EseguiInTransazione(contesto, [&] {
                Blocca(contesto, passi);
                InUnProcesso(contesto);
                Cancella(contesto, passi, *anni, eliminaOrfani, senzaOrfani);
                return true;
            });
        }
        cornice.Termina();
        return EsitoCancellazione::Terminata;
    } catch (const ErroreRuntime& errore) {
        cornice.Errore(errore);
        return EsitoCancellazione::Errore;
    }
}

LavoroCancellazione::LavoroCancellazione(const ContestoAzienda& contesto) : m_contesto(contesto) {}

LavoroCancellazione::LavoroCancellazione(const ContestoAzienda& contesto, Avanzamento& avanzamento, StampaOrfani stampa)
    : m_contesto(contesto), m_avanzamento(&avanzamento), m_stampa(std::move(stampa))
{
}

EsitoCancellazione LavoroCancellazione::EseguiPassi(const PassiCancellazione& passi,
                                                    const SelezioneCancellazione& selezione,
                                                    const EvidenziaCampoErrato& evidenzia) const
{
    AvanzamentoNullo nessuno;
    return EseguiCancellazione(m_contesto, passi, selezione, evidenzia, m_avanzamento ? *m_avanzamento : nessuno,
                               m_stampa);
}
