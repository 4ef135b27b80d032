/*
 * Works on the name alone, not the disk: both "Clienti.TXT" and "Clienti" give "ClientiTab.txt".
 */
#include "frame/files/nomifile.h"

QString NomeFileTab(const QString& nomeFile)
{
    if (nomeFile.right(4).compare(QStringLiteral(".txt"), Qt::CaseInsensitive) == 0) {
        return nomeFile.left(nomeFile.size() - 4) + QStringLiteral("Tab.txt");
    }
    return nomeFile + QStringLiteral("Tab.txt");
}
