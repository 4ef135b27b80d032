/*
 * Generates a pair of documents, plays an edit of document 2024/37 through the staging tables,
 * posts or undoes a stock movement, and runs the recovery over what an edit left. The table names
 * come from a FamigliaDocumento, so one set of helpers serves both invoices and DDTs. An edit
 * needs the generated rows: it stages and changes them, takes the journal row, writes the phases
 * in order and hands the open lock to the copy-back. The recovery starts from that journal row and
 * does nothing when it is gone. A refused lock or copy is thrown as ErroreRuntime.
 */
#include "tests/recovery/modificafattura.h"

#include "engines/docupdate/appoggiodocumento.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/gggestrs.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "jobs/recovery/run/riprimovddt.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"

#include <QList>
#include <QPair>

namespace {

// The tables of an edited document and its journal codes.
struct Documento {
    FamigliaDocumento famiglia;
    const char* tipo;  // its journal row's Tipo and Gestione
    // Goes into the lock request in Modifica as its descrizione.
    const char* descrizione;
};

Documento Fattura()
{
    return {FamigliaDocumento::Fatture(), "F", "La fattura "};
}

Documento Ddt()
{
    return {FamigliaDocumento::Ddt(), "D", "Il DDT "};
}

// The live tables copied into staging, each with its number column (a family without e-invoice rows lacks the last).
QList<QPair<QString, QString>> TabelleAppoggio(const FamigliaDocumento& f)
{
    // The lot table keeps the document number in NumReg, the others in NumRif, so the copy in
    // Modifica cannot use one fixed WHERE clause for all of them.
    QList<QPair<QString, QString>> tabelle{{f.Dettagli, QStringLiteral("NumRif")},
                                           {f.Livelli, QStringLiteral("NumRif")},
                                           {f.Matricole, QStringLiteral("NumRif")},
                                           {f.Rintraccia, QStringLiteral("NumReg")}};
    if (!f.DettagliFe.isEmpty()) tabelle.append({f.DettagliFe, QStringLiteral("NumRif")});
    return tabelle;
}

void Esegui(const ContestoAzienda& contesto, const QString& sql)
{
    contesto.db->Execute(contesto.connessione, sql);
}

void Fase(const ContestoAzienda& contesto, const QString& lock, const char* fase)
{
    AvanzaFase(contesto, lock, QString::fromLatin1(fase)).RichiediScritta();
}

void Genera(const ContestoAzienda& contesto, const FamigliaDocumento& f, int righe)
{
    // One transaction holds both documents, so nothing is committed until the last row of 2024/38
    // is written.
    contesto.db->BeginTrans(contesto.connessione);
    for (int numero : {37, 38}) {
        Esegui(contesto, QStringLiteral("INSERT INTO %1 (Anno, NumRif) VALUES (2024, %2)").arg(f.Testata).arg(numero));
        for (int r = 1; r <= (numero == 37 ? righe : 3); ++r) {
            // Fills the first three columns of each row insert below. For row 2 of document 37 it
            // is "2024, 37, 2".
            const QString chiave = QStringLiteral("2024, %1, %2").arg(numero).arg(r);
            // Row 2 of document 37 becomes (2024, 37, 2, 2, 'ART2', 1). RigDet and RigLiv are
            // equal, which ties the level, serial and lot rows with RigLiv 2 to this detail row.
            Esegui(contesto,
                   QStringLiteral("INSERT INTO %1 (Anno, NumRif, RigDet, RigLiv, Articolo, Qta) VALUES (%2, %3, "
                                  "'ART%3', 1)")
                       .arg(f.Dettagli, chiave)
                       .arg(r));
            Esegui(contesto,
                   QStringLiteral("INSERT INTO %1 (Anno, NumRif, RigLiv, Livello1, Livello2) VALUES (%2, 'S', "
                                  "'BLU')")
                       .arg(f.Livelli, chiave));
            Esegui(contesto, QStringLiteral("INSERT INTO %1 (Anno, NumRif, RigLiv, Matricola) VALUES (%2, 'M%3')")
                                 .arg(f.Matricole, chiave)
                                 .arg(r));
            Esegui(contesto,
                   QStringLiteral("INSERT INTO %1 (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, "
                                  "MastroCliFor, ContoCliFor, Lotto, NrProgLotto, Qta) VALUES (%2, 'ART%3', '06', "
                                  "'01', '000001', 'L%3', 1, 1)")
                       .arg(f.Rintraccia, chiave)
                       .arg(r));
            if (!f.DettagliFe.isEmpty())
                Esegui(contesto,
                       QStringLiteral("INSERT INTO %1 (Anno, NumRif, RigLiv) VALUES (%2)").arg(f.DettagliFe, chiave));
        }
    }
    contesto.db->CommitTrans(contesto.connessione);
}

void Copia(const ContestoAzienda& contesto, const FamigliaDocumento& f, QString& lock)
{
    // A false result throws before the unlock and the emptying below, so neither runs after a copy
    // that did not succeed.
    if (!RipriDocDaAppoggio(contesto, f, kAnnoModifica, kFatturaModificata, false, true, lock, false))
        throw ErroreRuntime(1, QStringLiteral("copia non riuscita"));
    SbloccaDocumento(lock, true);
    // Called with the App names, so the deletion hits the staging set and not the live rows just
    // written. It comes last because the copy above reads from these tables.
    CancDocTabelle(contesto, kAnnoModifica, kFatturaModificata, f.DettagliApp, f.LivelliApp, std::nullopt, true,
                   f.MatricoleApp, f.RintracciaApp, f.DettagliFeApp);
}

// The staged rows are committed before the lock is requested, so a refused lock throws with those
// rows still in the staging tables.
void Modifica(const ContestoAzienda& contesto, const Documento& documento)
{
    const FamigliaDocumento& f = documento.famiglia;
    contesto.db->BeginTrans(contesto.connessione);
    // Each staging table is the live name with App appended. SELECT * matches columns by position,
    // so a column added to one table must be added to its partner at the same place.
    for (const auto& [tabella, numero] : TabelleAppoggio(f))
        Esegui(contesto, QStringLiteral("INSERT INTO %1App SELECT * FROM %1 WHERE Anno = %2 AND %3 = %4")
                             .arg(tabella)
                             .arg(kAnnoModifica)
                             .arg(numero)
                             .arg(kFatturaModificata));
    // The edit: the last row deleted, row 1 changed, the others as they were.
    Esegui(contesto, QStringLiteral("DELETE FROM %1 WHERE Anno = %2 AND NumRif = %3 AND RigDet = "
                                    "(SELECT MAX(RigDet) FROM %1 WHERE Anno = %2 AND NumRif = %3)")
                         .arg(f.DettagliApp)
                         .arg(kAnnoModifica)
                         .arg(kFatturaModificata));
    // Row 1 must have survived the deletion above. With 5 generated rows, row 5 goes and row 1
    // rises from quantity 1 to 2; with a single row, MAX(RigDet) is 1 and this update finds
    // nothing.
    Esegui(contesto, QStringLiteral("UPDATE %1 SET Qta = Qta + 1 WHERE Anno = %2 AND NumRif = %3 AND RigDet = 1")
                         .arg(f.DettagliApp)
                         .arg(kAnnoModifica)
                         .arg(kFatturaModificata));
    contesto.db->CommitTrans(contesto.connessione);
    // nomeRs goes in empty and is read back after BloccaDocumento as the name of the lock's
    // recordset, which the phases and the copy then use.
    Blocco blocco{.stato = QStringLiteral("0"),
                  .tipo = QString::fromLatin1(documento.tipo),
                  .anno = kAnnoModifica,
                  .numReg = kFatturaModificata,
                  .nomeRs = QString(),
                  .descrizione = QString::fromLatin1(documento.descrizione),
                  .gestione = QString::fromLatin1(documento.tipo)};
    if (BloccaDocumento(contesto, blocco) != BloccoPreso) throw ErroreRuntime(1, QStringLiteral("lock non preso"));
    QString lock = blocco.nomeRs;
    // Phase "0" is the state the lock was taken with, so the loop starts at "9". "B" and "8" are
    // missing because they belong to the copy-back.
    for (const char* fase : {"9", "U", "7", "A", "P"}) Fase(contesto, lock, fase);
    Copia(contesto, f, lock);
}

void Recupera(const ContestoAzienda& contesto, DialogoRipristino dialogo, const char* tipo)
{
    AvanzamentoNullo avanzamento;
    // The run gets a RecDat of its own, apart from ggGestRs(), where the edit opened its lock. It
    // is declared before stato and so outlives it.
    RecDat gestRs;
    StatoRipristino stato(dialogo, contesto, avanzamento, gestRs);
    const std::optional<VoceGiornale> voce =
        LeggiVoceGiornale(contesto, QString::fromLatin1(tipo), kAnnoModifica, kFatturaModificata);
    if (!voce) return;
    // stato carries the run through these three calls, so their order matters. Only the parent row
    // is given; no movement child is set.
    PreparaCorsa(stato, {.padre = *voce});
    EseguiPasso(stato);
    ChiudiTestata(stato);
}

}  // namespace

