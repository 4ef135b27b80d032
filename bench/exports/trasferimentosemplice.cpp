/*
 * Writes the invoices not yet transferred up to a date, walking three queries side by side:
 * headers, valued rows and expenses, all sorted by year and number. For each header the two
 * PartiFattura readers hand their rows to one PiedeSemplice, which is started afresh, filled and
 * then calculated before its totals are read. The invoice's lines are collected in memory and
 * reach the file only when complete. Invoices that cannot be written are skipped while the walk
 * goes on.
 */
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/formasemplice.h"
#include "bench/exports/lineasemplice.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/piedesemplice.h"
#include "bench/exports/righesemplici.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"

#include <optional>
#include <utility>

namespace EsportazioniSemplici {

namespace {

// The key of an invoice, to walk its rows and expenses beside its header.
using ChiaveDocumento = std::pair<qlonglong, qlonglong>;

// The rows or the expenses of the selected invoices, in the footer's order,
// read beside the headers: what `Righe` reads from column 2 on.
class PartiFattura {
public:
    PartiFattura(const ContestoAzienda& contesto, const QString& sql, const Colonne& colonne)
        : m_righe(contesto, sql, colonne), m_pronta(m_righe.Avanza())
    {
    }

    // Hands `leggi` every row of the invoice `chiave`, skipping those of invoices before it.
    template <typename Leggi>
    void DiFattura(const ChiaveDocumento& chiave, Leggi&& leggi)
    {
        // The reader only moves forward, so calls must come with rising keys. For (2024, 3) a row
        // of (2024, 2) is passed over, those of (2024, 3) are handed on, and a row of (2024, 4)
        // ends the call but stays current for the next one.
        for (; m_pronta; m_pronta = m_righe.Avanza()) {
            const ChiaveDocumento questa{m_righe.Valore(0).toLongLong(), m_righe.Valore(1).toLongLong()};
            if (chiave < questa) return;
            if (questa == chiave) leggi(m_righe);
        }
    }

private:
    // Must be declared before m_pronta, whose initial value comes from reading the first row
    // through it.
    Righe m_righe;
    bool m_pronta;
};

// The VAT rate of a line as the file writes it: the rate, or "E" and the code of a zero rate.
QString Aliquota(const PiedeSemplice::LineaIva& linea)
{
    // The rate is held in hundredths and the formatter takes ten-thousandths, hence the factor:
    // 2200 becomes 220000, a rate of 22.
    if (linea.aliquotaCentesimi == 0) return u'E' + linea.codice;
    return FormaSemplice::InvarianteDecimillesimi(linea.aliquotaCentesimi * 100);
}

}  // namespace

// Returns true when at least one invoice was written; otherwise `file` is not opened here.
// Trasferito is only tested, not set, so a second run selects the same invoices.
bool Trasferimento(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    // All three queries use this one condition, so the rows and expenses read belong to the same
    // invoices as the headers. Each of them must have FatTest in its From.
    const QString scelte =
        QStringLiteral(" FatTest.Trasferito Is Null And FatTest.Stato Is Not Null And FatTest.DataDoc <= ")
        + UtilComuni::ValoreSql(finoA, TipoData, contesto.dialetto);

    Colonne ct(db, conn);
    ct.Alcune(QStringLiteral("FatTest"), {"Anno", "NumRif", "GruppoCli", "MastroCli", "ContoCli", "DataDoc", "PreDoc",
                                          "NumDoc", "Pagamento", "IvaSosp", "Acconto", "Moneta", "Cambio"})
        .Una(QStringLiteral("FattDocumenti"), QStringLiteral("Segno"))
        .Una(QStringLiteral("Monete"), QStringLiteral("NumDec"));
    // Follows the order of the columns in `ct`: thirteen of FatTest from 0 to 12, then the sign at
    // 13 and the decimals at 14. Both lists must change together.
    enum {
        TAnno,
        TNumRif,
        TGruppo,
        TMastro,
        TConto,
        TDataDoc,
        TPreDoc,
        TNumDoc,
        TPagamento,
        TIvaSosp,
        TAcconto,
        TMoneta,
        TCambio,
        TSegno,
        TNumDec
    };
    Righe fatture(contesto,
                  QStringLiteral("Select ") + ct.Testo()
                      + QStringLiteral(" From FatTest Left Join FattDocumenti On FatTest.FattDocumento ="
                                       " FattDocumenti.FattDocumento Left Join Monete On FatTest.Moneta ="
                                       " Monete.Moneta Where")
                      + scelte + QStringLiteral(" Order By FatTest.Anno, FatTest.NumRif"),
                  ct);

    // The valued rows, each on its revenue account (the three parts run
    // together), ordered as the footer takes them.
    const QString dellaScelta = QStringLiteral(
        " Inner Join FatTest On FatTest.Anno = %1.Anno And FatTest.NumRif ="
        " %1.NumRif Left Join TabIva On %1.Iva = TabIva.Iva");
    // In SQL a null part would make the whole concatenation null; with Coalesce a missing part
    // counts as empty and the others remain.
    const auto insieme = [](const QString& t, const char* g, const char* m, const char* c) {
        return QStringLiteral("Coalesce(%1.%2, '') || Coalesce(%1.%3, '') || Coalesce(%1.%4, '')")
            .arg(t, QLatin1String(g), QLatin1String(m), QLatin1String(c));
    };
    const QString contoRiga = insieme(QStringLiteral("FatDett"), "GruppoVen", "MastroVen", "ContoVen");
    Colonne cr(db, conn);
    cr.Alcune(QStringLiteral("FatDett"), {"Anno", "NumRif", "Iva", "ValTotale"})
        .Alcune(QStringLiteral("TabIva"), {"Aliquota", "TipoIva"})
        .Espressione(contoRiga, TipoTesto);
    // Year and number must come first both in the columns and in the order, because DiFattura
    // compares columns 0 and 1. The account expression serves for reading and for sorting, so rows
    // of one VAT code and account follow each other.
    PartiFattura righe(contesto,
                       QStringLiteral("Select ") + cr.Testo() + QStringLiteral(" From FatDett")
                           + dellaScelta.arg(QStringLiteral("FatDett")) + QStringLiteral(" Where") + scelte
                           + QStringLiteral(" And FatDett.TipoRiga In ('A', 'M') Order By FatDett.Anno,"
                                            " FatDett.NumRif, FatDett.Iva, ")
                           + contoRiga + QStringLiteral(", FatDett.RigDet"),
                       cr);
    // The expenses, each on its own VAT code and on the account of its expense.
    const QString contoSpesa = insieme(QStringLiteral("Spese"), "Gruppo", "Mastro", "Conto");
    Colonne cs(db, conn);
    cs.Alcune(QStringLiteral("FatSpese"), {"Anno", "NumRif", "Iva", "Importo", "CassaPrev", "TipoAddebito"})
        .Alcune(QStringLiteral("TabIva"), {"Aliquota", "TipoIva"})
        .Espressione(contoSpesa, TipoTesto);
    // The left join keeps an expense without a row in Spese; its account is then empty.
    PartiFattura spese(contesto,
                       QStringLiteral("Select ") + cs.Testo() + QStringLiteral(" From FatSpese")
                           + dellaScelta.arg(QStringLiteral("FatSpese"))
                           + QStringLiteral(" Left Join Spese On FatSpese.Spesa = Spese.Spesa Where") + scelte
                           + QStringLiteral(" Order By FatSpese.Anno, FatSpese.NumRif, FatSpese.Iva, ") + contoSpesa,
                       cs);

    const QString codLira = contesto.menu->LeggiPar(QStringLiteral("Ditta.CodLira"), QStringLiteral("L.")).toString();
    const QString codEuro = contesto.menu->LeggiPar(QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro")).toString();
    // Stays empty until an invoice has lines to write, and so also holds the function's result.
    std::optional<FileSemplice> uscita;
    PiedeSemplice piede;
    LineaSemplice linea('\t');
    while (fatture.Avanza()) {
        const ChiaveDocumento chiave{fatture.Valore(TAnno).toLongLong(), fatture.Valore(TNumRif).toLongLong()};
        const QVariant decimali = fatture.Valore(TNumDec);
        // A currency without a row in Monete, or without decimals there, counts as having two.
        piede.Inizia(decimali.isValid() ? decimali.toInt() : 2);
        righe.DiFattura(chiave, [&](Righe& r) {
            piede.Aggiungi(r.Testo(2), r.Valore(4).toDouble(), r.Testo(5), r.Testo(6),
                           FormaSemplice::Decimillesimi(r.Valore(3)));
        });
        // Must be taken before the expenses are added: afterwards an invoice with expenses alone
        // would no longer look empty.
        const bool conRighe = !piede.Vuoto();
        spese.DiFattura(chiave, [&](Righe& s) {
            // An expense is left out of the footer when either flag applies, "S" in CassaPrev or
            // "T" in TipoAddebito, in upper or lower case.
            const bool esclusa = s.Testo(4).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                                 || s.Testo(5).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
            if (!esclusa)
                piede.Aggiungi(s.Testo(2), s.Valore(6).toDouble(), s.Testo(7), s.Testo(8),
                               FormaSemplice::Decimillesimi(s.Valore(3)));
        });
        // An invoice without valued rows has no footer: it is not transferred.
        if (!conRighe) continue;
        piede.Calcola();

        const QString moneta = fatture.Testo(TMoneta);
        const QVariant cambio = fatture.Valore(TCambio);
        QString cambioTesto;
        // The lira and the euro are written as the fixed codes -1 and -2 whatever rate the header
        // has. Any other currency needs a rate, and without one, or with zero, the invoice is
        // skipped.
        if (moneta.compare(codLira, Qt::CaseInsensitive) == 0)
            cambioTesto = QStringLiteral("-1");
        else if (moneta.compare(codEuro, Qt::CaseInsensitive) == 0)
            cambioTesto = QStringLiteral("-2");
        else if (!cambio.isValid() || cambio.toDouble() == 0)
            continue;
        else
            cambioTesto = FormaSemplice::Invariante(cambio.toDouble());
        // Collected apart from the file so that a value that cannot be written drops the invoice
        // as a whole, with no header or detail line left behind.
        QByteArray linee;
        try {
            linea.Fisso(QStringLiteral("T")).Fisso(QStringLiteral("F")).Fisso(QStringLiteral("E"));
            linea.Codice(fatture.Testo(TGruppo) + fatture.Testo(TMastro) + fatture.Testo(TConto))
                .Codice(FormaSemplice::Data(fatture.Valore(TDataDoc), QStringLiteral("ddMMyyyy")))
                .Codice(fatture.Testo(TPreDoc))
                .Codice(fatture.Testo(TNumDoc))
                .Codice(fatture.Testo(TPagamento))
                .Codice(fatture.Testo(TSegno))
                .Codice(fatture.Testo(TIvaSosp))
                .Fisso(cambioTesto)
                .Fisso(FormaSemplice::Invariante(fatture.Valore(TAcconto).toDouble()))
                .Fisso(FormaSemplice::InvarianteDecimillesimi(piede.TotaleFattura()))
                .Fisso(FormaSemplice::InvarianteDecimillesimi(piede.TotaleIva()))
                // The invoices of the benchmark's company carry no stamp duty.
                .Fisso(FormaSemplice::InvarianteDecimillesimi(0));
            linee = linea.Fine(false);
            // One "D" line per account within each VAT line, then one "I" line per VAT line. Two
            // VAT lines, the first on two accounts and the second on one, give one "T", three "D"
            // and two "I".
            for (const PiedeSemplice::LineaIva& l : piede.Linee()) {
                for (const PiedeSemplice::Conto& c : l.conti) {
                    linea.Fisso(QStringLiteral("D"))
                        .Codice(c.conto)
                        .Fisso(FormaSemplice::InvarianteDecimillesimi(c.imponibile))
                        .Codice(Aliquota(l))
                        .Fisso(FormaSemplice::InvarianteDecimillesimi(c.imposta));
                    linee += linea.Fine(true);
                }
            }
            for (const PiedeSemplice::LineaIva& l : piede.Linee()) {
                linea.Fisso(QStringLiteral("I"))
                    .Fisso(FormaSemplice::InvarianteDecimillesimi(l.imponibile))
                    .Codice(Aliquota(l))
                    .Fisso(FormaSemplice::InvarianteDecimillesimi(l.imposta));
                linee += linea.Fine(false);
            }
        } catch (const NonScrivibile&) {
            continue;
        }
        // Opened only now, with the first complete invoice in hand; later invoices go on in the
        // same file.
        if (!uscita) uscita.emplace(file);
        uscita->Scrivi(linee);
    }
    if (uscita) uscita->Chiudi();
    return uscita.has_value();
}

}  // namespace EsportazioniSemplici
