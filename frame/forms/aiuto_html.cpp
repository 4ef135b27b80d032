/*
 * Shows the HTML help page in a single reused window and picks the place to scroll to. MostraHelp
 * is the entry for the key: it finds the page with NomeFileHelp, chooses contents, index or topic
 * from the modifiers, and for a topic may ask ContestoForm for the number. The three Aiuto
 * functions all reach MostraAncora, which has Finestra create or raise the window before
 * scrolling. The window is shared through s_finestra.
 */
#include "frame/forms/aiuto_html.h"

#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int kTastoF1 = 112;
constexpr int kShiftCtrl = 2;
constexpr int kShiftAlt = 4;

// The window deletes itself when closed; QPointer then turns null, and the next request builds a
// new one.
QPointer<QWidget> s_finestra;

long ContestoDi(const QWidget* w)
{
    // A widget without the property gives an invalid QVariant, which converts to 0, meaning no
    // context.
    return w ? w->property("HelpContextID").toLongLong() : 0;
}

// The help window: one per process, a browser over the help page. It marks
// itself as a help window (oiNoHelp), so that a lookup hides it.
QTextBrowser* Finestra(const QString& file)
{
    if (!s_finestra) {
        auto* finestra = new QWidget(nullptr, Qt::Window);
        finestra->setObjectName(QStringLiteral("frmAiutoHtml"));
        finestra->setAttribute(Qt::WA_DeleteOnClose);
        finestra->setProperty("oiNoHelp", 1);
        finestra->resize(700, 550);
        auto* layout = new QVBoxLayout(finestra);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* browser = new QTextBrowser(finestra);
        browser->setObjectName(QStringLiteral("browAiuto"));
        browser->setOpenExternalLinks(true);
        layout->addWidget(browser);
        s_finestra = finestra;
        RegistraForm(finestra);
    }
    auto* browser = s_finestra->findChild<QTextBrowser*>(QStringLiteral("browAiuto"));
    const QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    // Loaded again only when the browser is elsewhere, for example after the user followed a link.
    if (browser->source() != url) browser->setSource(url);
    s_finestra->setWindowTitle(browser->documentTitle().isEmpty() ? QStringLiteral("Guida") : browser->documentTitle());
    s_finestra->setProperty("oiNoHelp", 1);
    s_finestra->show();
    s_finestra->raise();
    return browser;
}

void MostraAncora(const QString& file, const QString& ancora)
{
    QTextBrowser* browser = Finestra(file);
    if (ancora.isEmpty()) {
        browser->scrollToAnchor(QString());
        // An empty anchor scrolls nowhere; moving the cursor to the start is what brings the top
        // into view.
        browser->moveCursor(QTextCursor::Start);
    } else {
        browser->scrollToAnchor(ancora);
    }
}

}  // namespace

QString NomeFileHelp()
{
    const QString nome = gsFileHelp.trimmed();
    if (nome.isEmpty()) return QString();
    const QFileInfo info(nome);
    // Only the last extension is dropped: "guida/aiuto.v2.chm" leads to "guida/aiuto.v2.html",
    // then to "guida/aiuto.v2.htm".
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (const char* estensione : {".html", ".htm"}) {
        const QString candidato = base + QLatin1String(estensione);
        if (QFileInfo(candidato).isFile()) return candidato;
    }
    return QString();
}

void AiutoIndice(QWidget*, const QString& file)
{
    MostraAncora(file, QString());
}

void AiutoArgomento(QWidget*, const QString& file)
{
    MostraAncora(file, QStringLiteral("indice"));
}

void AiutoContesto(QWidget* proprietario, const QString& file, long contesto)
{
    // Goes to the top first, because scrolling to an anchor the page lacks does nothing: an
    // unknown context then shows the contents, not the topic viewed before.
    AiutoIndice(proprietario, file);
    MostraAncora(file, QString::number(contesto));
}

long ContestoControllo(const QWidget* controllo)
{
    // Starts from the parent, as the control's own context is not considered here, and stops after
    // the window itself, so an owner window's context is not picked up.
    for (const QWidget* c = controllo ? controllo->parentWidget() : nullptr; c; c = c->parentWidget()) {
        const long contesto = ContestoDi(c);
        if (contesto > 0) return contesto;
        if (c->isWindow()) break;
    }
    return 0;
}

long ContestoForm(const QWidget* form)
{
    const QWidget* attivo = form->focusWidget();
    // With no focused child there is no chain of containers to climb, so the form answers
    // directly.
    if (!attivo || attivo == form) return ContestoDi(form);
    const long proprio = ContestoDi(attivo);
    if (proprio >= 1) return proprio;
    const long contenitore = ContestoControllo(attivo);
    return contenitore != 0 ? contenitore : ContestoDi(form);
}

bool MostraHelp(int& codiceTasto, int shift, QWidget* form, long contesto)
{
    if (codiceTasto != kTastoF1) return false;
    const QString file = NomeFileHelp();
    // The key code is left as it is, so the caller can pass F1 on.
    if (file.isEmpty()) return false;
    // The modifiers are compared whole, so Ctrl with Shift (3) falls through to the context help.
    if (shift == kShiftCtrl) {
        AiutoIndice(form, file);
    } else if (shift == kShiftAlt) {
        AiutoArgomento(form, file);
    } else {
        // Zero counts as a given context and looks for the anchor "0"; only a negative number
        // starts the search from the focus.
        AiutoContesto(form, file, contesto >= 0 ? contesto : ContestoForm(form));
    }
    codiceTasto = 0;
    return true;
}

QWidget* FinestraAiuto()
{
    // Null again once the window has been closed and deleted.
    return s_finestra;
}
