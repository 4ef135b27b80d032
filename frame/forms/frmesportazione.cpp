/*
 * Builds an export dialog from a settings record and leads the user's choice from the fields to a
 * run. The constructor creates the controls, leaving out the date fields and the file row where
 * the settings do not ask for them, and Form_Load fills them. "&Ok" goes through Controlla and,
 * when that answers true, calls the derived dialog's Esegui, which can pass its work to EseguiRun;
 * that reads the fields through Selezione and, after a success, ends in DopoEsecuzione. Fields are
 * found by object name and index, not kept as members, so code that uses an optional field must
 * test the setting that created it.
 */
#include "frame/forms/frmesportazione.h"

#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/twip.h"
#include "frame/forms/utilform.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamentofinestra.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These are the indices in the object names of the txt fields: Casella finds a field with them,
// and txt_LostFocus receives them to tell which field was left.
constexpr int kFinoAData = 10;
constexpr int kPrefisso = 20;
constexpr int kNumeroDa = 30;
constexpr int kNumeroA = 40;
constexpr int kFile = 50;
constexpr int kDataDa = 60;
constexpr int kDataA = 70;

QString SceltaConFinestra(const QString& titolo, const QString& filtro, const QString& nome)
{
    // "Testo|*.txt" as the file dialog writes it: "Testo (*.txt)".
    const QStringList parti = filtro.split(u'|');
    // A filter that does not split into exactly two parts goes to the dialog unchanged.
    const QString filtroQt = parti.size() == 2 ? parti[0] + QStringLiteral(" (") + parti[1] + u')' : filtro;
    return QFileDialog::getSaveFileName(nullptr, titolo, nome, filtroQt);
}

FrmEsportazione::SceltaFile& Scelta()
{
    // A static local is built on first use, so a replacement can be set before a dialog exists,
    // and the one function serves all the export dialogs.
    static FrmEsportazione::SceltaFile scelta = SceltaConFinestra;
    return scelta;
}

// A bold note across the dialog; the heading a little larger than the warning.
QLabel* Nota(QWidget* genitore, int indice, const QString& testo, double scala)
{
    auto* label = new QLabel(testo, genitore);
    label->setObjectName(NomeElemento(QStringLiteral("Label1"), indice));
    label->setWordWrap(true);
    QFont carattere = label->font();
    carattere.setBold(true);
    // The size is relative to the label's own font: at 10 points a scala of 1.2 gives 12.
    carattere.setPointSizeF(carattere.pointSizeF() * scala);
    label->setFont(carattere);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A number typed in a field; 0 for an empty text or one that is not a number.
long NumeroCampo(const QLineEdit* casella)
{
    // ConvNumero's exception is turned into 0, a value that Controlla refuses as missing where the
    // numbers are required and leaves out of its order check where they are optional.
    try {
        return UtilComuni::ConvNumero(casella->text().trimmed(), true);
    } catch (const ErroreRuntime&) {
        return 0;
    }
}

}  // namespace

// An empty function puts the file dialog back, so a replacement can be undone. ComOpz_Click reads
// the function at each press, so the change also reaches dialogs that are already open.
void FrmEsportazione::ImpostaSceltaFile(SceltaFile scelta)
{
    Scelta() = scelta ? std::move(scelta) : SceltaFile(SceltaConFinestra);
}

