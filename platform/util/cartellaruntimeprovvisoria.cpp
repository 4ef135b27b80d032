#include "platform/util/cartellaruntimeprovvisoria.h"

#include "platform/util/motivosistema.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kVariabile = "XDG_RUNTIME_DIR";

// Before the application object there is no message service: the error
// output is where the program's start speaks.
void Avvisa(const QString& testo)
{
    std::fprintf(stderr, "%s\n", testo.toLocal8Bit().constData());
}

}  // namespace

CartellaRuntimeProvvisoria::CartellaRuntimeProvvisoria(const QString& programma)
{
    if (!qEnvironmentVariableIsEmpty(kVariabile)) return;
    // mkdtemp creates the folder 0700 under a name of its own choice, never
    // one that is already there.
    QByteArray modello =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") + programma + QStringLiteral("-XXXXXX"));
    if (mkdtemp(modello.data()) == nullptr) {
        Avvisa(QStringLiteral("Impossibile creare una cartella provvisoria in %1: %2")
                   .arg(QDir::tempPath(), MotivoSistema(errno)));
        return;
    }
    m_percorso = modello;
    qputenv(kVariabile, m_percorso);
}

CartellaRuntimeProvvisoria::~CartellaRuntimeProvvisoria()
{
    Togli();
}

void CartellaRuntimeProvvisoria::Togli()
{
    if (m_percorso.isEmpty()) return;
    qunsetenv(kVariabile);
    const QString cartella = QFile::decodeName(m_percorso);
    m_percorso.clear();
    if (!QDir(cartella).removeRecursively())
        Avvisa(QStringLiteral("Impossibile togliere la cartella provvisoria %1").arg(cartella));
}
