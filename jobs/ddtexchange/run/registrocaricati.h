#pragma once

#include "frame/core/contestoazienda.h"

#include <QDate>
#include <QString>
#include <optional>

// What names a DDT in an exchange file: the writer's year and number, its
// document number (0 for none), its date and its customer account.
struct OrigineDdt {
    int anno = 0;
    long numero = 0;
    long numDoc = 0;
    QDate data;
    QString gruppo;
    QString mastro;
    QString conto;

    // "DDT Anno 2024 Numero 1 del file"
    QString Nome() const;
};

// A DDT of a file that the company already holds from an earlier load, under
// its local key:
//   Completo        its rows are in place (a loaded DDT, or one whose commit the
//                   recovery can finish): a new load skips it;
//   Incompleto      header and expenses without rows and without a lock row
//                   (its load stopped at its start and the recovery gave its
//                   staged rows up): a new load writes it again under its key;
//   InElaborazione  without rows, under its lock row (a load still going, or one
//                   that ended and waits for the recovery): no load may touch it.
struct DdtCaricato {
    enum Stato { Completo, Incompleto, InElaborazione };
    int anno = 0;
    long numero = 0;
    Stato stato = Completo;
};

// The record of the DDTs the import created (table DdtCaricati): a DDT of a
// file is the same when its year, number, document number, date and customer
// all match.
namespace RegistroCaricati {

// The DDT of the company that came from `origine`; nothing when none did (or
// when the DDT it gave is no longer there).
std::optional<DdtCaricato> Cerca(const ContestoAzienda& contesto, const OrigineDdt& origine);

// Records that `origine` gave the DDT `anno`/`numero`, replacing an older
// record of the same origin; to run in the transaction that writes its header.
void Registra(const ContestoAzienda& contesto, const OrigineDdt& origine, int anno, long numero);

// Forgets the origin of the DDT `anno`/`numero` (a DDT the load removed).
void Cancella(const ContestoAzienda& contesto, int anno, long numero);

}  // namespace RegistroCaricati
