/*
 * Builds a dialog that shows the data of a movement beside an error message, placed from
 * coordinates in twips. The constructor makes a caption and an empty value label for each row of
 * kRighe; the caller then fills the values through Lab and the message through LabMsgErr. Both
 * find their label by object name, so the names given in the constructor and those searched for
 * must stay equal.
 */
#include "frame/forms/frmerraggmov.h"

#include "frame/forms/controlli.h"
#include "frame/forms/risvid.h"
#include "frame/forms/twip.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The two indexes belong to different arrays: Label1(30) is the caption "Del:", while Lab(30) is
// the value beside "Causale:". `x`, `y` and `l` are the left, top and width of the value.
struct Riga {
    int didascalia;
    const char* testo;
    int alto;
    int valore;
    int x, y, l;
};

// Caption (Label1 index, text, top) and value slot (Lab index and position) of each datum, in twips.
constexpr Riga kRighe[] = {
    {1, "Movimento Numero:", 240, 10, 1980, 180, 855},
    {30, "Del:", 240, 20, 5820, 180, 1095},
    {80, "Causale:", 600, 30, 1980, 540, 555},
    {90, "Unità da: ", 960, 40, 1980, 900, 1155},
    {100, "Unità a: ", 960, 50, 5820, 900, 1155},
    {110, "Listino:", 1380, 60, 1980, 1320, 675},
    {120, "Moneta:", 1380, 70, 5820, 1380, 675},
    {130, "Cambio:", 1380, 80, 7680, 1320, 1095},
    {19, "Articolo", 1860, 90, 1980, 1800, 2355},
    {2, "Quantità", 2280, 100, 1980, 2220, 2355},
    {3, "Prezzo", 2340, 110, 5760, 2280, 2355},
    {9, "Importo", 2700, 120, 5760, 2640, 2355},
    {7, "Qta agg magaz.", 3240, 130, 1980, 3180, 2355},
    {310, "Prezzo In Lire", 3300, 140, 5760, 3240, 2355},
    {320, "Prezzo in Euro", 3660, 150, 5760, 3600, 2355},
};

// Works on a copy of the font, so family and weight stay. The sizes include 13.5, which the
// integer setPointSize could not take.
void Punti(QWidget* w, double punti)
{
    QFont f = w->font();
    f.setPointSizeF(punti);
    w->setFont(f);
}

void Blu(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
}

}  // namespace

FrmErrAggMov::FrmErrAggMov(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErrAggMov"));
    setWindowTitle(QStringLiteral("Errore"));
    resize(PixelDaTwip(9225), PixelDaTwip(6495));
    for (const Riga& r : kRighe) {
        // The captions hold accented letters, as in "Quantità", so they are read as UTF-8.
        auto* didascalia = new QLabel(QString::fromUtf8(r.testo), this);
        didascalia->setObjectName(NomeElemento(QStringLiteral("Label1"), r.didascalia));
        // Values of the left column have captions from 120; further right the caption starts 1500
        // before its value. With x 1980 the width is 1800, with x 5820 it starts at 4320 and is
        // 1440 wide, each ending 60 short of the value.
        const int sinistra = r.x < 5000 ? 120 : r.x - 1500;
        didascalia->setGeometry(RettangoloTwip(sinistra, r.alto, r.x - sinistra - 60, 285));
        didascalia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* valore = new QLabel(this);
        valore->setObjectName(NomeElemento(QStringLiteral("Lab"), r.valore));
        valore->setGeometry(RettangoloTwip(r.x, r.y, r.l, 285));
        Blu(valore);
    }
    auto* errore = new QLabel(QStringLiteral("Errore durante il disaggiornamento"), this);
    errore->setObjectName(QStringLiteral("labErrore"));
    errore->setGeometry(RettangoloTwip(1980, 4260, 5955, 375));
    Punti(errore, 13.5);
    auto* messaggio = new QLabel(this);
    messaggio->setObjectName(QStringLiteral("LabMsgErr"));
    messaggio->setGeometry(RettangoloTwip(120, 4740, 8955, 945));
    // The label has a fixed size, so a long message must wrap to use its height.
    messaggio->setWordWrap(true);
    Punti(messaggio, 12);
    Blu(messaggio);
    auto* prosegui = new QPushButton(QStringLiteral("Prosegui"), this);
    prosegui->setObjectName(QStringLiteral("comPresegui"));
    prosegui->setGeometry(RettangoloTwip(3840, 5880, 1455, 495));
    Punti(prosegui, 13.5);
    connect(prosegui, &QPushButton::clicked, this, &QDialog::accept);

    double fattore = -2;
    // Runs last, when all the controls exist and have their geometry.
    AdattaFormRisVid(this, false, fattore);
}

QLabel* FrmErrAggMov::Lab(int indice) const
{
    // The indexes run from 10 to 150 in steps of 10; another one, such as 15, gives null. The
    // label belongs to the dialog and goes with it.
    return Elemento<QLabel>(this, QStringLiteral("Lab"), indice);
}

QLabel* FrmErrAggMov::LabMsgErr() const
{
    return findChild<QLabel*>(QStringLiteral("LabMsgErr"));
}
