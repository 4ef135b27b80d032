/*
 * Shows the interrupted jobs of the lock journal in a grid and resumes the one the user picks. The
 * constructor only builds the widgets; Form_Load creates the run state and reads the list, so
 * m_stato is null until then. After that, comOk_Click takes the current row, prepares the state,
 * runs the step through the overridable HaPasso and Passo, and reads the journal again. Mostra
 * refills m_righe and the grid together: grid row r stands for element r - 1, row 0 being the
 * titles. When a reading comes back empty, Vuoto switches to the empty look, and nothing here
 * switches back.
 */
#include "jobs/recovery/dialogs/frmunlock.h"

#include "frame/config/configurazione.h"
#include "frame/core/globali.h"
#include "frame/forms/caricaform.h"
#include "frame/forms/controlli.h"
#include "frame/forms/forms.h"
#include "frame/forms/frminelab.h"
#include "frame/forms/griglia.h"
#include "frame/forms/twip.h"
#include "frame/locks/giornale.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamentofinestra.h"
#include "platform/util/errore.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

QLabel* Avvertenza(QWidget* form, int indice, const QString& testo)
{
    auto* label = new QLabel(testo, form);
    // Vuoto finds the two warning lines by this name, "Label1(0)" and "Label1(1)", so the name
    // must keep this form.
    label->setObjectName(NomeElemento(QStringLiteral("Label1"), indice));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont carattere = label->font();
    carattere.setPointSizeF(13.5);
    label->setFont(carattere);
    return label;
}

QPushButton* Pulsante(QWidget* form, const QString& nome, const QString& testo)
{
    auto* pulsante = new QPushButton(testo, form);
    pulsante->setObjectName(nome);
    pulsante->setAutoDefault(false);
    pulsante->setFixedSize(PixelDaTwip(1575), PixelDaTwip(615));
    return pulsante;
}

// The personal list of the causals that move no stock yet load lots, without
// blanks around it and, when not empty, ending in a comma (the lot engine
// reads a code as listed only when a comma follows it).
QString CausaliLotti()
{
    QString causali = LeggiParametro(QStringLiteral("Rintraccia"), QStringLiteral("LottiCausaliNoMovCar"), QString())
                          .toString()
                          .trimmed();
    // For example " 12,15 " becomes "12,15,", while "12,15," and an empty setting stay as they are
    // after the trim.
    if (!causali.isEmpty() && !causali.endsWith(QLatin1Char(','))) causali += QLatin1Char(',');
    return causali;
}

// The position in `righe` of the job of `riga`: the same parent journal row,
// the row with the same child first; -1 when the job is not listed.
int PosizioneLavoro(const QList<RigaGiornale>& righe, const RigaGiornale& riga)
{
    const auto stessoPadre = [&](const RigaGiornale& r) {
        return StessoCodice(r.padre.tipo, riga.padre.tipo) && r.padre.anno == riga.padre.anno
               && r.padre.numReg == riga.padre.numReg;
    };
    const auto stessoFiglio = [&](const RigaGiornale& r) {
        // Two rows without a child count as equal. The has_value comparison comes first, so
        // riga.figlio is read only when both rows have a child.
        return r.figlio.has_value() == riga.figlio.has_value()
               && (!r.figlio
                   || (StessoCodice(r.figlio->tipo, riga.figlio->tipo) && r.figlio->anno == riga.figlio->anno
                       && r.figlio->numReg == riga.figlio->numReg));
    };
    // The first row with the right parent but another child, kept as the fallback. If rows 0 and 2
    // share the parent, a match of the child at 2 gives 2, and no match at all gives 0.
    int soloPadre = -1;
    for (int i = 0; i < righe.size(); ++i) {
        if (!stessoPadre(righe[i])) continue;
        if (stessoFiglio(righe[i])) return i;
        if (soloPadre < 0) soloPadre = i;
    }
    return soloPadre;
}

}  // namespace

FrmUnLock::FrmUnLock(Testi testi) : m_testi(std::move(testi))
{
    setWindowTitle(m_testi.caption);
    Costruisci();
}

// Defined here and not in the header, where AvanzamentoFinestra is only declared: the unique_ptr
// needs the complete type to delete it.
FrmUnLock::~FrmUnLock() = default;

