#include "bench/exports/piedesemplice.h"

#include <cmath>
#include <cstdlib>

namespace EsportazioniSemplici {

namespace {

// numeratore / denominatore (positive) to the nearest whole, halves away from zero.
qint64 Diviso(qint64 numeratore, qint64 denominatore)
{
    const qint64 quoziente = (std::llabs(numeratore) * 2 + denominatore) / (denominatore * 2);
    return numeratore < 0 ? -quoziente : quoziente;
}

// The kinds of VAT code that take no VAT: not taxable, exempt, excluded, out of scope.
bool Esente(const QString& tipoIva)
{
    const QString tipo = tipoIva.trimmed();
    return tipo == u"2" || tipo == u"3" || tipo == u"4" || tipo == u"5";
}

}  // namespace

void PiedeSemplice::Inizia(int decimali)
{
    m_decimali = decimali;
    m_linee.clear();
    m_iva = 0;
    m_totale = 0;
}

qint64 PiedeSemplice::Arrotondato(qint64 decimillesimi) const
{
    qint64 passo = 1;
    for (int i = m_decimali; i < 4; ++i) passo *= 10;
    return Diviso(decimillesimi, passo) * passo;
}

qint64 PiedeSemplice::Iva(qint64 imponibile, qint64 aliquotaCentesimi) const
{
    // imponibile × rate / 100, the rate in hundredths: ten-thousandths times 10^4, then to the decimals.
    qint64 passo = 1;
    for (int i = m_decimali; i < 4; ++i) passo *= 10;
    return Diviso(imponibile * aliquotaCentesimi, 10000 * passo) * passo;
}

void PiedeSemplice::Aggiungi(const QString& codice, double aliquota, const QString& tipoIva, const QString& conto,
                             qint64 importo)
{
    LineaIva* linea = nullptr;
    for (LineaIva& l : m_linee)
        if (l.codice == codice) linea = &l;
    if (!linea) {
        m_linee.append({codice, std::llround(aliquota * 100), Esente(tipoIva), 0, 0, {}});
        linea = &m_linee.last();
    }
    Conto* destinazione = nullptr;
    for (Conto& c : linea->conti)
        if (c.conto == conto) destinazione = &c;
    if (!destinazione) {
        linea->conti.append({conto, 0, 0});
        destinazione = &linea->conti.last();
    }
    const qint64 valore = Arrotondato(importo);
    linea->imponibile += valore;
    destinazione->imponibile += valore;
}

void PiedeSemplice::Calcola()
{
    for (LineaIva& linea : m_linee) {
        const qint64 aliquota = linea.esente ? 0 : linea.aliquotaCentesimi;
        linea.imposta = Iva(linea.imponibile, aliquota);
        qint64 dateAiConti = 0;
        for (qsizetype i = 0; i < linea.conti.size(); ++i) {
            Conto& c = linea.conti[i];
            const bool ultimo = i == linea.conti.size() - 1;
            c.imposta = Iva(c.imponibile, aliquota);
            // The last account closes the line: the accounts' VAT adds up to the line's.
            if (ultimo && dateAiConti + c.imposta != linea.imposta) c.imposta = linea.imposta - dateAiConti;
            dateAiConti += c.imposta;
        }
        m_iva += linea.imposta;
        m_totale += linea.imponibile + linea.imposta;
    }
}

}  // namespace EsportazioniSemplici
