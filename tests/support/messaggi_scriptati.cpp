/*
 * Stands in for the user's side of the message service in a test: answers are queued in advance
 * and each question takes the next one. The four kinds of question share a single queue, so
 * answers must be prepared in the order the program will ask. Whatever was shown is kept with its
 * answer for later checks, and a missing, mismatched or leftover answer fails the test without
 * stopping it.
 */
#include "tests/support/messaggi_scriptati.h"

#include "frame/messages/titolo_applicazione.h"

#include <gtest/gtest.h>

const char* NomeTipo(MessaggiScriptati::Tipo tipo)
{
    switch (tipo) {
    case MessaggiScriptati::Tipo::MsgCom: return "msgCom";
    case MessaggiScriptati::Tipo::MsgBox: return "finestra di sistema";
    case MessaggiScriptati::Tipo::InputBox: return "richiesta di testo";
    case MessaggiScriptati::Tipo::SceltaCartella: return "scelta cartella";
    }
    return "?";
}

MessaggiScriptati::MessaggiScriptati()
{
    ImpostaServizioMessaggi(this);
}

// Unregisters first, so that no later message reaches a destroyed object. Answers still queued
// mean that an expected question never came, and each one is reported as a failure.
MessaggiScriptati::~MessaggiScriptati()
{
    ImpostaServizioMessaggi(nullptr);
    for (const Risposta& r : std::as_const(m_risposte)) {
        ADD_FAILURE() << "Risposta preparata e mai usata (" << NomeTipo(r.tipo)
                      << "): " << r.valore.toString().toStdString();
    }
}

MessaggiScriptati& MessaggiScriptati::Rispondi(int pulsante)
{
    m_risposte.append({Tipo::MsgCom, pulsante});
    return *this;
}

MessaggiScriptati& MessaggiScriptati::RispondiBox(int risposta)
{
    m_risposte.append({Tipo::MsgBox, risposta});
    return *this;
}

MessaggiScriptati& MessaggiScriptati::RispondiTesto(const QString& testo)
{
    m_risposte.append({Tipo::InputBox, testo});
    return *this;
}

MessaggiScriptati& MessaggiScriptati::RispondiCartella(const QString& percorso)
{
    m_risposte.append({Tipo::SceltaCartella, percorso});
    return *this;
}

QStringList MessaggiScriptati::Testi() const
{
    QStringList testi;
    for (const Mostrato& m : m_mostrati) testi.append(m.testo);
    return testi;
}

const MessaggiScriptati::Mostrato& MessaggiScriptati::Ultimo() const
{
    // Static, so that the reference returned for an empty list stays valid. A reference to a real
    // entry lasts only until another message is appended.
    static const Mostrato nessuno;
    if (m_mostrati.isEmpty()) {
        ADD_FAILURE() << "Nessun messaggio mostrato";
        return nessuno;
    }
    return m_mostrati.last();
}

// Returns the next queued answer, or `ripiego` after reporting a failure, so that the program
// under test can carry on. An answer of the wrong kind is consumed too: with a text answer queued
// before a folder answer, a folder question fails and discards the text, and the next folder
// question gets its answer.
QVariant MessaggiScriptati::Prossima(Tipo tipo, const QString& testo, const QVariant& ripiego)
{
    if (m_risposte.isEmpty()) {
        ADD_FAILURE() << "Nessuna risposta preparata per la domanda (" << NomeTipo(tipo)
                      << "): " << testo.toStdString();
        return ripiego;
    }
    const Risposta r = m_risposte.takeFirst();
    if (r.tipo != tipo) {
        ADD_FAILURE() << "Preparata una risposta per " << NomeTipo(r.tipo) << " ma la domanda e' una " << NomeTipo(tipo)
                      << ": " << testo.toStdString();
        return ripiego;
    }
    return r.valore;
}

int MessaggiScriptati::MostraMsgCom(const RichiestaMsgCom& richiesta)
{
    Mostrato m;
    m.tipo = Tipo::MsgCom;
    m.testo = richiesta.psLabel;
    m.pulsanti.append(richiesta.psCom1);
    if (richiesta.pvCom2) {
        m.pulsanti.append(*richiesta.pvCom2);
        // A third button counts only when there is a second.
        if (richiesta.pvCom3) m.pulsanti.append(*richiesta.pvCom3);
    }
    m.titolo = richiesta.pvTitolo.value_or(TitoloApplicazione());
    m.richiesta = richiesta;
    // Answer 0 stands for no button pressed, and leaves the queue untouched.
    if (m_giaAperto) {
        m.risposta = 0;
    } else if (m.pulsanti.size() == 1) {
        m.risposta = 1;
    } else {
        // Without a usable answer the last button is taken, as with 3 for a message of three
        // buttons. A message with one button never reaches the queue, so no answer should be
        // prepared for it.
        m.risposta =
            Prossima(Tipo::MsgCom, m.testo + " [" + m.pulsanti.join(" | ") + "]", static_cast<int>(m.pulsanti.size()));
    }
    m_mostrati.append(m);
    return m.risposta.toInt();
}

int MessaggiScriptati::MostraMsgBox(const QString& testo, int pulsanti, int icona, const QString& titolo)
{
    Mostrato m;
    m.tipo = Tipo::MsgBox;
    m.testo = testo;
    m.titolo = titolo;
    m.pulsantiSistema = pulsanti;
    m.icona = icona;
    // A yes/no box has no cancel button, so its fallback is No. A box with only Ok answers itself
    // and takes nothing from the queue.
    const int ripiego = pulsanti == MbSiNo ? RispNo : RispAnnulla;
    m.risposta = pulsanti == MbOk ? QVariant(RispOk) : Prossima(Tipo::MsgBox, testo, ripiego);
    m_mostrati.append(m);
    return m.risposta.toInt();
}

QString MessaggiScriptati::MostraInputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    Mostrato m;
    m.tipo = Tipo::InputBox;
    m.testo = prompt;
    m.titolo = titolo;
    m.predefinito = predefinito;
    // The fallback is empty text, not `predefinito`: a test that wants the proposed text must
    // queue it.
    m.risposta = Prossima(Tipo::InputBox, prompt, QString());
    m_mostrati.append(m);
    return m.risposta.toString();
}

QString MessaggiScriptati::MostraSceltaCartella(const QString& titolo)
{
    Mostrato m;
    m.tipo = Tipo::SceltaCartella;
    m.testo = titolo;
    m.titolo = titolo;
    m.risposta = Prossima(Tipo::SceltaCartella, titolo, QString());
    m_mostrati.append(m);
    return m.risposta.toString();
}
