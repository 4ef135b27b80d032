/*
 * Builds the wait dialog from code, with positions in twips converted to pixels. The constructor
 * names the two changing widgets through NomeElemento with index 10, and Txt and Lab look them up
 * by the same prefix and index, so both sides must change together.
 */
#include "app/finestremagazzino/frmcreadiba.h"

#include "frame/forms/controlli.h"
#include "frame/forms/risvid.h"
#include "frame/forms/twip.h"

#include <QLabel>
#include <QLineEdit>

FrmCreaDiba::FrmCreaDiba(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCreaDiba"));
    setWindowTitle(QStringLiteral("Creazione Movimenti di Produzione"));
    resize(PixelDaTwip(6600), PixelDaTwip(1800));
    auto* titolo = new QLabel(QStringLiteral("Creazione Movimenti di Produzione"), this);
    titolo->setObjectName(QStringLiteral("Label1"));
    // The title ends at 240 + 6120 = 6360 twips, which leaves 240 on the right of the 6600 wide
    // form, as on the left.
    titolo->setGeometry(RettangoloTwip(240, 180, 6120, 375));
    titolo->setAlignment(Qt::AlignCenter);
    QFont grande = titolo->font();
    grande.setPointSizeF(12);
    grande.setBold(true);
    titolo->setFont(grande);
    auto* didascalia = new QLabel(QStringLiteral("Articolo:"), this);
    didascalia->setObjectName(QStringLiteral("Label2"));
    didascalia->setGeometry(RettangoloTwip(240, 780, 900, 315));
    auto* codice = new QLineEdit(this);
    codice->setObjectName(NomeElemento(QStringLiteral("txt"), 10));
    codice->setGeometry(RettangoloTwip(1200, 750, 1800, 345));
    codice->setReadOnly(true);
    auto* descrizione = new QLabel(this);
    descrizione->setObjectName(NomeElemento(QStringLiteral("lab"), 10));
    // Ends at 3120 + 3240 = 6360 twips, in line with the right edge of the title.
    descrizione->setGeometry(RettangoloTwip(3120, 780, 3240, 315));
    double fattore = -2;
    // Called last, when all the child widgets exist and have their geometry.
    AdattaFormRisVid(this, false, fattore);
}

QLineEdit* FrmCreaDiba::Txt() const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), 10);
}

QLabel* FrmCreaDiba::Lab() const
{
    return Elemento<QLabel>(this, QStringLiteral("lab"), 10);
}