void GeneraFatture(const ContestoAzienda& contesto, int righe)
{
    Genera(contesto, FamigliaDocumento::Fatture(), righe);
}

void GeneraDdt(const ContestoAzienda& contesto, int righe)
{
    Genera(contesto, FamigliaDocumento::Ddt(), righe);
}

// A missing journal row is no error here: the recordset is simply empty, and AnnullaMovimento
// tests for that with NoRecords.
QString ApriLock(const ContestoAzienda& contesto, const QString& tipo, long numero)
{
    return ggGestRs().Open(*contesto.db, contesto.connessione, QString(),
                           QStringLiteral("SELECT * FROM LockGest WHERE Tipo = '%1' AND Anno = %2 AND NumReg = %3")
                               .arg(tipo)
                               .arg(kAnnoModifica)
                               .arg(numero));
}

void CopiaModifica(const ContestoAzienda& contesto, QString& lock)
{
    Copia(contesto, FamigliaDocumento::Fatture(), lock);
}

void ModificaFattura(const ContestoAzienda& contesto)
{
    Modifica(contesto, Fattura());
}

void ModificaDdt(const ContestoAzienda& contesto)
{
    Modifica(contesto, Ddt());
}

void PostaMovimento(const ContestoAzienda& contesto, long righe)
{
    contesto.db->BeginTrans(contesto.connessione);
    // Codes run through twenty articles: r = 1 gives ART02, r = 19 gives ART20, r = 20 gives
    // ART01, and r = 21 is ART02 again. Each row holds 2 pieces at 5, hence the total of 10.
    for (long r = 1; r <= righe; ++r)
        Esegui(contesto,
               QStringLiteral("INSERT INTO MovMagDettApp (Anno, NumReg, RigReg, RigLiv, Articolo, UM, FatCon, Qta, "
                              "QtaAggMag, ValUnitario, ValTotale, ValEuro, ValLire, FlagStato) VALUES (%1, 1, %2, %2, "
                              "'ART%3', 'PZ', 1, 2, 2, 5, 10, 10, 19363, '0')")
                   .arg(kAnnoModifica)
                   .arg(r)
                   .arg(1 + r % 20, 2, 10, QLatin1Char('0')));
    // Committed ahead of the posting, so a posting stopped halfway does not take the staged rows
    // away with it.
    contesto.db->CommitTrans(contesto.connessione);
    // Opens the journal row without creating it; whoever calls must have locked movement "M"
    // 2024/1 first.
    QString lock = ApriLock(contesto, QStringLiteral("M"), 1);
    AvanzamentoNullo avanzamento;
    if (AggMovMagDaApp(contesto, avanzamento, kAnnoModifica, 1, true, false, lock, false) != 0)
        throw ErroreRuntime(1, QStringLiteral("movimento non postato"));
}

