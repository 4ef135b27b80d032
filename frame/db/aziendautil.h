#pragma once

#include <QString>

class DbAzienda;
struct ContestoAzienda;

// After a statement run with DbAzienda::Execute on `connessione`: false,
// with `messaggio` shown to the user ("&Ok"), when it affected fewer than
// `minimo` records; true otherwise.
bool ControllaRecordAggiornati(DbAzienda& db, const QString& connessione, const QString& messaggio, long minimo);

// True when `tabella` of the company database has the column `campo` (names
// without regard to case); a missing table or column, or a connection that is not open,
// gives false; a catalogue that cannot be read raises ErroreRuntime. A blank connection means gsNomeConn.
bool EsisteCampo(const QString& tabella, const QString& campo, const QString& connessione = QString());
// The same on the company of `contesto`; no database open gives false.
bool EsisteCampo(const ContestoAzienda& contesto, const QString& tabella, const QString& campo);
