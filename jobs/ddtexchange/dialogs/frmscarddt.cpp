/*
 * Builds and drives the dialog that writes DDTs to a file. Form_Load fills the fields from the
 * settings, and leaving a field checks it again. The checks leave their verdict in the field's
 * background colour, which Controlla reads back before a run. Ok goes through comOk_Click to
 * Controlla, which yields the end date or nothing, and then to Esegui, which makes the selection
 * and runs ScaricoDdt. Two flags tie the steps together: m_inCorso blocks a second run and
 * closing, and m_nomeDaCambia tells whether the file name was picked with "Cambia".
 */
#include "jobs/ddtexchange/dialogs/frmscarddt.h"

#include "frame/config/configurazione.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/forms/campi.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/colori.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/impostazioni_form.h"
#include "frame/forms/twip.h"
#include "frame/locks/comlock.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "jobs/ddtexchange/dialogs/avanzamentoscarico.h"
#include "jobs/ddtexchange/dialogs/sceltafileddt.h"
#include "jobs/ddtexchange/run/scaricoddt.h"
#include "platform/data/cursore.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Indexes of the `txt` fields: they name the widgets in the constructor and are what txt_LostFocus
// receives, so both must use the same numbers.
constexpr int kTipi = 10;
constexpr int kData = 20;
constexpr int kFile = 30;

// Form_Load reads and NomeFileCambiato writes under this same section and key; changing either
// name loses the file name remembered so far.
const QString sezioneIni = QStringLiteral("Scarico ddt");
const QString chiaveIni = QStringLiteral("NomeFile");

int Avviso(const QString& testo, bool grande = false)
{
    RichiestaMsgCom r;
    r.psLabel = testo;
    if (grande) r.pvFontSize = 12;
    return msgCom(r);
}

// True only for the first button. `predefinito` is the number of the default button: Controlla
// passes 1 to confirm the run, but 2, "&Annulla", before overwriting a file.
bool Domanda(const QString& testo, int predefinito)
{
    RichiestaMsgCom r;
    r.psLabel = testo;
    r.pvCom2 = QStringLiteral("&Annulla");
    r.pvFontSize = 12;
    r.piComDefault = predefinito;
    return msgCom(r) == 1;
}

// The document types of the field: its text split at ",", blanks trimmed.
QStringList Tipi(const QString& testo)
{
    // Empty parts are kept: "A,,B" gives "A", "" and "B", so ControllaTipi looks up a stray
    // comma's empty type like any other.
    QStringList tipi;
    for (const QString& t : testo.split(u',')) tipi << t.trimmed();
    return tipi;
}

}  // namespace

