/*
 * Builds the connection splash and keeps track of the one instance that is loaded. MostraVersione
 * creates it on request, or refills the one already there, from the menu parameters.
 * SplashConnessione only looks it up, so both answer nullptr once the dialog has been closed and
 * deleted.
 */
#include "frame/startup/frmconn.h"

#include "frame/core/globali.h"
#include "frame/forms/forms.h"
#include "platform/menu/menuclient.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace {

// The QPointer turns null by itself when the dialog is deleted. A plain pointer would dangle after
// the close, because the form has WA_DeleteOnClose.
QPointer<FrmConn>& Splash()
{
    static QPointer<FrmConn> splash;
    return splash;
}

// Created without a parent: the layout of the FrmConn constructor hands the label to the dialog,
// which then owns it.
QLabel* Etichetta(const char* nome, const QString& testo)
{
    auto* l = new QLabel(testo);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

}  // namespace

FrmConn::FrmConn()
    : labTitolo(Etichetta("labTitolo", QStringLiteral("Gruvola"))),
      labVersione(Etichetta("labVersione", QStringLiteral("Versione 9.99"))),
      LabDataVer(Etichetta("LabDataVer", QString())),
      imgLogo(Etichetta("imgLogo", QString())),
      imgAccess(Etichetta("imgAccess", QString())),
      txtNomeDb(new QLineEdit)
{
    setObjectName(QStringLiteral("frmConn"));
    setWindowTitle(QStringLiteral("Connessione al database"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont grande = labTitolo->font();
    grande.setPointSizeF(grande.pointSizeF() * 2);
    grande.setBold(true);
    labTitolo->setFont(grande);
    imgLogo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    imgAccess->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    txtNomeDb->setObjectName(QStringLiteral("txtNomeDb"));
    txtNomeDb->setReadOnly(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(imgLogo, 0, 0, 3, 1);
    layout->addWidget(labTitolo, 0, 1);
    layout->addWidget(labVersione, 1, 1);
    layout->addWidget(LabDataVer, 2, 1);
    layout->addWidget(imgAccess, 0, 2, 3, 1);
    layout->addWidget(txtNomeDb, 3, 0, 1, 3);
    resize(420, 160);
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        // On a screen of 1920 by 1080 the 420 by 160 window goes to 750, 460.
        const QRect area = schermo->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

FrmConn* MostraVersione(bool carica, bool immagineAccess)
{
    // Without `carica` a missing splash is not created, and the menu client is not touched either.
    // With it, a splash still open is reused, so two never exist together.
    if (carica && !Splash()) {
        Splash() = new FrmConn;
        RegistraForm(Splash());
    }
    FrmConn* f = Splash();
    if (!f) return nullptr;
    // These calls make only the parts visible inside the dialog; showing the dialog itself is left
    // to the caller.
    f->labTitolo->show();
    f->labVersione->setText(QStringLiteral("Versione ")
                            + ggMenuClient->LeggiPar(QStringLiteral("Versione"), QString()).toString());
    f->labVersione->show();
    f->LabDataVer->setText(QStringLiteral("del ")
                           + ggMenuClient->LeggiPar(QStringLiteral("DataVersione"), QString()).toString());
    f->LabDataVer->show();
    f->imgLogo->show();
    f->imgAccess->setVisible(immagineAccess);
    return f;
}

FrmConn* SplashConnessione()
{
    return Splash();
}
