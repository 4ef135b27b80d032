#pragma once

#include <QString>
#include <QVariant>

struct ContestoAzienda;

// Translates an internal code into the code of another accounting package
// through TabTrascod of the company (Tabella, CodInt1, CodInt2, CodInt3 ->
// CodExt). Without a row the code is its own parts joined (the parts
// gsLivelloAssente left out). While a MemoriaTrascodifiche lives every key,
// found or not, is read once; keys are compared without regard to case. An
// empty code 1 gives the empty text.
QString Trascodifica(const ContestoAzienda& contesto, const QVariant& tabella, const QString& codice1,
                     const QString& codice2, const QString& codice3);

// Keeps what Trascodifica reads for as long as it lives. An export run holds
// one, so that each key is read once in the run and the next run, in the same
// process, sees the table as it is then. One made while another lives shares
// its keys; the keys go with the outermost.
class MemoriaTrascodifiche {
public:
    MemoriaTrascodifiche();
    ~MemoriaTrascodifiche();
    MemoriaTrascodifiche(const MemoriaTrascodifiche&) = delete;
    MemoriaTrascodifiche& operator=(const MemoriaTrascodifiche&) = delete;
};
