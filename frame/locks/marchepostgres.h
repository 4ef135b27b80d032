#pragma once

#include "frame/locks/sedemarche.h"

#include <QString>

class DbAzienda;

// The live marks of a PostgreSQL company: session-level advisory locks on the
// company connection, keyed by the digest of kind and year and by the number
// (the two-key form, objsubid 2 in pg_locks). The server drops them when the
// session ends, so when the program ends or dies. A job's mark is a shared
// lock, a claim an exclusive one; the two are held apart, as the session keeps
// them. A lock taken inside a transaction stays when it is rolled back: the
// mark then outlives its row, which only delays a recovery.
//
// Who holds a mark travels with the session: before its first mark the
// program names itself in the session's application_name, "cardello|" and
// its user, workstation and host name, each percent-encoded and followed by
// "|" (the server keeps 63 bytes of it: a name cut short names nobody).
class MarchePostgres : public SedeMarche {
public:
    MarchePostgres(DbAzienda& db, const QString& connessione);

    bool Cambia(const ChiaveLavoro& chiave, TenuteMarca prima, TenuteMarca dopo) override;
    std::function<bool(const ChiaveLavoro&)> LettoreAltrui() override;
    bool Altrui(const ChiaveLavoro& chiave) override;
    std::optional<TitolareLavoro> Titolare(const ChiaveLavoro& chiave) override;

private:
    bool Funzione(const char* funzione, const ChiaveLavoro& chiave);
    void Nomina();

    DbAzienda& m_db;
    QString m_connessione;
    bool m_nominata = false;
};