void FrmUnLock::Costruisci()
{
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Avvertenza(this, 0, m_testi.avviso));
    colonna->addWidget(Avvertenza(this, 1, QStringLiteral("In caso contrario si possono causare danni agli archivi.")));

    auto* centro = new QGridLayout;
    auto* nessuno = new QLabel(QStringLiteral("Nessun Movimento è stato Interrotto"), this);
    nessuno->setObjectName(QStringLiteral("LabNessuno"));
    nessuno->setAlignment(Qt::AlignCenter);
    nessuno->setWordWrap(true);
    QFont grande = nessuno->font();
    grande.setPointSize(24);
    nessuno->setFont(grande);
    centro->addWidget(nessuno, 0, 0);
    auto* annullaVuoto = Pulsante(this, NomeElemento(QStringLiteral("ComAnnulla"), 1), QStringLiteral("&Annulla"));
    annullaVuoto->hide();
    centro->addWidget(annullaVuoto, 1, 0, Qt::AlignHCenter);
    griLock = new Griglia(this);
    griLock->setObjectName(QStringLiteral("griLock"));
    griLock->setMinimumSize(PixelDaTwip(11655), PixelDaTwip(5775));
    // Every column in sight, and every text whole at the size the dialog
    // opens with: a long phase text, with the user running the job before
    // it, goes on over more lines of its row rather than pushing a column
    // out of the grid.
    griLock->AdattaAllaLarghezza(true);
    griLock->TestiACapo(true);
    // The list spans the cells of the "Nessun Movimento" label and of the second cancel button and
    // lies over them, so the label comes into view as soon as the list is hidden.
    centro->addWidget(griLock, 0, 0, 2, 1);
    colonna->addLayout(centro, 1);

    auto* pulsanti = new QHBoxLayout;
    auto* ok = Pulsante(this, QStringLiteral("comOk"), m_testi.ok);
    auto* annulla = Pulsante(this, NomeElemento(QStringLiteral("ComAnnulla"), 0), QStringLiteral("&Annulla"));
    pulsanti->addStretch();
    pulsanti->addWidget(ok);
    pulsanti->addStretch();
    pulsanti->addWidget(annulla);
    pulsanti->addStretch();
    colonna->addLayout(pulsanti);

    setTabOrder(ok, annulla);
    setTabOrder(annulla, griLock);
    setTabOrder(griLock, annullaVuoto);

    connect(ok, &QPushButton::clicked, this, [this] { comOk_Click(); });
    connect(griLock, &Griglia::DoppioClic, this, [this] { comOk_Click(); });
    connect(annulla, &QPushButton::clicked, this, [this] { Scarica(); });
    connect(annullaVuoto, &QPushButton::clicked, this, [this] { Scarica(); });
}

void FrmUnLock::PassaA()
{
    ggMenuClient->AnnunciaForm(m_testi.titoloAnnuncio, NomeForm(), osKeySec);
}

void FrmUnLock::Form_Load()
{
    HelpContextID = m_testi.helpContext;
    try {
        CaricaForm(*this);
        const ContestoAzienda contesto = ContestoAzienda::Corrente();
        // Created before m_stato, which is given a reference to it and to m_gestRs. Both members
        // are also declared before m_stato, so they outlive it on destruction.
        m_avanzamento = std::make_unique<AvanzamentoFinestra>(frmInElab());
        m_stato = std::make_unique<StatoRipristino>(m_testi.dialogo, contesto, *m_avanzamento, m_gestRs);
        m_stato->famiglia.RendiCorrente();
        Clessidra(true);
        if (m_testi.causaliLotti) m_stato->msLottiCausaliNoMovCar = CausaliLotti();
        // Kept for the life of the dialog: MostraLock and comOk_Click read the journal again
        // through this same description, which also gives the columns.
        m_elenco = m_testi.elenco(contesto);
        MostraLock();
        ImpostaLoadOk(1);
        FineCaricaForm(*this);
        Clessidra(false);
    } catch (...) {
        // The hourglass goes off before the error travels on, so that it does not stay on while
        // the caller deals with it.
        Clessidra(false);
        throw;
    }
}

void FrmUnLock::MostraLock()
{
    Mostra(LeggiElenco(m_stato->contesto, m_elenco));
}

