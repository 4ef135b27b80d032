/*
 * Plays the main menu towards the programs it launches. Lancia starts a process under a new key,
 * and that key later finds the process in m_lanci and its link in m_server. Requests from a
 * program arrive in Rispondi, which answers from the settings, the parameter store or
 * EseguiFunzione; commands go the other way through InviaComando. Avvia must come before both, as
 * it creates the store and starts the server. Launches stay in m_lanci after they end, so their
 * outcome can still be asked for.
 */
#include "app/gruvola-menu/menusostitutivo.h"

#include "platform/menusocket/protocollomenu.h"
#include "platform/util/errore.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

using namespace ProtocolloMenu;

namespace {

// First half of the -P argument; the key of the launch follows it after a blank.
const QString kChiaveProgramma = QStringLiteral("CARDELLO");

QString Elenco(const QVariantList& a)
{
    QStringList parti;
    for (const QVariant& v : a) parti << DescriviVariante(v);
    return parti.join(QStringLiteral(", "));
}

}  // namespace

// The lower bound of 1 makes an empty identifier fail. main checks this before the identifier
// reaches the server or a command line.
bool IdMenuValido(const QString& idMenu)
{
    static const QRegularExpression ammesso(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return ammesso.match(idMenu).hasMatch();
}

// Calls itself through Elenco for arrays, so a list of 1 and "a" prints as: Matrice (Numero 1,
// Testo "a").
QString DescriviVariante(const QVariant& valore)
{
    // This test must come first: an invalid variant also answers true to isNull() and would be
    // printed as Null.
    if (!valore.isValid()) return QStringLiteral("Empty");
    if (valore.isNull()) return QStringLiteral("Null");
    switch (valore.typeId()) {
    case QMetaType::Bool: return valore.toBool() ? QStringLiteral("Boolean True") : QStringLiteral("Boolean False");
    case QMetaType::Int:
    case QMetaType::LongLong: return QStringLiteral("Numero ") + valore.toString();
    // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 prints as 0.3.
    case QMetaType::Double: return QStringLiteral("Numero ") + QString::number(valore.toDouble(), 'g', 15);
    case QMetaType::QDate: return QStringLiteral("Data ") + valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QVariantList: return QStringLiteral("Matrice (") + Elenco(valore.toList()) + QLatin1Char(')');
    default: return QStringLiteral("Testo \"") + valore.toString() + QLatin1Char('"');
    }
}

// The settings are moved into m_impostazioni before m_server reads the identifier from it; this
// rests on the order in which the header declares the two members. The parameter `impostazioni` is
// empty-handed from then on and must not be read.
MenuSostitutivo::MenuSostitutivo(ImpostazioniMenu impostazioni, QObject* parent)
    : QObject(parent),
      m_impostazioni(std::move(impostazioni)),
      m_server(new ServerMenu(
          m_impostazioni.idMenu,
          [this](ProgrammaMenu& p, const QString& op, const QVariantList& a) { return Rispondi(p, op, a); }, this))
{
    connect(m_server, &ServerMenu::ProgrammaScollegato, this, [this](ProgrammaMenu* p) {
        emit Evento(QStringLiteral("collegamento chiuso: %1").arg(p->chiaveSec), true);
    });
}

// Stops the programs still running, giving each up to three seconds to close before it is killed.
// This happens in the body because the processes are children of this object and are deleted after
// it.
MenuSostitutivo::~MenuSostitutivo()
{
    for (const Lancio& l : std::as_const(m_lanci)) {
        if (l.processo->state() == QProcess::NotRunning) continue;
        l.processo->terminate();
        if (!l.processo->waitForFinished(3000)) l.processo->kill();
    }
}

void MenuSostitutivo::Avvia()
{
    // The store is created before the server listens, as Rispondi uses m_parametri without
    // checking it.
    m_parametri = std::make_unique<ParametriMenu>(m_impostazioni.fileDbMenu);
    m_server->Avvia();
    emit Evento(QStringLiteral("menu principale \"%1\" in ascolto").arg(m_impostazioni.idMenu), true);
}

QString MenuSostitutivo::Lancia(const QString& nomeLavoro)
{
    // The number is used up even when the start fails, so a key is not given twice by the same
    // menu.
    const QString chiaveSec = QStringLiteral("K%1").arg(++m_numeroLanci);
    // For the first launch of frmCancFat by the menu gruvola-4321 this gives -M gruvola-4321 -P
    // "CARDELLO K1" -F frmCancFat, where CARDELLO K1 is a single argument.
    QStringList argomenti{QStringLiteral("-M"), m_impostazioni.idMenu,
                          QStringLiteral("-P"), kChiaveProgramma + QLatin1Char(' ') + chiaveSec,
                          QStringLiteral("-F"), nomeLavoro};
    if (!m_impostazioni.fileIni.isEmpty()) argomenti << QStringLiteral("-I") << m_impostazioni.fileIni;

    auto* processo = new QProcess(this);
    processo->setProcessChannelMode(QProcess::ForwardedChannels);
    // A menu without a screen starts its programs without one as well.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        processo->setProcessEnvironment(ambiente);
    }
    // Stored before the start, so that the job name is there when the program asks for
    // OpInfoLancio and the entry exists when the process ends.
    m_lanci.insert(chiaveSec, {nomeLavoro, processo});
    connect(processo, &QProcess::finished, this, [this, chiaveSec](int codice, QProcess::ExitStatus stato) {
        if (stato == QProcess::CrashExit) {
            // Set before ProgrammaTerminato goes out, as a listener may call TerminatoRegolarmente
            // straight away.
            m_lanci[chiaveSec].anomalo = true;
            emit Evento(QStringLiteral("programma %1 terminato in modo anomalo (arresto forzato o errore grave)")
                            .arg(chiaveSec));
        } else {
            // A code other than zero still counts as a regular end; the code is reported but does
            // not set `anomalo`.
            emit Evento(QStringLiteral("programma %1 terminato (codice %2)").arg(chiaveSec).arg(codice));
        }
        emit ProgrammaTerminato(chiaveSec, codice);
    });
    // The quotes serve the printed line alone. The process receives the arguments as a list and
    // needs no quoting.
    QStringList riga{m_impostazioni.programma};
    for (const QString& a : argomenti)
        riga << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    emit Evento(QStringLiteral("riga di comando di %1: %2").arg(chiaveSec, riga.join(QLatin1Char(' '))), true);
    processo->start(m_impostazioni.programma, argomenti);
    // After a failed start the entry stays in m_lanci with a process that is not running, so
    // InEsecuzione answers false for it. QProcess emits no finished() in this case.
    if (!processo->waitForStarted(10000))
        throw ErroreRuntime(
            53, QStringLiteral("Impossibile avviare %1: %2").arg(m_impostazioni.programma, processo->errorString()));
    emit Evento(QStringLiteral("lancio %1 per %2 (processo %3)").arg(chiaveSec, nomeLavoro).arg(processo->processId()));
    return chiaveSec;
}

