/*
 * Lets the user pick DDT files through a replaceable chooser. ScegliFileDdt passes the request to
 * the function held by Scelta(), which by default builds the window with FinestraFileDdt, runs it
 * and returns the selection. The chooser is shared by the whole process, so a replacement stays
 * until another is set.
 */
#include "jobs/ddtexchange/dialogs/sceltafileddt.h"

#include <QDir>
#include <QFileDialog>

namespace {

// "desc|pattern|desc|pattern" as the file dialog lists it: "desc (pattern)",
// or the description alone when it already shows the pattern.
QStringList FiltriQt(const QString& filtro)
{
    // "(*.Ddt)|*.Ddt" gives "(*.Ddt)", while "Testo|*.txt" gives "Testo (*.txt)": Qt reads the
    // pattern from the parentheses. A last piece without a partner is ignored.
    const QStringList parti = filtro.split(u'|');
    QStringList filtri;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        const QString& descrizione = parti[i];
        const QString& schema = parti[i + 1];
        filtri << (descrizione.contains(u'(') || descrizione == schema
                       ? descrizione
                       : descrizione + QStringLiteral(" (") + schema + u')');
    }
    return filtri;
}

QStringList SceltaConFinestra(const RichiestaFileDdt& richiesta)
{
    const std::unique_ptr<QFileDialog> finestra = FinestraFileDdt(richiesta);
    if (finestra->exec() != QDialog::Accepted) return {};
    return finestra->selectedFiles();
}

SceltaFileDdt& Scelta()
{
    // Created at the first call, and returned by reference so that ImpostaSceltaFileDdt can assign
    // to it.
    static SceltaFileDdt scelta = SceltaConFinestra;
    return scelta;
}

}  // namespace

QStringList ScegliFileDdt(const RichiestaFileDdt& richiesta)
{
    return Scelta()(richiesta);
}

void ImpostaSceltaFileDdt(SceltaFileDdt scelta)
{
    // An empty function restores the real window, so Scelta() can always be called.
    Scelta() = scelta ? std::move(scelta) : SceltaFileDdt(SceltaConFinestra);
}

std::unique_ptr<QFileDialog> FinestraFileDdt(const RichiestaFileDdt& richiesta)
{
    auto finestra = std::make_unique<QFileDialog>(nullptr, richiesta.titolo);
    // The program's own dialog: the system one would match the patterns by case.
    finestra->setOption(QFileDialog::DontUseNativeDialog);
    // Only the case flag is cleared; the dialog's other filter flags stay.
    finestra->setFilter(finestra->filter() & ~QDir::CaseSensitive);
    finestra->setNameFilters(FiltriQt(richiesta.filtro));
    if (richiesta.salva) {
        finestra->setAcceptMode(QFileDialog::AcceptSave);
        finestra->setFileMode(QFileDialog::AnyFile);
        finestra->setDefaultSuffix(QStringLiteral("Ddt"));
        finestra->selectFile(richiesta.percorso);
    } else {
        finestra->setAcceptMode(QFileDialog::AcceptOpen);
        finestra->setFileMode(QFileDialog::ExistingFiles);
        finestra->setDefaultSuffix(QStringLiteral("Ddt"));
        finestra->setOption(QFileDialog::ReadOnly);
        // Without a path the toolkit chooses the starting folder.
        if (!richiesta.percorso.isEmpty()) finestra->setDirectory(richiesta.percorso);
    }
    // The captions (after the mode, which sets its own) in Italian: the toolkit's own are English.
    finestra->setLabelText(QFileDialog::LookIn, QStringLiteral("Cerca in:"));
    finestra->setLabelText(QFileDialog::FileName, QStringLiteral("Nome file:"));
    finestra->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo file:"));
    finestra->setLabelText(QFileDialog::Accept, richiesta.salva ? QStringLiteral("&Salva") : QStringLiteral("&Apri"));
    finestra->setLabelText(QFileDialog::Reject, QStringLiteral("&Annulla"));
    return finestra;
}
