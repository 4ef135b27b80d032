#pragma once

#include <QString>

class DbAzienda;

// Tops up a company (the export benchmark company, or any company with the
// schema) with the master data of one van-sales agent `agente`: `clienti`
// customers of that agent (accounts "TV" "01" "000001" ...) spread over four
// price lists "TV1" ... "TV4", `articoli` articles ("TVA000001" ...) over the
// demo's article groups, `prezzi` current price rows spread evenly over those
// lists, and for each customer one special price and one group discount.
// The same arguments give the same rows.
void GeneraTentataVendita(DbAzienda& db, const QString& conn, const QString& agente, int clienti, int articoli,
                          int prezzi);
