// How a refusal to take a company file names the programs that have it open.
#include "platform/data/altriprogrammi.h"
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

}  // namespace
