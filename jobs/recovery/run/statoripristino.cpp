/*
 * Holds the working state of one recovery run and gives its steps their questions, notices and
 * progress window. The dialog kind is fixed at construction and picks the document tables;
 * Contabilita gets the invoice family too, since only Ddt is singled out.
 */
#include "jobs/recovery/run/statoripristino.h"

#include "frame/messages/msgcom.h"
#include "platform/progress/avanzamento.h"

StatoRipristino::StatoRipristino(DialogoRipristino scelto, const ContestoAzienda& azienda, Avanzamento& finestra,
                                 RecDat& gestRs)
    : dialogo(scelto),
      contesto(azienda),
      avanzamento(finestra),
      mgGestRs(gestRs),
      famiglia(scelto == DialogoRipristino::Ddt ? FamigliaDocumento::Ddt() : FamigliaDocumento::Fatture())
{
}

bool StatoRipristino::Fattura() const
{
    return dialogo == DialogoRipristino::Fatture;
}

int StatoRipristino::AnnoFiglio() const
{
    return riga.figlio ? riga.figlio->anno : 0;
}

long StatoRipristino::NumeroFiglio() const
{
    return riga.figlio ? riga.figlio->numReg : 0;
}

int StatoRipristino::Domanda(const QString& testo, const QStringList& pulsanti) const
{
    // An empty list gives an empty first caption instead of failing. The second and third buttons
    // are set only when given, and captions after the third are ignored.
    RichiestaMsgCom richiesta{.psLabel = testo, .psCom1 = pulsanti.value(0), .pvFontSize = 12};
    if (pulsanti.size() > 1) richiesta.pvCom2 = pulsanti[1];
    if (pulsanti.size() > 2) richiesta.pvCom3 = pulsanti[2];
    return msgCom(richiesta);
}

bool StatoRipristino::Conferma(const QString& testo) const
{
    // Any answer other than button 1 counts as a refusal.
    return Domanda(testo, {QStringLiteral("&Esegui"), QStringLiteral("&Annulla")}) == 1;
}

void StatoRipristino::Avviso(const QString& testo) const
{
    msgCom({.psLabel = testo});
}

void StatoRipristino::ApriAvanzamento(const QString& titolo) const
{
    avanzamento.Inizia(0, titolo);
}
