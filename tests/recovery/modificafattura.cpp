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

namespace {

const char* const kAppoggio[][2] = {{"FatDett", "NumRif"},
                                    {"FatLiv", "NumRif"},
                                    {"FatMatr", "NumRif"},
                                    {"FattRintraccia", "NumReg"},
                                    {"FatDetFe", "NumRif"}};

void Esegui(const ContestoAzienda& contesto, const QString& sql)
{
    contesto.db->Execute(contesto.connessione, sql);
}

void Fase(const ContestoAzienda& contesto, const QString& lock, const char* fase)
{
    AvanzaFase(contesto, lock, QString::fromLatin1(fase)).RichiediScritta();
}

}  // namespace

void GeneraFatture(const ContestoAzienda& contesto, int righe)
{
    contesto.db->BeginTrans(contesto.connessione);
    for (int numero : {37, 38}) {
        Esegui(contesto, QStringLiteral("INSERT INTO FatTest (Anno, NumRif) VALUES (2024, %1)").arg(numero));
        for (int r = 1; r <= (numero == 37 ? righe : 3); ++r) {
            const QString chiave = QStringLiteral("2024, %1, %2").arg(numero).arg(r);
            Esegui(contesto,
                   QStringLiteral("INSERT INTO FatDett (Anno, NumRif, RigDet, RigLiv, Articolo, Qta) VALUES (%1, %2, "
                                  "'ART%2', 1)")
                       .arg(chiave)
                       .arg(r));
            Esegui(contesto,
                   QStringLiteral("INSERT INTO FatLiv (Anno, NumRif, RigLiv, Livello1, Livello2) VALUES (%1, 'S', "
                                  "'BLU')")
                       .arg(chiave));
            Esegui(contesto, QStringLiteral("INSERT INTO FatMatr (Anno, NumRif, RigLiv, Matricola) VALUES (%1, 'M%2')")
                                 .arg(chiave)
                                 .arg(r));
            Esegui(contesto,
                   QStringLiteral("INSERT INTO FattRintraccia (Anno, NumReg, RigLiv, Articolo, GruppoCliFor, "
                                  "MastroCliFor, ContoCliFor, Lotto, NrProgLotto, Qta) VALUES (%1, 'ART%2', '06', "
                                  "'01', '000001', 'L%2', 1, 1)")
                       .arg(chiave)
                       .arg(r));
            Esegui(contesto, QStringLiteral("INSERT INTO FatDetFe (Anno, NumRif, RigLiv) VALUES (%1)").arg(chiave));
        }
    }
    contesto.db->CommitTrans(contesto.connessione);
}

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
    if (!RipriDocDaAppoggio(contesto, FamigliaDocumento::Fatture(), kAnnoModifica, kFatturaModificata, false, true,
                            lock, false))
        throw ErroreRuntime(1, QStringLiteral("copia non riuscita"));
    SbloccaDocumento(lock, true);
    CancDocTabelle(contesto, kAnnoModifica, kFatturaModificata, QStringLiteral("FatDettApp"),
                   QStringLiteral("FatLivApp"), std::nullopt, true, QStringLiteral("FatMatrApp"),
                   QStringLiteral("FattRintracciaApp"), QStringLiteral("FatDetFeApp"));
}

void ModificaFattura(const ContestoAzienda& contesto)
{
    contesto.db->BeginTrans(contesto.connessione);
    for (const auto& [tabella, numero] : kAppoggio)
        Esegui(contesto, QStringLiteral("INSERT INTO %1App SELECT * FROM %1 WHERE Anno = %2 AND %3 = %4")
                             .arg(QLatin1String(tabella))
                             .arg(kAnnoModifica)
                             .arg(QLatin1String(numero))
                             .arg(kFatturaModificata));
    // The edit: the last row deleted, row 1 changed, the others as they were.
    Esegui(contesto, QStringLiteral("DELETE FROM FatDettApp WHERE Anno = %1 AND NumRif = %2 AND RigDet = "
                                    "(SELECT MAX(RigDet) FROM FatDettApp WHERE Anno = %1 AND NumRif = %2)")
                         .arg(kAnnoModifica)
                         .arg(kFatturaModificata));
    Esegui(contesto,
           QStringLiteral("UPDATE FatDettApp SET Qta = Qta + 1 WHERE Anno = %1 AND NumRif = %2 AND RigDet = 1")
               .arg(kAnnoModifica)
               .arg(kFatturaModificata));
    contesto.db->CommitTrans(contesto.connessione);
    Blocco blocco{.stato = QStringLiteral("0"),
                  .tipo = QStringLiteral("F"),
                  .anno = kAnnoModifica,
                  .numReg = kFatturaModificata,
                  .nomeRs = QString(),
                  .descrizione = QStringLiteral("La fattura "),
                  .gestione = QStringLiteral("F")};
    if (BloccaDocumento(contesto, blocco) != BloccoPreso) throw ErroreRuntime(1, QStringLiteral("lock non preso"));
    QString lock = blocco.nomeRs;
    for (const char* fase : {"9", "U", "7", "A", "P"}) Fase(contesto, lock, fase);
    CopiaModifica(contesto, lock);
}

void PostaMovimento(const ContestoAzienda& contesto, long righe)
{
    contesto.db->BeginTrans(contesto.connessione);
    for (long r = 1; r <= righe; ++r)
        Esegui(contesto,
               QStringLiteral("INSERT INTO MovMagDettApp (Anno, NumReg, RigReg, RigLiv, Articolo, UM, FatCon, Qta, "
                              "QtaAggMag, ValUnitario, ValTotale, ValEuro, ValLire, FlagStato) VALUES (%1, 1, %2, %2, "
                              "'ART%3', 'PZ', 1, 2, 2, 5, 10, 10, 19363, '0')")
                   .arg(kAnnoModifica)
                   .arg(r)
                   .arg(1 + r % 20, 2, 10, QLatin1Char('0')));
    contesto.db->CommitTrans(contesto.connessione);
    QString lock = ApriLock(contesto, QStringLiteral("M"), 1);
    AvanzamentoNullo avanzamento;
    if (AggMovMagDaApp(contesto, avanzamento, kAnnoModifica, 1, true, false, lock, false) != 0)
        throw ErroreRuntime(1, QStringLiteral("movimento non postato"));
}

void AnnullaMovimento(const ContestoAzienda& contesto)
{
    QString lock = ApriLock(contesto, QStringLiteral("M"), 1);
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
    if (numErrori != 0) throw ErroreRuntime(1, errori);
}

void RecuperaFattura(const ContestoAzienda& contesto)
{
    AvanzamentoNullo avanzamento;
    RecDat gestRs;
    StatoRipristino stato(DialogoRipristino::Fatture, contesto, avanzamento, gestRs);
    const std::optional<VoceGiornale> voce =
        LeggiVoceGiornale(contesto, QStringLiteral("F"), kAnnoModifica, kFatturaModificata);
    if (!voce) return;
    PreparaCorsa(stato, {.padre = *voce});
    EseguiPasso(stato);
    ChiudiTestata(stato);
}

std::string FermoModifica::Nome() const
{
    return std::string(fase) + (risposte == std::vector<int>{2} ? " Cancella" : "");
}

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
