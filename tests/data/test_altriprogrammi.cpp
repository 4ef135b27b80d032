// How a refusal to take a company file names the programs that have it open.
#include "platform/data/altriprogrammi.h"
#include "platform/data/chihailfile.h"
#include "platform/data/errorebloccato.h"
#include "platform/data/erroridb.h"
#include "platform/data/processopresente.h"

#include <gtest/gtest.h>

namespace {

AltraPresenza Programma(const QString& utente, const QString& postazione, const QString& computer,
                        const QString& macchina = QString())
{
    AltraPresenza altra;
    altra.viva = true;
    altra.contenuto.processo.utente = utente;
    altra.contenuto.processo.postazione = postazione;
    altra.contenuto.processo.host = computer;
    altra.contenuto.processo.macchina = macchina;
    return altra;
}

// Each program by its user, its workstation and its computer (this one said
// so, one named already as the workstation not twice, an entry that tells
// nothing said so); several together, each once; none: the words given.
// "questo computer" is this very system: a program with this host name in
// another container (another system identity, or none written) is named by
// its host.
TEST(AltriProgrammi, NominaChiHaIlFileEIlSuoComputer)
{
    const QString qui = QuestoProcesso().host;
    const QString sistema = QuestoProcesso().macchina;
    const AltraPresenza rossi = Programma(QStringLiteral("Niccolò D'Amico"), QStringLiteral("UFFICIO-2"), "pc-2");
    const struct {
        QList<AltraPresenza> ostacoli;
        QString atteso;
        QString verbo;
    } casi[] = {
        {{rossi}, "un altro programma (utente Niccolò D'Amico, postazione UFFICIO-2, computer pc-2)", "chiuderlo"},
        {{Programma("ROSSI", "", "pc-2")}, "un altro programma (utente ROSSI, postazione pc-2)", "chiuderlo"},
        {{Programma("ROSSI", "CASSA", qui, sistema)},
         "un altro programma (utente ROSSI, postazione CASSA, questo computer)",
         "chiuderlo"},
        {{Programma("ROSSI", "CASSA", qui, QStringLiteral("altro-avvio/pid:[4026531836]"))},
         "un altro programma (utente ROSSI, postazione CASSA, computer " + qui + ")",
         "chiuderlo"},
        {{Programma("ROSSI", "CASSA", qui)},
         "un altro programma (utente ROSSI, postazione CASSA, computer " + qui + ")",
         "chiuderlo"},
        {{Programma("", "", "")}, "un altro programma (utente e postazione non noti)", "chiuderlo"},
        {{rossi, Programma("VERDI", "UFFICIO-3", "pc-3"), rossi},
         "altri programmi (utente Niccolò D'Amico, postazione UFFICIO-2, computer pc-2; utente VERDI, postazione "
         "UFFICIO-3, computer pc-3)",
         "chiuderli"},
        {{}, "un altro programma (un lavoro o il menu)", "chiuderlo"},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(AltriProgrammi(caso.ostacoli, QStringLiteral(" (un lavoro o il menu)")), caso.atteso);
        EXPECT_EQ(Chiuderlo(caso.ostacoli), caso.verbo) << caso.atteso.toStdString();
    }
}

AltraPresenza Voce(const QString& nome, const QString& utente, const QString& postazione, const QString& computer)
{
    AltraPresenza altra = Programma(utente, postazione, computer);
    altra.nome = nome;
    return altra;
}

// The busy error names every other program that has the file open: from its
// entry, or, where no entry names it (gone, or one that names nobody), from
// its session; each once, this program's own session never; nobody to name
// leaves the error as it was, and an error already worded otherwise is not
// the one to name.
TEST(AltriProgrammi, IlBloccoNominaChiHaIlFileDallaVoceODallaSessione)
{
    const ErroreRuntime bloccato = ErroreSqlite(5, QStringLiteral("database is locked"), QStringLiteral("prova"));
    ASSERT_TRUE(BloccoSenzaNomi(bloccato));
    EXPECT_FALSE(BloccoSenzaNomi(ErroreRuntime(ErroriDb::DatiBloccati, QStringLiteral("Lettura annullata: …"))));
    const AltraPresenza rossi = Voce("a.presenza", "ROSSI", "UFFICIO-2", "pc-2");
    const AltraSessione verdi{.utente = "Niccolò D'Amico", .postazione = "CASSA", .host = "pc-3", .voce = "b.presenza"};
    const AltraSessione propria{.utente = "BIANCHI", .postazione = "SERVER", .host = "srv", .voce = "io.presenza"};
    const QString base = QStringLiteral("Database bloccato da un altro programma");
    const struct {
        const char* nome;
        QList<AltraPresenza> voci;
        QList<AltraSessione> sessioni;
        QString atteso;
    } casi[] = {
        {"dalla voce", {rossi}, {propria}, base + " (utente ROSSI, postazione UFFICIO-2, computer pc-2)"},
        {"voce letta due volte e la sua sessione",
         {Voce("a.presenza", "", "", ""), rossi},
         {{.utente = "ROSSI", .postazione = "UFFICIO-2", .host = "pc-2", .voce = "a.presenza"}},
         base + " (utente ROSSI, postazione UFFICIO-2, computer pc-2)"},
        {"dalla sessione, la voce tolta",
         {},
         {verdi, verdi, propria},
         base + " (utente Niccolò D'Amico, postazione CASSA, computer pc-3)"},
        {"voce senza nomi, la sua sessione li dice",
         {Voce("b.presenza", "", "", "")},
         {verdi},
         base + " (utente Niccolò D'Amico, postazione CASSA, computer pc-3)"},
        {"due programmi",
         {rossi},
         {verdi},
         base
             + ": l'azienda è aperta in altri programmi (utente Niccolò D'Amico, postazione CASSA, computer pc-3; "
               "utente ROSSI, postazione UFFICIO-2, computer pc-2)"},
        {"nessuno", {}, {propria}, base},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const ErroreRuntime nominato =
            ErroreBloccato(bloccato, ChiHaIlFile(caso.voci, caso.sessioni, QStringLiteral("io.presenza")));
        EXPECT_EQ(nominato.numero(), ErroriDb::DatiBloccati);
        EXPECT_EQ(nominato.descrizione().toStdString(), caso.atteso.toStdString());
        EXPECT_EQ(nominato.fonte(), bloccato.fonte());
        EXPECT_EQ(BloccoSenzaNomi(nominato), caso.voci.isEmpty() && caso.atteso == base);
    }
}

}  // namespace