// The parameter has been moved into m_imp by the time the body runs, so the body must read the
// settings from m_imp.
FrmEsportazione::FrmEsportazione(Impostazioni impostazioni) : m_imp(std::move(impostazioni))
{
    setWindowTitle(m_imp.caption);
    auto* g = new QGridLayout(this);
    // The wrapped notes take the height their width needs.
    g->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(PixelDaTwip(8000));
    g->addWidget(Nota(this, 0, m_imp.descrizione, 1.2), 0, 0, 1, -1);
    g->addWidget(
        Nota(this, 1, QStringLiteral("Verificare che nessuno stia modificando i dati delle fatture da trasferire"),
             1.0),
        1, 0, 1, -1);

    m_tipoEstra = new QComboBox(this);
    m_tipoEstra->setObjectName(QStringLiteral("cobTipoEstra"));
    m_tipoEstra->addItems({QStringLiteral("Estrazione"), QStringLiteral("Riestrazione dati già scaricati")});
    g->addWidget(m_tipoEstra, 2, 0, 1, -1, Qt::AlignLeft);
    // Connected after addItems on purpose: filling the empty box moves its index from -1 to 0, and
    // AbilTipoEstra would then use the two panels while their pointers are still null.
    connect(m_tipoEstra, &QComboBox::currentIndexChanged, this, [this] { AbilTipoEstra(); });

    // Puts a caption in `colonna` and its field in the next column, which is why the calls below
    // step by two. Both are children of the panel that owns the grid, so hiding the panel hides
    // them together.
    const auto campo = [this](QGridLayout* griglia, int riga, int colonna, const QString& caption, int indice,
                              int larghezza) {
        auto* label = new QLabel(caption, griglia->parentWidget());
        griglia->addWidget(label, riga, colonna, Qt::AlignRight | Qt::AlignVCenter);
        auto* casella = new QLineEdit(griglia->parentWidget());
        casella->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
        casella->setFixedWidth(PixelDaTwip(larghezza));
        griglia->addWidget(casella, riga, colonna + 1, Qt::AlignLeft | Qt::AlignVCenter);
        return casella;
    };
    m_estrae = Pannello(g, 3, QStringLiteral("PicEstrae"));
    campo(static_cast<QGridLayout*>(m_estrae->layout()), 0, 0, QStringLiteral("Data Documento fino al:"), kFinoAData,
          1215);
    m_riestrai = Pannello(g, 4, QStringLiteral("PicRiestrai"));
    auto* r = static_cast<QGridLayout*>(m_riestrai->layout());
    campo(r, 0, 0, QStringLiteral("Documento  Prefisso:"), kPrefisso, 495);
    campo(r, 0, 2, QStringLiteral("Numero dal:"), kNumeroDa, 915);
    campo(r, 0, 4, QStringLiteral("al:"), kNumeroA, 915);
    // Without this setting fields 60 and 70 do not exist; Controlla and Selezione test the same
    // flag before they look them up.
    if (m_imp.dateRiestrazione) {
        campo(r, 1, 0, QStringLiteral("Data Documento dal:"), kDataDa, 1215);
        campo(r, 1, 2, QStringLiteral("al:"), kDataA, 1215);
    }

    // Stays empty, and takes no visible room, unless a derived dialog adds controls through
    // AreaAggiuntiva.
    m_aggiuntiva = new QVBoxLayout;
    g->addLayout(m_aggiuntiva, 5, 0, 1, -1);

    m_accoda = new QComboBox(this);
    m_accoda->setObjectName(QStringLiteral("cobAccoda"));
    m_accoda->addItems({QStringLiteral("NON accodare alla precedente estrazione"),
                        QStringLiteral("Accodare alla precedente estrazione")});
    g->addWidget(m_accoda, 6, 0, 1, -1, Qt::AlignLeft);

    // With no INI section there is no field 50 and no "Cambia" button, so Form_Load, Controlla and
    // Selezione test the section before they touch the field.
    if (!m_imp.sezioneIni.isEmpty()) {
        auto* riga = new QHBoxLayout;
        riga->addWidget(new QLabel(QStringLiteral("Scarico sul file:"), this));
        auto* file = new QLineEdit(this);
        file->setObjectName(NomeElemento(QStringLiteral("txt"), kFile));
        file->setMinimumWidth(PixelDaTwip(5000));
        riga->addWidget(file, 1);
        auto* cambia = new QPushButton(QStringLiteral("Cambia"), this);
        cambia->setObjectName(QStringLiteral("ComOpz"));
        // Qt lets Enter press an auto-default button of a dialog; with this off, "Cambia" is not a
        // candidate.
        cambia->setAutoDefault(false);
        connect(cambia, &QPushButton::clicked, this, [this] { ComOpz_Click(); });
        riga->addWidget(cambia);
        g->addLayout(riga, 7, 0, 1, -1);
    }

    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    // The buttons are found again by the names given to RigaPulsanti just above. The spellings
    // must stay equal: a lookup that fails gives connect a null sender, and the button does
    // nothing.
    connect(findChild<QPushButton*>(QStringLiteral("comOk")), &QPushButton::clicked, this, [this] {
        // A first extraction marks what it exports; a re-extraction only reads the company.
        if (m_tipoEstra->currentIndex() == 0
            && !ControllaAziendaScrivibile(QStringLiteral(
                "L'estrazione si potrà eseguire quando l'azienda si potrà modificare; la riestrazione dei dati già "
                "scaricati, che non modifica l'azienda, si può eseguire anche ora.")))
            return;
        ControllaCampoConFuoco();
        try {
            if (Controlla()) Esegui();
        } catch (const ErroreRuntime& errore) {
            // No error of the checks or of the run ends the program.
            MsgErrfrm(errore);
        }
    });
    connect(findChild<QPushButton*>(QStringLiteral("ComAnnulla")), &QPushButton::clicked, this, [this] { Scarica(); });
    g->addLayout(pulsanti, 8, 0, 1, -1);
}

