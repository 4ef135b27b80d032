#pragma once

#include "platform/data/dbazienda.h"

#include <QString>

// The rows of the Passepartout tests on a company with its schema applied:
// invoices of an Italian private customer, of a German company with two
// co-holders and of a customer whose name Windows-1252 cannot hold; a
// collection, a purchase (never exported), an invoice with a row on a
// missing account and one dated after 31/01/2024.
void ApplicaAziendaPassepartout(DbAzienda& db, const QString& conn);
