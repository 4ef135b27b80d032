#pragma once

#include "platform/data/processopresente.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QtGlobal>

// What one program's presence entry beside a company file holds
// (presenzapropria.h), and its text: UTF-8 lines "name value" after a first
// line that gives the length and the digest of the lines that follow, so
// that a reader tells a whole entry from a damaged one, or from one it read
// while its program was rewriting it. Bytes after the declared length are
// what a longer earlier text left (the entry is rewritten in place), not part
// of it. Names the reader does not know are skipped: a later version may add
// some.
struct ContenutoPresenza {
    quint64 contatore = 0;  // raised at every rewrite: the entry is fresh while a reader sees it change
    int periodo = 0;        // milliseconds between two rewrites
    ProcessoPresente processo;
    bool esclusiva = false;  // the program is taking the file for itself (a journal switch, an upgrade)
    // The program also keeps operating-system marks of its jobs and claims,
    // which the programs of its machine that keep them too read exactly.
    bool marche = false;
    // The way the program reaches the company file (viaalfile.h): its
    // identity, its name for a message, and whether SQLite's locks taken that
    // way reach the programs of the other ways. An entry without them (an
    // older program's) reaches the file a way that cannot be told, without
    // the locks.
    QString via;
    QString nomeVia;
    bool blocchi = false;
    // It holds the presence lock on a byte of the company file (presenzafile.h).
    bool bloccoByte = false;
    QSet<quint64> lavori;  // the digests of the keys of its live jobs
    QSet<quint64> prese;   // the digests of the keys its recovery steps claim
    // False: the text is not an entry this program reads (another version's,
    // or a damaged one): it may hold any key, and be taking the file.
    bool leggibile = true;

    QByteArray Testo() const;
    // The entry `testo` holds; not `leggibile` when it is not a whole entry.
    static ContenutoPresenza DaTesto(const QByteArray& testo);

    // Whether the program holds the key `impronta`, as a job or as a claim.
    bool Tiene(quint64 impronta) const { return !leggibile || lavori.contains(impronta) || prese.contains(impronta); }
    // Whether it claims the key `impronta` for a recovery step.
    bool Prende(quint64 impronta) const { return !leggibile || prese.contains(impronta); }
};

// The name in the same folder under which the entry `nome` gets its first
// text whole before it is renamed into place: hidden, and not ending in
// ".presenza", so that no reader takes it for an entry, even when its program
// died while writing it.
inline QString NomeInScrittura(const QString& nome)
{
    return u'.' + nome + QStringLiteral(".scrittura");
}
