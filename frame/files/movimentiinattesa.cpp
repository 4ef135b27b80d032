#include "frame/files/movimentiinattesa.h"

#include "platform/util/errore.h"

#include <QDataStream>

void MovimentiInAttesa::errore() const
{
    throw ErroreRuntime(
        75, QStringLiteral("Impossibile scrivere l'elenco dei movimenti in attesa: ") + m_file.errorString());
}

void MovimentiInAttesa::Aggiungi(const MovimentoInAttesa& m)
{
    if (!m_file.isOpen() && !m_file.open()) errore();
    QDataStream uscita(&m_file);
    uscita << m.chiave << qint32(m.file) << m.linee << bool(m.motivo) << m.motivo.value_or(QString()) << m.anagrafiche;
    if (uscita.status() != QDataStream::Ok) errore();
    ++m_numero;
}

void MovimentiInAttesa::Rileggi(const std::function<void(const MovimentoInAttesa&)>& azione)
{
    if (m_numero == 0) return;
    if (!m_file.flush() || !m_file.seek(0)) errore();
    QDataStream ingresso(&m_file);
    for (qsizetype letti = 0; letti < m_numero; ++letti) {
        MovimentoInAttesa m;
        qint32 file = 0;
        bool rifiutato = false;
        QString motivo;
        ingresso >> m.chiave >> file >> m.linee >> rifiutato >> motivo >> m.anagrafiche;
        if (ingresso.status() != QDataStream::Ok) errore();
        m.file = file;
        if (rifiutato) m.motivo = motivo;
        azione(m);
    }
}