FrmScarDdt::FrmScarDdt()
{
    setObjectName(NomeForm());
    setWindowTitle(QStringLiteral("Scarico DDT su file"));
    auto* g = new QGridLayout(this);
    g->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(PixelDaTwip(7000));

    auto* titolo = new QLabel(QStringLiteral("Questo programma effettua lo SCARICO dei DDT su file"), this);
    titolo->setObjectName(NomeElemento(QStringLiteral("Label1"), 0));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.2);
    titolo->setFont(grassetto);
    titolo->setAlignment(Qt::AlignCenter);
    g->addWidget(titolo, 0, 0, 1, -1);

    const auto etichetta = [&](int riga, int indice, const QString& testo) {
        auto* label = new QLabel(testo, this);
        label->setObjectName(NomeElemento(QStringLiteral("Label1"), indice));
        g->addWidget(label, riga, 0, Qt::AlignRight | Qt::AlignVCenter);
    };
    // Creates the label and the field but places only the label: the caller adds the field to the
    // grid, because the file name shares its cell with "Cambia".
    const auto casella = [&](int riga, int etichettaIndice, const QString& testo, int indice) {
        etichetta(riga, etichettaIndice, testo);
        auto* c = new QLineEdit(this);
        c->setObjectName(NomeElemento(QStringLiteral("txt"), indice));
        return c;
    };
    QLineEdit* tipi = casella(1, 1, QStringLiteral("Tipi Documento:"), kTipi);
    tipi->setFixedWidth(PixelDaTwip(3000));
    g->addWidget(tipi, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit* casellaData = casella(2, 3, QStringLiteral("Fino alla data:"), kData);
    casellaData->setFixedWidth(PixelDaTwip(1215));
    g->addWidget(casellaData, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The file name takes the width left beside "Cambia".
    QLineEdit* file = casella(3, 5, QStringLiteral("Scarico sul file:"), kFile);
    file->setMinimumWidth(PixelDaTwip(5000));
    auto* cambia = new QPushButton(QStringLiteral("Cambia"), this);
    cambia->setObjectName(NomeElemento(QStringLiteral("ComOpz"), 2));
    cambia->setAutoDefault(false);
    connect(cambia, &QPushButton::clicked, this, [this] { ComOpz_Click(); });
    auto* rigaFile = new QHBoxLayout;
    rigaFile->addWidget(file, 1);
    rigaFile->addWidget(cambia);
    g->addLayout(rigaFile, 3, 1);
    etichetta(4, 2, QStringLiteral("Stato DDT:"));
    m_stato = new QComboBox(this);
    m_stato->setObjectName(QStringLiteral("CobStatoDDT"));
    // The data of each item equals its position. Form_Load selects by position and Esegui reads
    // the data, so a new or moved item must keep the two equal.
    m_stato->addItem(QStringLiteral("Tutte"), 0);
    m_stato->addItem(QStringLiteral("Solo Stampati"), 1);
    m_stato->addItem(QStringLiteral("Stampati ed Evasi"), 2);
    g->addWidget(m_stato, 4, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);

    QHBoxLayout* pulsanti = RigaPulsanti(this, {{QStringLiteral("comOk"), QStringLiteral("&Ok")},
                                                {QStringLiteral("ComAnnulla"), QStringLiteral("&Annulla")}});
    // The buttons are made by RigaPulsanti and found again by object name; a name that differs
    // from the one given above would leave a null pointer here.
    m_ok = findChild<QPushButton*>(QStringLiteral("comOk"));
    m_annulla = findChild<QPushButton*>(QStringLiteral("ComAnnulla"));
    connect(m_ok, &QPushButton::clicked, this, [this] { comOk_Click(); });
    connect(m_annulla, &QPushButton::clicked, this, [this] { Scarica(); });
    g->addLayout(pulsanti, 5, 0, 1, -1);
}

QLineEdit* FrmScarDdt::Casella(int indice) const
{
    return Elemento<QLineEdit>(this, QStringLiteral("txt"), indice);
}

void FrmScarDdt::PassaA()
{
    ggMenuClient->AnnunciaForm(QStringLiteral("Scaricamento DDT"), QStringLiteral("frmScar"), osKeySec);
}

void FrmScarDdt::Form_Load()
{
    HelpContextID = 36200;
    const int stato = LeggiParametro(QStringLiteral("DDT"), QStringLiteral("ScarStatoDdt"), 0).toInt();
    // Any value other than 1 or 2 falls back to "Tutte": a stored 3, for example, selects item 0.
    m_stato->setCurrentIndex(stato == 1 || stato == 2 ? stato : 0);
    CaricaForm(*this);
    Casella(kTipi)->setText(LeggiParametro(QStringLiteral("DDT"), QStringLiteral("ScarTipoDoc"), QString()).toString());
    ControllaTipi();
    LeggiIni(sezioneIni, chiaveIni, QString(), m_nomeFile);
    m_nomeFile = m_nomeFile.trimmed();
    // With no remembered name, one is built from the company's id: an id of 7 gives "Ddt7.Ddt",
    // passed to LeggiPercorso with the settings of the folder.
    if (m_nomeFile.isEmpty()) {
        const QString id = ggMenuClient->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
        m_nomeFile = LeggiPercorso(QStringLiteral("Ddt") + id + QStringLiteral(".Ddt"), QStringLiteral("Connessioni"),
                                   QStringLiteral("DriveDB"), QStringLiteral("Base"), QStringLiteral("DirCarica"));
    }
    // A name built by default also counts as the stored one, so it is written to the settings only
    // when the user changes it.
    m_nomeFileIni = m_nomeFile;
    Casella(kFile)->setText(m_nomeFile);
    FineCaricaForm(*this);
    ImpostaLoadOk(1);
}

bool FrmScarDdt::Form_Unload()
{
    // Esegui uses the form's controls again after the run returns, so the form must stay until
    // then.
    if (m_inCorso) return false;
    return JobForm::Form_Unload();
}

void FrmScarDdt::txt_LostFocus(int indice)
{
    JobForm::txt_LostFocus(indice);
    QLineEdit* casella = Casella(indice);
    if (!casella) return;
    if (indice == kTipi) ControllaTipi();
    if (indice == kData) ControllaData(casella, SegnalaColore);
    // A name typed by hand withdraws the consent that came with "Cambia". After "Cambia" itself
    // the text equals m_nomeFile, so merely leaving the field keeps the flag.
    if (indice == kFile && casella->text() != m_nomeFile) {
        m_nomeDaCambia = false;
        NomeFileCambiato(casella->text());
    }
}

// Every listed type must be a FattDocumento code (case ignored); the field
// shows the error colour otherwise, and the run refuses to start.
void FrmScarDdt::ControllaTipi()
{
    QLineEdit* casella = Casella(kTipi);
    // An empty field is valid and resets the colour; Esegui then leaves the selection's types
    // unset.
    if (UtilComuni::Vuoto(casella->text())) {
        ImpostaColoreSfondo(casella, glColSfondo);
        return;
    }
    const ContestoAzienda contesto = ContestoAzienda::Corrente();
    QStringList codici;
    Cursore c(*contesto.db, contesto.connessione, QStringLiteral("Select FattDocumento From FattDocumenti"));
    while (c.Avanza()) codici << c.Valore(0).toString().trimmed();
    // One unknown type is enough to fail the field: with codes A and B, "a, b" passes and "a, c"
    // gets the error colour.
    bool tutti = true;
    for (const QString& tipo : Tipi(casella->text())) tutti = tutti && codici.contains(tipo, Qt::CaseInsensitive);
    ImpostaColoreSfondo(casella, tutti ? glColSfondo : glColErrore);
}

void FrmScarDdt::NomeFileCambiato(const QString& nome)
{
    m_nomeFile = nome;
    // A change of case alone updates m_nomeFile but does not rewrite the setting.
    if (m_nomeFile.compare(m_nomeFileIni, Qt::CaseInsensitive) != 0) {
        ScriviIni(sezioneIni, chiaveIni, m_nomeFile);
        m_nomeFileIni = m_nomeFile;
    }
}

void FrmScarDdt::ComOpz_Click()
{
    const QStringList scelto = ScegliFileDdt({.titolo = QStringLiteral("Nome del file su cui scrivere"),
                                              .filtro = QStringLiteral("*.Ddt|*.Ddt"),
                                              .percorso = m_nomeFile,
                                              .salva = true});
    if (scelto.isEmpty()) return;
    Casella(kFile)->setText(scelto.first());
    // The flag spares the chosen name the overwrite question in Controlla. NomeFileCambiato
    // follows so that m_nomeFile matches the new text, or leaving the field would clear the flag.
    m_nomeDaCambia = true;
    NomeFileCambiato(scelto.first());
}

// Returns the end date when every check passes and the user agrees, and nothing at the first
// obstacle, which has then been shown. The questions come last, so nobody confirms a run that a
// check would refuse.
std::optional<QDate> FrmScarDdt::Controlla()
{
    QLineEdit* casellaData = Casella(kData);
    QLineEdit* tipi = Casella(kTipi);
    // "&Ok" pressed from the keyboard finds a field that may not have been left:
    // each field is checked again on its text as it is now.
    QString motivo;
    // Marks the field by colour and puts the reason in `motivo`, so that a single message is shown
    // below.
    ControllaData(casellaData, SegnalaColore, std::nullopt, &motivo);
    const bool vuota = UtilComuni::Vuoto(casellaData->text());
    if (vuota || !UtilComuni::DataAccettabile(casellaData->text())
        || StessoColore(ColoreSfondo(casellaData), glColErrore)) {
        // A date that does not exist is told as such, a date before the least one as the check says.
        Avviso(vuota                                               ? QStringLiteral("Data Obbligatoria")
               : !UtilComuni::DataAccettabile(casellaData->text()) ? TestoDataErrata(casellaData->text())
               : motivo.isEmpty()                                  ? QStringLiteral("Data Obbligatoria")
                                                                   : motivo,
               true);
        casellaData->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    ControllaTipi();
    // ControllaTipi returns nothing; its answer is the colour it has just set.
    if (StessoColore(ColoreSfondo(tipi), glColErrore)) {
        Avviso(QStringLiteral("Tipi di Documento Errati"), true);
        tipi->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    const QDate fino = UtilComuni::ConvData(casellaData->text());
    // The working date itself is accepted; only a later one is refused.
    if (fino > gtDataLavoro) {
        Avviso(QStringLiteral("Data superiore a quella odierna"));
        return std::nullopt;
    }
    // The lock is looked up for the year of the end date: a run up to 31 December 2023 asks about
    // 2023.
    if (EsisteLock(ContestoAzienda::Corrente(), fino.year(), QStringLiteral("D"))) {
        Avviso(QStringLiteral("Ci sono dei DDT in elaborazione\r\nImpossibile lanciare lo scaricamento"), true);
        return std::nullopt;
    }
    if (!Domanda(QStringLiteral("Confermi lo scaricamento dei DDT?"), 1)) return std::nullopt;
    // A file not yet loaded holds DDTs already marked: writing over it loses them for the transfer.
    const QString nome = Casella(kFile)->text().trimmed();
    // The name is trimmed just as Esegui trims it, so the file tested is the file written.
    if (!m_nomeDaCambia && QFile::exists(nome)
        && !Domanda(QStringLiteral("Il file ") + nome
                        + QStringLiteral(" esiste già: i DDT che contiene sono già segnati come trasferiti. "
                                         "Sovrascriverlo?"),
                    2)) {
        return std::nullopt;
    }
    return fino;
}

void FrmScarDdt::comOk_Click()
{
    if (m_inCorso) return;
    // The run marks the DDTs it writes.
    if (!ControllaAziendaScrivibile()) return;
    // Controlla reads the database too, so its errors are reported here; Esegui reports those of
    // the run itself.
    try {
        if (const std::optional<QDate> fino = Controlla()) Esegui(*fino);
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
    }
}

void FrmScarDdt::Esegui(const QDate& fino)
{
    SelezioneScaricoDdt selezione;
    selezione.finoAl = fino;
    selezione.stato = m_stato->currentData().toInt();
    if (!UtilComuni::Vuoto(Casella(kTipi)->text())) selezione.tipi = Tipi(Casella(kTipi)->text());
    selezione.nomeFile = Casella(kFile)->text().trimmed();

    // Set before the run starts: from here on Ok does nothing and the form refuses to close.
    m_inCorso = true;
    m_ok->setEnabled(false);
    m_annulla->setEnabled(false);
    AvanzamentoScarico avanzamento;
    std::optional<QString> esito;
    bool fallito = false;
    try {
        esito = ScaricoDdt(ContestoAzienda::Corrente(), avanzamento).Esegui(selezione);
    } catch (const ErroreRuntime& errore) {
        // The progress window is closed before the error is shown, so it does not stay open behind
        // the message.
        avanzamento.Chiudi();
        MsgErrfrm(errore);
        fallito = true;
    }
    m_ok->setEnabled(true);
    m_annulla->setEnabled(true);
    m_inCorso = false;
    if (fallito) return;
    // No result means that the selection found no DDTs; otherwise the result is the text to show.
    // In the empty case m_nomeDaCambia stays as it was.
    if (!esito) {
        Avviso(QStringLiteral("Non sono presenti elementi in questo archivio"));
        return;
    }
    // The file now holds marked DDTs: the next run over it asks again.
    m_nomeDaCambia = false;
    Avviso(*esito, true);
}