// Answers true as well for a program still running and for an unknown key, so it says something
// about the end only after InEsecuzione has turned false.
bool MenuSostitutivo::TerminatoRegolarmente(const QString& chiaveSec) const
{
    return !m_lanci.value(chiaveSec).anomalo;
}

bool MenuSostitutivo::InEsecuzione(const QString& chiaveSec) const
{
    const auto l = m_lanci.constFind(chiaveSec);
    // A process that is still starting counts as running.
    return l != m_lanci.constEnd() && l->processo->state() != QProcess::NotRunning;
}

QVariant MenuSostitutivo::InviaComando(const QString& chiaveSec, const QString& comando, const QVariant& parametro)
{
    // A launched program can be reached once it has connected, which comes later than the return
    // of Lancia; Collegato tells when.
    ProgrammaMenu* programma = m_server->Programma(chiaveSec);
    if (!programma)
        throw ErroreRuntime(ErroreCollegamentoMenu,
                            QStringLiteral("Nessun programma collegato con la chiave %1").arg(chiaveSec));
    emit Evento(QStringLiteral("comando %1 a %2, parametro %3").arg(comando, chiaveSec, DescriviVariante(parametro)),
                true);
    const QVariant risposta = programma->InviaComando(m_impostazioni.idMenu, chiaveSec, comando, parametro);
    emit Evento(QStringLiteral("risposta %1: %2").arg(comando, DescriviVariante(risposta)), true);
    return risposta;
}