// Makes an empty panel across the whole width of the dialog's grid. Its layout must remain a
// QGridLayout, because the constructor casts layout() to that type. The zero margins keep the
// panel's fields in line with the controls around it.
QWidget* FrmEsportazione::Pannello(QGridLayout* griglia, int riga, const QString& nome)
{
    auto* pannello = new QWidget(this);
    pannello->setObjectName(nome);
    auto* layout = new QGridLayout(pannello);
    layout->setContentsMargins(0, 0, 0, 0);
    griglia->addWidget(pannello, riga, 0, 1, -1, Qt::AlignLeft);
    return pannello;
}

void FrmEsportazione::PassaA()
{
    ggMenuClient->AnnunciaForm(windowTitle(), NomeForm(), osKeySec);
}

void FrmEsportazione::Form_Load()
{
    HelpContextID = m_imp.helpContext;
    CaricaForm(*this);
    m_tipoEstra->setCurrentIndex(0);
    m_accoda->setCurrentIndex(0);
    // Called directly because setCurrentIndex(0) sends no signal when the index is 0 already, and
    // both panels would stay visible.
    AbilTipoEstra();
    Casella(kFinoAData)->setText(gtDataLavoro.toString(QStringLiteral("dd/MM/yyyy")));
    Casella(kPrefisso)->setText(ggMenuClient->LeggiPar(QStringLiteral("Ditta.RegIvaVen"), QString()).toString());
    if (!m_imp.sezioneIni.isEmpty()) {
        LeggiIni(m_imp.sezioneIni, m_imp.chiaveIni, QString(), m_nomeFile);
        m_nomeFile = m_nomeFile.trimmed();
        // A name made of blanks counts as missing, since it was trimmed first, and is replaced by
        // the default.
        if (m_nomeFile.isEmpty()) {
            QString id = ggMenuClient->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
            // Padding in front and then cutting from the right also shortens a longer number:
            // "1234567" becomes "234567".
            if (m_imp.idSeiCifre) id = (QStringLiteral("000000") + id).right(6);
            // A dialog whose field holds a folder has no default name to complete.
            const QString nome = m_imp.nomePredefinito.isEmpty() ? QString() : m_imp.nomePredefinito.arg(id);
            m_nomeFile = LeggiPercorso(nome, QStringLiteral("Connessioni"), QStringLiteral("DriveDB"),
                                       QStringLiteral("Base"), QStringLiteral("DirCarica"));
        }
        // The default counts as already saved, so leaving the field untouched writes nothing to
        // the INI, and the default is worked out again at the next load.
        m_nomeFileIni = m_nomeFile;
        Casella(kFile)->setText(m_nomeFile);
    }
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

// The hidden panel keeps its texts, so switching back shows them again; of the two panels,
// Selezione reads just the one of the chosen kind.
void FrmEsportazione::AbilTipoEstra()
{
    const bool prima = m_tipoEstra->currentIndex() == 0;
    m_estrae->setVisible(prima);
    m_riestrai->setVisible(!prima);
}

QLineEdit* FrmEsportazione::Casella(int indice) const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), indice);
}

void FrmEsportazione::txt_LostFocus(int indice)
{
    JobForm::txt_LostFocus(indice);
    QLineEdit* casella = Casella(indice);
    if (!casella) return;
    // A date marked in error here is found later by CampoInErrore when Controlla looks for fields
    // in the error colour.
    if (indice == kFinoAData || indice == kDataDa || indice == kDataA) ControllaData(casella, SegnalaColore);
    if (indice == kFile) NomeFileCambiato(casella->text());
}

// Both ways of changing the name, typing and "Cambia", end here. The INI is written when the name
// differs from the last one saved, ignoring case: going from "fatture.txt" to "FATTURE.TXT"
// updates m_nomeFile but not the INI. An emptied field is saved as empty, and the next Form_Load
// then goes back to the default.
void FrmEsportazione::NomeFileCambiato(const QString& nome)
{
    m_nomeFile = nome;
    if (m_nomeFile.compare(m_nomeFileIni, Qt::CaseInsensitive) != 0) {
        ScriviIni(m_imp.sezioneIni, m_imp.chiaveIni, m_nomeFile);
        m_nomeFileIni = m_nomeFile;
    }
}

