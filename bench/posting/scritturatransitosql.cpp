/*
 * Stores one registration in the transit tables: Scrivi inserts the header, then the account rows,
 * then the VAT rows, all under the year and number it is given. Dates, document and protocol come
 * from the invoice's header, accounts and amounts from the registration. ProssimoNumero reserves
 * nothing: it returns the same number until a header with it has been inserted. No transaction is
 * opened here, so what happens to rows written before a failure is up to the caller.
 */
#include "bench/posting/scritturatransitosql.h"

#include <QDate>

namespace {

// A Null of the type of `valore`, for a column that takes such values.
QVariant NulloCome(const QVariant& valore)
{
    // A QVariant built from a type alone is a Null of that type: an int gives a Null integer. An
    // invalid value has no type to copy, hence the text.
    return valore.isValid() ? QVariant(valore.metaType()) : TestoNullo();
}

// The value, or a Null of text where there is none.
QVariant TestoONullo(const QVariant& valore)
{
    // A Null that already has a type is valid for QVariant and passes unchanged; what is replaced
    // is the variant with no type at all.
    return valore.isValid() ? valore : TestoNullo();
}

// An amount in cents as the amount columns take it.
QVariant Euro(qint64 centesimi)
{
    // The cast comes before the division, which would otherwise drop the cents: 1999 gives 19.99,
    // not 19.
    return double(centesimi) / 100;
}

}  // namespace

