/*
 * Maps errno codes to short Italian reasons through one switch, with codes of like meaning sharing
 * a text.
 */
#include "platform/util/motivosistema.h"

#include <cerrno>

QString MotivoSistema(int codice)
{
    switch (codice) {
    case EACCES:
    case EPERM: return QStringLiteral("permesso negato");
    case ENOENT: return QStringLiteral("file o cartella inesistente");
    case ENOTDIR: return QStringLiteral("una parte del percorso non è una cartella");
    case EROFS: return QStringLiteral("il disco è in sola lettura");
    case ENOSPC: return QStringLiteral("il disco è pieno");
    // Kept apart from ENOSPC because a user's quota can run out while the disk still has room.
    case EDQUOT: return QStringLiteral("lo spazio concesso all'utente è esaurito");
    case EIO: return QStringLiteral("errore di lettura o scrittura del disco");
    case ENAMETOOLONG: return QStringLiteral("percorso troppo lungo");
    // EMFILE is the limit of the process, ENFILE that of the whole system.
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    // A stale handle, typical of network folders whose server no longer recognises it.
    case ESTALE: return QStringLiteral("la cartella di rete non è più raggiungibile");
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH: return QStringLiteral("la rete non risponde");
    case ENOLCK: return QStringLiteral("il file system non gestisce i blocchi");
    case EEXIST: return QStringLiteral("esiste già");
    // The number stays in the text so the cause can still be looked up.
    default: return QStringLiteral("errore di sistema n° %1").arg(codice);
    }
}
