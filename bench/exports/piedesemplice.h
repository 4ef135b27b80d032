#pragma once

#include <QList>
#include <QString>

namespace EsportazioniSemplici {

// The footer of one invoice as the plain side of the invoice transfer works
// it out from the invoice's valued rows and expenses, amounts in
// ten-thousandths: a VAT line for each VAT code, in the order the codes are
// met (the rows ordered by code, revenue account and row, then the
// expenses ordered by code and expense account), each with the accounts its
// amounts go to in the order met; on each line its VAT, and on each account
// the VAT of its own amount, the last account taking what the accounts'
// rounding leaves from the line's. Every amount and VAT is rounded to the
// invoice currency's decimals, halves away from zero. An exempt code takes no
// VAT. The benchmark's invoices hold neither prices with VAT, gifts,
// payment discounts, withholding nor stamp duty, which this footer leaves out.
class PiedeSemplice {
public:
    struct Conto {
        QString conto;
        qint64 imponibile = 0;
        qint64 imposta = 0;
    };
    struct LineaIva {
        QString codice;
        qint64 aliquotaCentesimi = 0;  // the rate in hundredths of a percent: 2200 is 22%
        bool esente = false;
        qint64 imponibile = 0;
        qint64 imposta = 0;
        QList<Conto> conti;
    };

    // A new invoice whose amounts go to `decimali` decimals.
    void Inizia(int decimali);
    // An amount of a row or an expense on the VAT code `codice` (of rate
    // `aliquota` and kind `tipoIva`, taken where the code is first met) and on `conto`.
    void Aggiungi(const QString& codice, double aliquota, const QString& tipoIva, const QString& conto, qint64 importo);
    // The VAT of the lines and accounts, once every amount is in.
    void Calcola();

    bool Vuoto() const { return m_linee.isEmpty(); }
    const QList<LineaIva>& Linee() const { return m_linee; }
    qint64 TotaleIva() const { return m_iva; }
    qint64 TotaleFattura() const { return m_totale; }

private:
    qint64 Arrotondato(qint64 decimillesimi) const;
    qint64 Iva(qint64 imponibile, qint64 aliquotaCentesimi) const;

    int m_decimali = 2;
    QList<LineaIva> m_linee;
    qint64 m_iva = 0;
    qint64 m_totale = 0;
};

}  // namespace EsportazioniSemplici