// Placeholders are filled by position, so each column list has to stay in step with the list of
// values in Scrivi. Some columns have a literal and no bound value: Cambio is 1, the
// non-deductible amounts are 0 and the VAT rows' TipoPartita is '3'. Adding a placeholder for one
// of them shifts every value after it.
ScritturaTransitoSql::ScritturaTransitoSql(QSqlDatabase& db)
    : m_numero(db, QStringLiteral("SELECT COALESCE(MAX(NumReg), 0) + 1 FROM MovPnTesFatt WHERE Anno = ?")),
      m_testata(db, QStringLiteral(
                        "INSERT INTO MovPnTesFatt (Anno, NumReg, DataReg, Causale, InValuta, DescrAgg, Pagamento, "
                        "PreDoc, NumDoc, DataDoc, PreProt, NumProt, DataProt, PreDocOrig, NumDocOrig, DataDocOrig, "
                        "Moneta, Cambio, PeriodoIva, AnnoIva, AnnoFat, NumRifFat, RagRB, Banca, RifAnniPrec, "
                        "BlackList, Contratto, CIG, CUP, IvaPerCassa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
      m_riga(db, QStringLiteral(
                     "INSERT INTO MovPnDettFatt (Anno, NumReg, RigReg, RigLiv, PreProt, NumProt, DataProt, PreDoc, "
                     "NumDoc, DataDoc, TipoPartita, GruppoPartita, MastroPartita, ContoPartita, TipoCPartita, "
                     "GruppoCPartita, MastroCPartita, ContoCPartita, DareAvere, ImportoMon, Importo, ImpostaMon, "
                     "Imposta, ImpostaIndetrMon, ImpostaIndetr, Cambio, Iva, CentroDiCosto, Forzatura, BlackList, "
                     "IvaPerCassa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                     "1, ?, ?, ?, ?, ?)")),
      m_iva(db, QStringLiteral(
                    "INSERT INTO MovPnIvaFatt (Anno, NumReg, RigaIva, TipoPartita, GruppoPartita, MastroPartita, "
                    "ContoPartita, Iva, ImponibileMon, Imponibile, ImpostaMon, Imposta, ImpVentilazione, "
                    "ImponibileNDMon, ImponibileND, ImpostaNDMon, ImpostaND) VALUES (?, ?, ?, '3', ?, ?, ?, ?, ?, ?, "
                    "?, ?, 0, 0, 0, 0, 0)"))
{
}

long ScritturaTransitoSql::ProssimoNumero(int anno)
{
    // Numbers run within the year. MAX returns a row even when the year has no registrations, and
    // COALESCE turns its Null into 0, so the first number is 1.
    QSqlQuery& q = m_numero.Esegui({anno});
    const long numero = q.next() ? static_cast<long>(q.value(0).toLongLong()) : 1;
    // Closes the SELECT on MovPnTesFatt before Scrivi inserts into the same table.
    q.finish();
    return numero;
}

void ScritturaTransitoSql::Scrivi(const TestataFatturaSql& t, const RegistrazioneSql& r, long numReg)
{
    // QVariant has no constructor for long, and passing one would be ambiguous; hence the
    // conversions to qlonglong here and below.
    const qlonglong numero = numReg;
    const qlonglong protocollo = t.numero;
    // The main registration carries the invoice's payment, original
    // document, VAT period and references; the others only what identifies them.
    const auto principale = [&r](const QVariant& valore) { return r.principale ? valore : NulloCome(valore); };
    // The invoice's date serves as registration, document and protocol date, and its prefix as
    // that of document and protocol. Cambio has no value in this list: PeriodoIva follows Moneta
    // directly. Outside the main registration, the values passed through `principale` become Nulls
    // of their own type, so a missing original date is still bound as a date.
    m_testata.Esegui({t.anno,
                      numero,
                      t.data,
                      r.causale,
                      TestoONullo(r.inValuta),
                      TestoONullo(r.descrAgg),
                      principale(TestoONullo(t.pagamento)),
                      t.preDoc,
                      t.numDoc,
                      t.data,
                      t.preDoc,
                      protocollo,
                      t.data,
                      principale(TestoONullo(t.preDocOrig)),
                      principale(t.numDocOrig.isValid() ? t.numDocOrig : TestoNullo()),
                      principale(t.dataDocOrig.isValid() ? t.dataDocOrig : QVariant(QMetaType::fromType<QDate>())),
                      r.moneta,
                      principale(t.periodoIva),
                      principale(t.annoIva),
                      t.anno,
                      static_cast<qlonglong>(t.numRif),
                      principale(TestoONullo(t.ragRB)),
                      principale(TestoONullo(t.banca)),
                      principale(TestoONullo(t.rifAnniPrec)),
                      principale(TestoONullo(t.blackList)),
                      principale(TestoONullo(t.contratto)),
                      principale(TestoONullo(t.cig)),
                      principale(TestoONullo(t.cup)),
                      principale(QStringLiteral("N"))});
    for (const RigaRegistrazioneSql& riga : r.righe) {
        // An empty tipoC decides for all four counter-account columns: they become Null, not empty
        // text, whatever contoC holds.
        const bool contropartita = !riga.tipoC.isEmpty();
        const auto dellaContropartita = [&](const QString& valore) {
            return contropartita ? QVariant(valore) : TestoNullo();
        };
        // The row number goes into both RigReg and RigLiv. Each amount is bound twice, for the
        // currency column and for the company's own, which agree because Cambio is 1.
        m_riga.Esegui({t.anno,
                       numero,
                       static_cast<qlonglong>(riga.rigReg),
                       static_cast<qlonglong>(riga.rigReg),
                       t.preDoc,
                       protocollo,
                       t.data,
                       t.preDoc,
                       t.numDoc,
                       t.data,
                       riga.tipo,
                       riga.conto.gruppo,
                       riga.conto.mastro,
                       riga.conto.conto,
                       dellaContropartita(riga.tipoC),
                       dellaContropartita(riga.contoC.gruppo),
                       dellaContropartita(riga.contoC.mastro),
                       dellaContropartita(riga.contoC.conto),
                       riga.dareAvere,
                       Euro(riga.importo),
                       Euro(riga.importo),
                       Euro(riga.imposta),
                       Euro(riga.imposta),
                       TestoONullo(riga.iva),
                       TestoONullo(riga.centroDiCosto),
                       TestoONullo(riga.forzatura),
                       TestoONullo(riga.blackList),
                       TestoONullo(riga.ivaPerCassa)});
    }
    // VAT rows carry the customer's account, taken from the invoice and not from the registration.
    // With an empty list nothing is written.
    for (const RigaIvaSql& iva : r.iva) {
        m_iva.Esegui({t.anno, numero, iva.riga, t.cliente.gruppo, t.cliente.mastro, t.cliente.conto, iva.iva,
                      Euro(iva.imponibile), Euro(iva.imponibile), Euro(iva.imposta), Euro(iva.imposta)});
    }
}