void FrmEsportazione::ComOpz_Click()
{
    // ImpostaSceltaFile replaces the save dialog alone; the folder chooser is called directly.
    const QString scelto = m_imp.cartella
                               ? ScegliCartella(QStringLiteral("Directory per Scarico File"))
                               : Scelta()(QStringLiteral("Nome del file di estrazione"), m_imp.filtroFile, m_nomeFile);
    // A cancelled choice leaves the field and the INI as they were.
    if (scelto.isEmpty()) return;
    Casella(kFile)->setText(scelto);
    // Setting the text from code does not make the field lose the focus, so the new name is saved
    // here instead of in txt_LostFocus.
    NomeFileCambiato(scelto);
}

void FrmEsportazione::Messaggio(const QString& testo, bool grande)
{
    RichiestaMsgCom richiesta;
    richiesta.psLabel = testo;
    if (grande) richiesta.pvFontSize = 12;
    msgCom(richiesta);
}

// Stops at the first check that fails, so later checks can rely on the earlier ones: required
// fields come first, then the order of the ranges, the dialog's own checks, the fields marked in
// error and last the file name.
bool FrmEsportazione::Controlla()
{
    // Shows the message, then puts the cursor in the field to fill. It answers false so that a
    // check can refuse with a single return.
    const auto manca = [this](int indice, const QString& messaggio) {
        Messaggio(messaggio);
        Casella(indice)->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (m_tipoEstra->currentIndex() == 0) {
        if (UtilComuni::Vuoto(Casella(kFinoAData)->text()))
            return manca(kFinoAData, QStringLiteral("La data è obbligatoria"));
    } else if (!m_imp.limitiFacoltativi) {
        if (UtilComuni::Vuoto(Casella(kPrefisso)->text()))
            return manca(kPrefisso, QStringLiteral("Il prefisso è obbligatorio"));
        // Zero covers an empty field and an unreadable one alike, and negative numbers are refused
        // too.
        if (NumeroCampo(Casella(kNumeroDa)) <= 0)
            return manca(kNumeroDa, QStringLiteral("Numero Documento obbligatorio"));
        if (NumeroCampo(Casella(kNumeroA)) <= 0)
            return manca(kNumeroA, QStringLiteral("Numero Documento obbligatorio"));
        if (m_imp.dateRiestrazione) {
            if (UtilComuni::Vuoto(Casella(kDataDa)->text()))
                return manca(kDataDa, QStringLiteral("La data è obbligatoria"));
            if (UtilComuni::Vuoto(Casella(kDataA)->text()))
                return manca(kDataA, QStringLiteral("La data è obbligatoria"));
        }
    }
    // Runs with optional bounds as well, but compares the numbers just when both are positive: 30
    // to 10 is refused, 5 to 5 passes, and 30 to an empty field passes because the empty one reads
    // as 0.
    if (m_tipoEstra->currentIndex() != 0) {
        if (NumeroCampo(Casella(kNumeroDa)) > 0 && NumeroCampo(Casella(kNumeroA)) > 0
            && NumeroCampo(Casella(kNumeroDa)) > NumeroCampo(Casella(kNumeroA))) {
            Messaggio(QStringLiteral("Si prega di inserire i numeri documento in ordine crescente"));
            return false;
        }
        if (m_imp.dateRiestrazione
            && UtilComuni::ConfrontaDate(Casella(kDataDa)->text(), Casella(kDataA)->text(), TipoData) == 1) {
            Messaggio(QStringLiteral("Si prega di inserire le date documento in ordine crescente"));
            return false;
        }
    }
    if (!ControllaAggiuntivi()) return false;
    // A date that does not read as one is shown in error, as leaving the field would.
    const QList<int> date = m_tipoEstra->currentIndex() == 0 ? QList<int>{kFinoAData}
                            : m_imp.dateRiestrazione         ? QList<int>{kDataDa, kDataA}
                                                             : QList<int>{};
    // Must come before CampoInErrore, which goes by the colour set here. The same list then helps
    // tell a wrong date from another kind of error.
    for (int indice : date) ControllaData(Casella(indice), SegnalaColore);
    QString nome;
    int indice = -1;
    if (UtilForm::CampoInErrore(this, glColErrore, nome, indice)) {
        if (nome.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0 && indice >= 0 && Casella(indice)) {
            Casella(indice)->setFocus(Qt::OtherFocusReason);
        }
        // A date of the form that does not exist is told as such.
        const bool dataErrata = nome.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0
                                && (date.contains(indice) || DateAggiuntive().contains(indice))
                                && !UtilComuni::DataAccettabile(Casella(indice)->text());
        // dataErrata is true just for a txt field that one of the two date lists holds, so the
        // text quoted in the message is the one typed in that field.
        Messaggio(dataErrata ? TestoDataErrata(Casella(indice)->text()) : QStringLiteral("Dato Errato"), true);
        return false;
    }
    // Without a name the run has no file to write: the name is asked for, as the folder is where the field holds one.
    if (!m_imp.sezioneIni.isEmpty() && !m_imp.cartella && Casella(kFile)->text().trimmed().isEmpty())
        return manca(kFile, QStringLiteral("Si prega di inserire il nome del file"));
    return true;
}

SelezioneEsportazione FrmEsportazione::Selezione() const
{
    SelezioneEsportazione s;
    s.riestrazione = m_tipoEstra->currentIndex() != 0;
    s.accoda = m_accoda->currentIndex() == 1;
    if (!s.riestrazione) {
        s.finoAData = UtilComuni::ConvData(Casella(kFinoAData)->text());
    } else {
        s.prefisso = Casella(kPrefisso)->text();
        s.numeroDa = NumeroCampo(Casella(kNumeroDa));
        s.numeroA = NumeroCampo(Casella(kNumeroA));
        if (m_imp.dateRiestrazione) {
            // An empty optional date becomes a null QDate without going through ConvData, so the
            // run can tell an open bound from a real date.
            const auto dataCasella = [](const QLineEdit* casella) {
                return UtilComuni::Vuoto(casella->text()) ? QDate() : UtilComuni::ConvData(casella->text());
            };
            s.dataDa = dataCasella(Casella(kDataDa));
            s.dataA = dataCasella(Casella(kDataA));
        }
    }
    // Trimmed here because the field and the INI keep the name as typed. It can still be empty
    // where the field holds a folder, as Controlla does not ask for one.
    s.nomeFile = m_imp.sezioneIni.isEmpty() ? QString() : Casella(kFile)->text().trimmed();
    return s;
}

void FrmEsportazione::DopoEsecuzione(bool riestrazione)
{
    if (!riestrazione || m_imp.chiudiSempre) {
        // The return keeps the lines below from working on a dialog that has been unloaded.
        Scarica();
        return;
    }
    m_accoda->setCurrentIndex(1);
    // With the numbers emptied, pressing "&Ok" again is refused by Controlla where the bounds are
    // required, so the same range is not appended twice by mistake.
    Casella(kNumeroDa)->clear();
    Casella(kNumeroA)->clear();
    // The progress window took the activation: the dialog takes it back for the next run.
    activateWindow();
    // Lets the activation take effect before the focus is set. Keys and clicks stay queued
    // meanwhile, so no button can be pressed halfway through.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Casella(kPrefisso)->setFocus(Qt::OtherFocusReason);
}

void FrmEsportazione::EseguiRun(const Run& run, const std::function<bool()>& chiudiDopoErrore)
{
    // Read once, before the run: the same copy goes to the export and then decides in
    // DopoEsecuzione, whatever the controls show by then.
    const SelezioneEsportazione selezione = Selezione();
    AvanzamentoFinestra avanzamento(frmInElab());
    // No value means that nothing was found to extract; a value, even an empty text, means that
    // the run went through and is its closing message.
    std::optional<QString> messaggio;
    Clessidra(true);
    try {
        messaggio = run(ContestoAzienda::Corrente(), avanzamento, selezione);
    } catch (const ErroreRuntime& errore) {
        // The progress window and the hourglass go before the error is shown, so that neither is
        // in the way of the message.
        avanzamento.Chiudi();
        Clessidra(false);
        MsgErrfrm(errore);
        // The callback is tested first because calling an empty std::function throws.
        if (chiudiDopoErrore && chiudiDopoErrore()) Scarica();
        return;
    }
    Clessidra(false);
    if (!messaggio) {
        Messaggio(QStringLiteral("Non ci sono dati da estrarre"));
        if (m_imp.terminataSenzaDati) Messaggio(QStringLiteral("Elaborazione terminata"));
        // DopoEsecuzione is skipped, so even a first extraction leaves the dialog open with its
        // fields unchanged, ready for another choice.
        return;
    }
    Messaggio(*messaggio, true);
    DopoEsecuzione(selezione.riestrazione);
}