void MenuSostitutivo::ImpostaParametro(const QString& chiave, const QString& valore)
{
    m_parametri->ImpostaPar(chiave, valore);
    emit Evento(QStringLiteral("parametro %1 = \"%2\"").arg(chiave, valore), true);
}

RispostaLink MenuSostitutivo::Rispondi(ProgrammaMenu& programma, const QString& op, const QVariantList& a)
{
    if (op != OpLeggiPar) emit Evento(QStringLiteral("%1 da %2: %3").arg(op, programma.chiaveSec, Elenco(a)), true);
    // value() gives an invalid variant for a position past the end, so a request with too few
    // arguments does not read outside the list.
    if (op == OpLeggiPar) return {m_parametri->LeggiPar(a.value(0).toString(), a.value(1)), {}};
    if (op == OpDataLavoro) return {m_impostazioni.dataLavoro, {}};
    if (op == OpFileIni) return {m_impostazioni.fileIni, {}};
    if (op == OpUtente) return {m_impostazioni.utente, {}};
    if (op == OpIdPostazione) return {m_impostazioni.postazione, {}};
    if (op == OpInfoLancio) {
        // For a key that was not launched here the job name is empty, and so is the parameter
        // text; for frmCancFat it is "-F frmCancFat".
        const QString lavoro = m_lanci.value(programma.chiaveSec).nomeLavoro;
        const QString param = lavoro.isEmpty() ? QString() : QStringLiteral("-F ") + lavoro;
        return {QVariantList{param, QString(), QString(), QString(), QStringLiteral("0")}, {}};
    }
    if (op == OpEseguiFunzione) {
        QVariant parametro = a.value(2);
        const QVariant risultato = EseguiFunzione(a.value(0).toString(), parametro);
        // The parameter goes back beside the result because EseguiFunzione takes it by reference
        // and may change it, though the functions below leave it as it came.
        return {risultato, {parametro}};
    }
    // Emitted while the request is being answered, so a waiting AttendiForm learns of the window
    // before the program gets its reply.
    if (op == OpAnnunciaForm) emit FormAnnunciata(programma.chiaveSec, a.value(1).toString());
    if (op == OpConnetti || op == OpDisconnetti || op == OpAnnunciaForm || op == OpAttivaMenu
        || op == OpRitornaChiamante || op == OpAttiva || op == OpFineChiaveSec)
        return {};
    // Reached by an operation that no test above recognises; a new one needs its own case or a
    // place in the list of plain acknowledgements.
    throw ErroreRuntime(438, QStringLiteral("Operazione del menu sconosciuta: %1").arg(op));
}

QVariant MenuSostitutivo::EseguiFunzione(const QString& funzione, QVariant& parametro)
{
    // Function names are compared without regard to case. Each call yields a new number: P1, P2
    // and so on, shared by all programs of this menu.
    if (funzione.compare(QLatin1String("PrepProcCorr"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("P%1").arg(++m_numeroProcessi);
    if (funzione.compare(QLatin1String("AddSeg"), Qt::CaseInsensitive) == 0) {
        if (parametro.typeId() != QMetaType::QVariantList) return QString();
        const QVariantList seg = parametro.toList();
        // The second element comes first: the array [a,b] gives "b.a". Both texts are filled in by
        // one arg() call, so a "%1" inside an element stays as it is.
        return QStringLiteral("%1.%2").arg(seg.value(1).toString(), seg.value(0).toString());
    }
    if (funzione.compare(QLatin1String("MsgBox"), Qt::CaseInsensitive) == 0) {
        // This line is printed even without --dettagli, so the text is not lost when there is no
        // window to show Messaggio.
        emit Evento(QStringLiteral("MsgBox: ") + parametro.toString());
        emit Messaggio(parametro.toString());
        return QString();
    }
    if (funzione.compare(QLatin1String("TastiCtrl"), Qt::CaseInsensitive) == 0) return QStringLiteral("0");
    throw ErroreRuntime(438, QStringLiteral("Funzione del menu sconosciuta: %1").arg(funzione));
}
