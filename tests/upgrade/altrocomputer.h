#pragma once

#include "platform/data/contenutopresenza.h"
#include "platform/data/presenzapropria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QThread>
#include <atomic>
#include <thread>

// A program on another computer that has a company file open through a
// network folder that carries SQLite's locks, as the programs here see it:
// its presence entry beside the file, rewritten every 100 ms with a new
// counter while the value lives (so that it is judged alive at once), and
// removed when it ends. It keeps no lock this computer sees.
class AltroComputer {
public:
    AltroComputer(const QString& azienda, const QString& utente, const QString& postazione, const QString& computer)
        : m_voce(PresenzaPropria::Cartella(azienda) + QStringLiteral("/%1-4242-00.presenza").arg(computer))
    {
        m_contenuto.periodo = kPeriodo;
        m_contenuto.processo = {.host = computer,
                                .macchina = QStringLiteral("altra/") + computer,
                                .pid = 4242,
                                .avvio = QStringLiteral("1"),
                                .utente = utente,
                                .postazione = postazione};
        // Through a share that carries SQLite's locks (SMB with byte-range locks).
        m_contenuto.via = QStringLiteral("altra/") + computer + QStringLiteral("|0:51");
        m_contenuto.nomeVia = QStringLiteral("la cartella di rete cifs di //server/ditta su /mnt/ditta");
        m_contenuto.blocchi = true;
        QDir().mkpath(PresenzaPropria::Cartella(azienda));
        Scrivi();
        m_filo = std::thread([this] {
            while (!m_fine) {
                QThread::msleep(kPeriodo);
                Scrivi();
            }
        });
    }
    ~AltroComputer()
    {
        m_fine = true;
        m_filo.join();
        QFile::remove(m_voce);
        QDir().rmdir(QFileInfo(m_voce).path());
    }
    AltroComputer(const AltroComputer&) = delete;
    AltroComputer& operator=(const AltroComputer&) = delete;

private:
    static constexpr int kPeriodo = 100;

    void Scrivi()
    {
        ++m_contenuto.contatore;
        QSaveFile file(m_voce);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(m_contenuto.Testo());
            file.commit();
        }
    }

    const QString m_voce;
    ContenutoPresenza m_contenuto;
    std::atomic<bool> m_fine = false;
    std::thread m_filo;
};
