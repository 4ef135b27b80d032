#include "platform/data/permessiazienda.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

PermessiAzienda::PermessiAzienda(const QString& azienda)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(azienda).constData(), &info) != 0) return;
    m_modo = info.st_mode & 0666;
    m_proprietario = info.st_uid;
    m_gruppo = info.st_gid;
    m_noto = true;
}

bool PermessiAzienda::DaiAFile(int descrittore) const
{
    bool dati = !m_noto || ::geteuid() != 0 || ::fchown(descrittore, m_proprietario, m_gruppo) == 0;
    dati = ::fchmod(descrittore, m_modo) == 0 && dati;
    return dati;
}

bool PermessiAzienda::DaiACartella(const QString& cartella) const
{
    // The search bit where the read one is: a folder that can be read but not entered serves nobody.
    mode_t modo = m_modo | ((m_modo & 0444) >> 2);
    const QByteArray percorso = QFile::encodeName(cartella);
    // The set-group-ID bit it got from the company's folder stays: what is
    // then created in it takes that folder's group, the one of the company's
    // users, instead of each creating user's own.
    struct stat info = {};
    if (::stat(percorso.constData(), &info) == 0) modo |= info.st_mode & S_ISGID;
    bool dati = !m_noto || ::geteuid() != 0 || ::chown(percorso.constData(), m_proprietario, m_gruppo) == 0;
    dati = ::chmod(percorso.constData(), modo) == 0 && dati;
    return dati;
}