void FrmUnLock::Mostra(const QList<RigaGiornale>& righe)
{
    // The chosen job and those after it, to find it again (or the next one).
    const int corrente = griLock->Riga();
    // Copied before m_righe is replaced below. With J1 to J4 listed and row 2 current, it holds
    // J2, J3 and J4; if J2 has gone, J3 is found at index 1 of the new list and row 2 stays
    // current.
    const QList<RigaGiornale> daCercare =
        corrente >= 1 && corrente <= m_righe.size() ? m_righe.mid(corrente - 1) : QList<RigaGiornale>();
    if (righe.isEmpty()) {
        Vuoto();
        return;
    }
    m_righe = righe;
    const int colonne = static_cast<int>(m_elenco.colonne.size());
    griLock->ImpostaColonne(colonne);
    for (int c = 0; c < colonne; ++c) {
        griLock->ImpostaLarghezzaColonna(c, m_elenco.colonne[c].larghezza, odRisVidVal);
        griLock->ImpostaTesto(0, c, m_elenco.colonne[c].titolo);
    }
    griLock->ImpostaRighe(static_cast<int>(m_righe.size()) + 1);
    for (int r = 0; r < m_righe.size(); ++r) {
        // CelleRiga has to give a text for every column of m_elenco, since the loop reads celle up
        // to the column count.
        const QStringList celle = CelleRiga(m_elenco, m_righe[r]);
        for (int c = 0; c < colonne; ++c) griLock->ImpostaTesto(r + 1, c, celle[c]);
    }
    // The row used when the search finds nothing: the first on a first load, the last when the
    // chosen job and those after it have all gone.
    int riga = daCercare.isEmpty() ? 1 : static_cast<int>(m_righe.size());
    for (const RigaGiornale& cercata : daCercare) {
        const int trovata = PosizioneLavoro(m_righe, cercata);
        if (trovata < 0) continue;
        riga = trovata + 1;
        break;
    }
    griLock->ImpostaRiga(riga);
}

void FrmUnLock::Vuoto()
{
    // Cleared before the early return, so that comOk_Click finds no valid row whenever this has
    // run.
    m_righe.clear();
    if (m_vuoto) return;
    m_vuoto = true;
    griLock->hide();
    // These names must match those given in Costruisci, because the widget found is used at once.
    for (const char* nome : {"comOk", "ComAnnulla(0)", "Label1(0)", "Label1(1)"})
        findChild<QWidget*>(QLatin1String(nome))->hide();
    findChild<QWidget*>(QStringLiteral("ComAnnulla(1)"))->show();
}

bool FrmUnLock::event(QEvent* evento)
{
    const bool esito = JobForm::event(evento);
    // The base class handles the activation first; the row is corrected after it, and the base's
    // result is what goes back.
    if (evento->type() == QEvent::WindowActivate) Form_Activate();
    return esito;
}

void FrmUnLock::Form_Activate()
{
    // Nothing to do without data rows or with the current row already among them. With one fixed
    // row and three data rows, row 0 moves to 1 while row 2 stays.
    if (griLock->Righe() <= griLock->RigheFisse() || griLock->Riga() >= griLock->RigheFisse()) return;
    griLock->ImpostaRiga(griLock->RigheFisse());
}

bool FrmUnLock::HaPasso(const StatoRipristino& stato) const
{
    return (stato.dialogo == DialogoRipristino::Ddt && stato.riga.orfano)
           || PassoDi(stato.dialogo, stato.msGestione, stato.msStatoDoc).has_value();
}

void FrmUnLock::Passo(StatoRipristino& stato)
{
    EseguiPasso(stato);
}

void FrmUnLock::comOk_Click()
{
    StatoRipristino& stato = *m_stato;
    // Reset for every run, so that the handler below closes the progress window only if this run
    // got as far as setting the flag.
    stato.mbInElab = false;
    try {
        const int riga = griLock->Riga();
        if (riga < 1 || riga > m_righe.size()) return;
        const RigaGiornale scelta = m_righe[riga - 1];
        PreparaCorsa(stato, scelta);
        // Asked before the step runs: Passo gets the state by non-const reference and may change
        // the codes that HaPasso reads.
        const bool passo = HaPasso(stato);
        Passo(stato);
        if (stato.miEsitoPasso != 1) m_avanzamento->Chiudi();
        ChiudiTestata(stato);
        // The step may have finished the job, left it as it was, or found it
        // gone: the list shows what the journal holds now.
        const QList<RigaGiornale> righe = LeggiElenco(stato.contesto, m_elenco);
        // All three conditions are needed for the closing message: a step existed, it did not stop
        // early, and its job has left the list. A step that ran but whose job is still listed ends
        // without a message.
        const bool finito = passo && stato.miEsitoPasso != 1 && PosizioneLavoro(righe, scelta) < 0;
        // A list that still has rows is refreshed before the message appears; the change to the
        // empty look waits until after it.
        if (!righe.isEmpty()) Mostra(righe);
        if (finito) msgCom({.psLabel = QStringLiteral("Elaborazione terminata"), .pbSuona = gbSuona, .pvFontSize = 24});
        if (!righe.isEmpty()) return;
        Vuoto();
        if (finito && m_testi.chiudeDopoUltimo) Scarica();
    } catch (const ErroreRuntime& errore) {
        Clessidra(false);
        if (stato.mbInElab) m_avanzamento->Chiudi();
        MsgErrfrm(errore);
    }
}
