#pragma once

#include <QString>
#include <cstdint>

class RecDat;
struct ContestoAzienda;

// Copies, on the company, the serial numbers of the document row on which the
// recordset `nomeRsRighe` stands (fields qualified by `tabRighe`) from
// `tabMatricole` into `tabDestinazione` (Anno, `colonnaNumero`, RigLiv,
// Matricola, TipOpe), under the given year and number. A negative `rigLiv`
// keeps each serial row's RigLiv, an empty `tipoOpe` its TipOpe. Nothing is
// copied when the row's TotMatricole is not above 0.
//
// A serial number that could not be inserted is shown to the user and the copy
// goes on; the result is then false, so that the caller can roll back instead
// of committing a partial copy. True when every insert wrote its row.
bool CopiaMatricole(const ContestoAzienda& contesto, RecDat& recDat, const QString& nomeRsRighe,
                    const QString& tabMatricole, const QString& tabRighe, const QString& tabDestinazione,
                    const QString& colonnaNumero, int anno, int32_t numero, int32_t rigLiv, const QString& tipoOpe);
