#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Cursore;
struct ContestoAzienda;

// The lines of the three Passepartout files: ";"-separated, CR LF; a value
// holding ";" or '"' is quoted, CR and LF become blanks. Each throws
// ErroreDato for a value the file cannot carry. Codes are translated through
// the company's TabTrascod.
namespace LineePassepartout {

// A customer of the register file (the columns by the aliases of the
// register selection); `ragDdtAzienda` stands for a customer's "T".
QByteArray RigaRubrica(const ContestoAzienda& contesto, const Cursore& riga, const QString& ragDdtAzienda);

// The name of a customer: RagSoc and RagSoc2 trimmed, else Descrizione.
QString NomeCliente(const Cursore& riga);

// The columns of the movement selection, found once per query rather than
// by name on every row (the aliases of the selection).
struct ColonneMovimento {
    explicit ColonneMovimento(const Cursore& cursore);
    int anno, numReg, dataReg, causale, descrAgg, preDoc, numProt, numDoc, dataDoc, tipoCausale, rigReg;
    int gruppoPartita, mastroPartita, contoPartita, dareAvere, importo, imposta, iva, forzatura;
    int pcGruppo, pcMastro, pcConto, codTrascodifica;
};

// The head line of a movement; `cointestatari` the 16 co-holder fields (an
// invoice) or nothing (a payment: 16 empty fields, no register letter).
QByteArray RigaTestata(const ContestoAzienda& contesto, const Cursore& riga, const ColonneMovimento& c, bool fattura,
                       const QStringList& cointestatari);

// A row line; VAT rows of invoices carry their first VAT block.
QByteArray RigaMovimento(const ContestoAzienda& contesto, const Cursore& riga, const ColonneMovimento& c, bool fattura);

// The account code of a customer or a row: the translation code, else the
// three parts joined.
QString CodiceConto(const QString& codTrascodifica, const QString& gruppo, const QString& mastro, const QString& conto);

}  // namespace LineePassepartout
