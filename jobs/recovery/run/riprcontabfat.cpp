// The steps of an interrupted invoice posting (journal Gestione "4").

#include "jobs/recovery/run/fatturaincontabilita.h"
#include "jobs/recovery/run/motoricontab.h"
#include "jobs/recovery/run/passicontab.h"
#include "jobs/recovery/run/puntoripresacontab.h"
#include "jobs/recovery/run/rilasciocontab.h"

namespace {

const QString DomandaContab = QStringLiteral("Continuo con la contabilizzazione della fattura?");

}  // namespace

void PassiContab::RiprDocLockConta(bool pbChiedi)
{
    if (!LeggiRecLockFAT(QStringLiteral("4"))) return Interrompi();
    if (pbChiedi && Chiedi(QStringLiteral("Annullo il ripristino dalla stampa della fattura"),
                           QStringLiteral("&Esegui"), QStringLiteral("&Annulla"))
                        == 2)
        return Interrompi();
    Sblocca();
    AvvisoFattura();
}

void PassiContab::RiprContabFat(const QString& psStato, bool pbChiedi)
{
    if (!LeggiRecLockFAT(QStringLiteral("4"))) return Interrompi();
    const QString punto = PuntoRipresaContab(psStato);
    const int anno = AnnoLock();
    const long numRif = NumRegLock();
    if (pbChiedi) {
        // The release takes back only a transit entry: an invoice already in
        // the ledger, or already posted, is never offered it.
        if (punto == u"1" && !FatturaInContabilita(m_contesto, anno, numRif)) {
            const int risposta = Chiedi(DomandaContab, QStringLiteral("&Esegui"),
                                        QStringLiteral("Ripristina fattura a non contabilizzato"),
                                        QStringLiteral("&Annulla"));
            if (risposta == 3) return Interrompi();
            if (risposta == 2) {
                CancellaTransitoFattura(m_contesto, anno, numRif);
                Sblocca();
                return;
            }
        } else if (Chiedi(DomandaContab, QStringLiteral("&Esegui"), QStringLiteral("&Annulla")) == 2) {
            return Interrompi();
        }
    }
    ChiudiLettura();
    RiprendiContabilizzazione(m_contesto, m_avanzamento, anno, numRif, punto);
    AvvisoFattura();
}