void AnnullaMovimento(const ContestoAzienda& contesto)
{
    QString lock = ApriLock(contesto, QStringLiteral("M"), 1);
    // Without a lock there is nothing to undo; the empty recordset is closed so that its name does
    // not stay open in ggGestRs().
    if (ggGestRs().NoRecords(lock)) {
        ggGestRs().Close(lock);
        return;
    }
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Ddt, contesto, avanzamento, gestRs);
    int numErrori = 0;
    QString errori;
    RipriMovDdt(stato, kAnnoModifica, 1, lock, numErrori, errori, true);
    // The undo reports through a count and a text, not by throwing, so the count has to be checked
    // here or a failed undo would pass unnoticed.
    if (numErrori != 0) throw ErroreRuntime(1, errori);
}

void RecuperaFattura(const ContestoAzienda& contesto)
{
    Recupera(contesto, DialogoRipristino::Fatture, "F");
}

void RecuperaDdt(const ContestoAzienda& contesto)
{
    Recupera(contesto, DialogoRipristino::Ddt, "D");
}

// Tells the two entries at "7" apart: answers {1} give "7", answers {2} give "7 Cancella". An
// empty list, as at "U", gives the bare phase.
std::string FermoModifica::Nome() const
{
    return std::string(fase) + (risposte == std::vector<int>{2} ? " Cancella" : "");
}

// Stops at "0", "9" and "U" end as before the edit; from "7" on, answer 1 ends with the edit done.
// At "7" answer 2 still abandons it. "U" has no answers because no question is expected there. The
// list is built once, so the returned reference stays valid.
const std::vector<FermoModifica>& FermiModifica()
{
    static const std::vector<FermoModifica> fermi = {
        {"0", {1}, FermoModifica::Prima},      {"9", {1}, FermoModifica::Prima},
        {"U", {}, FermoModifica::Prima},       {"7", {1}, FermoModifica::Modificata},
        {"A", {1}, FermoModifica::Modificata}, {"P", {1}, FermoModifica::Modificata},
        {"B", {1}, FermoModifica::Modificata}, {"8", {1}, FermoModifica::Modificata},
        {"7", {2}, FermoModifica::Prima},
    };
    return fermi;
}
