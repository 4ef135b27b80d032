#pragma once

#include "engines/footer/scive.h"
#include "platform/util/currency.h"

#include <QString>
#include <QVariant>

class RecDat;
struct ContestoAzienda;

// Small helpers shared by the steps of the footer calculation.
namespace Piede {

// The key of the VAT line that collects the expenses whose VAT follows the goods.
inline const QString ChiaveDaRipartire = QStringLiteral("~§~Ç");

// Codes and flags compare without regard to case; a flag is on only when it reads "S".
bool Uguale(const QVariant& valore, const QString& codice);
// VAT types "2" to "5" are exempt.
bool Esente(const QString& tipoIva);
// A company parameter from the parameter store of the company's menu (empty default).
QString ParametroDitta(const ContestoAzienda& contesto, const QString& chiave);
// amount × factor and amount × percentage ÷ 100, exact, rounded to the decimals with mode "A".
Currency Moltiplica(Currency importo, double fattore, int decimali);
Currency Percentuale(Currency importo, double percentuale, int decimali);

// The attributes a new VAT line takes from its VAT code.
struct AttributiIva {
    QString descrizione;
    QString descrLunga;
    QString descrMemo;
    QString tipoIva;
    Currency aliquota;
    bool esente = false;
    QString applBolloEse;
};
// The TabIva columns ("TabIva.Aliquota", ...) of the current row of a recordset.
AttributiIva LeggiAttributiIva(const RecDat& rs, const QString& nome);
// The pooled line "Da ripartire": no VAT type, rate 0, not exempt.
AttributiIva AttributiDaRipartire(const QString& applBolloEse);

// The VAT line of the key, created with the attributes when it is missing;
// a line that exists keeps the attributes it was created with.
scIva& AssicuraIva(scIve& ive, const QString& chiave, const AttributiIva& attributi);
// The counter-account and its item for the centre and accrual, created when missing.
void AssicuraConto(scIva& riga, const QString& conto, const QString& centro, const QString& competenza);
// Adds the amount to the member of the VAT line, of its counter-account and of the item.
void Aggiungi(scIva& riga, Currency ImportiIva::*membro, const QString& conto, const QString& centro,
              const QString& competenza, Currency importo);

}  // namespace Piede
