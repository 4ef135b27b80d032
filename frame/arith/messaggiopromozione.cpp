/*
 * Shows price notices in a message box. MessaggioPromozione reads the current row and passes its
 * description to AnnunciaPromozione, which composes the text for AvvisoPrezzi, where the look of
 * the box is set for the three of them.
 */
#include "frame/arith/messaggiopromozione.h"

#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"

void MessaggioPromozione(RecDat& recDat, const QString& nome)
{
    // The description is read only after this test passes.
    if (recDat.Value(nome, QStringLiteral("MessProm")).toString().compare(u"S", Qt::CaseInsensitive) != 0) return;
    AnnunciaPromozione(recDat.Value(nome, QStringLiteral("Descrizione")).toString());
}

void AnnunciaPromozione(const QString& descrizione)
{
    AvvisoPrezzi(QStringLiteral("Articolo con prezzo in promozione: ") + QStringLiteral("\r\n") + descrizione);
}

void AvvisoPrezzi(const QString& testo)
{
    msgCom({.psLabel = testo,
            .psCom1 = QStringLiteral("&Ok"),
            .piLargForm = 80,
            .pbSuona = false,
            .piLatiForm = 600,
            .piComDefault = 1,
            .pbSempreTxt = false});
}
