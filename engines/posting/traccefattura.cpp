// What an invoice already has of its posting: its registrations in the
// transit tables or in the ledger, its open items, its state; and from which
// step a resumed invoice goes on.

#include "engines/posting/corsacontab.h"
#include "engines/posting/sccontabfat.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

// Shared by the transit and the ledger lookups, whose header tables both carry the invoice's key.
// The leading space lets the text follow a table name directly.
QString scContabFat::DellaFattura(int16_t anno, int32_t numRif) const
{
    return QStringLiteral(" WHERE AnnoFat = ") + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND NumRifFat = ")
           + m_contesto.Lit(numRif, TipoLungo);
}

scContabFat::Tracce scContabFat::CercaTracce(int16_t anno, int32_t numRif)
{
    Tracce t;
    RecDat rs;
    const QString nome =
        rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                QStringLiteral("SELECT NumReg, IvaPerCassa FROM MovPnTesFatt") + DellaFattura(anno, numRif), false,
                RsSolaLettura);
    t.transito = !rs.NoRecords(nome);
    // A header whose IvaPerCassa is Null still counts as a trace of the invoice, but its number is
    // not taken: only the main registration supplies numRegTransito, which otherwise keeps its
    // default.
    for (; !rs.Eof(nome); rs.MoveNext(nome))
        if (!rs.ValueNull(nome, QStringLiteral("IvaPerCassa")).isNull())
            t.numRegTransito = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("NumReg")));
    rs.Close(nome);
    // Called in a statement of its own because it also fills annoCont and numCont. Folded into the
    // "or" below, it would be skipped whenever transit rows exist, and a resume would lose the
    // ledger number.
    const bool nelLibro = CercaNelLibro(anno, numRif, t);
    t.registrata = t.transito || nelLibro;
    return t;
}

// The result and the number are separate answers: true with numCont still unset means that the
// ledger has registrations of the invoice but none with IvaPerCassa filled.
bool scContabFat::CercaNelLibro(int16_t anno, int32_t numRif, Tracce& t)
{
    RecDat rs;
    const QString nome =
        rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                QStringLiteral("SELECT Anno, NumReg, IvaPerCassa FROM MovPnTes") + DellaFattura(anno, numRif), false,
                RsSolaLettura);
    const bool trovata = !rs.NoRecords(nome);
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        if (rs.ValueNull(nome, QStringLiteral("IvaPerCassa")).isNull()) continue;
        t.annoCont = UtilComuni::ConvIntero(rs.Value(nome, QStringLiteral("Anno")));
        t.numCont = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("NumReg")));
    }
    rs.Close(nome);
    return trovata;
}

// The open items are sought by the protocol of the current invoice, so the selection must stand on
// its row. The count returns one row even when nothing matches, which is why the value is read
// without testing for records.
bool scContabFat::EsistonoScadenze(int annoCont)
{
    RecDat rs;
    const QString nome =
        rs.Open(*m_contesto.db, m_contesto.connessione, QString(),
                QStringLiteral("SELECT COUNT(*) AS Quante FROM Scadenze WHERE AnnoReg = ")
                    + m_contesto.Lit(annoCont, TipoIntero) + QStringLiteral(" AND PreProt = ")
                    + m_contesto.Lit(Campo(QStringLiteral("PreDoc")), TipoTesto) + QStringLiteral(" AND NumProt = ")
                    + m_contesto.Lit(Campo(QStringLiteral("NumDoc")), TipoLungo) + QStringLiteral(" AND DataProt = ")
                    + m_contesto.Lit(Campo(QStringLiteral("DataDoc")), TipoData) + QStringLiteral(" AND Tipo = ")
                    + m_contesto.Lit(QStringLiteral("3"), TipoTesto),
                false, RsSolaLettura);
    const bool esistono = UtilComuni::ConvNumero(rs.Value(nome, QStringLiteral("Quante"))) > 0;
    rs.Close(nome);
    return esistono;
}

// Asked once per invoice: one row read by a statement kept prepared, its key bound.
bool scContabFat::DaContabilizzare(int16_t anno, int32_t numRif)
{
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(
        m_contesto.connessione, QStringLiteral("SELECT Stato FROM FatTest WHERE Anno = ? AND NumRif = ?"),
        {static_cast<int>(anno), static_cast<qlonglong>(numRif)});
    // An invoice that no longer exists gives an empty row and counts as not to be posted.
    return !riga.isEmpty() && Uguale(riga.first().toString(), u"S");
}

void scContabFat::PuntoRipresa(FatturaInCorso& f)
{
    f.ripresa = obRipri;
    f.tracce = f.ripresa ? CercaTracce(f.anno, f.numRif) : Tracce{};
    f.daInizio =
        !f.ripresa || (osRiprendiDa != u"1" && osRiprendiDa != u"3" && osRiprendiDa != u"5" && osRiprendiDa != u"6");
    // A transit number is taken with its sign reversed: 152 becomes -152. The ledger is checked
    // second so that it wins: if it holds the invoice as number 87, numReg becomes 87, and annoReg
    // and numCont are set too, the values SegnaContabilizzata later stores on the invoice.
    if (f.tracce.numRegTransito != 0) f.numReg = -f.tracce.numRegTransito;
    if (f.tracce.numCont != 0) {
        f.annoReg = f.tracce.annoCont;
        f.numCont = f.numReg = f.tracce.numCont;
    }
}
