/*
 * Reads the source registrations in pages of at most 500 headers, each header joined to its rows.
 * The constructor maps column names to positions, Sql lists the columns in that same order, and
 * Leggi binds the values and groups the joined rows into registrations. To go on, the caller
 * passes the last NumReg it has read as `dopo`. A change to the column lists must keep the map and
 * the Select in step.
 */
#include "engines/ledger/paginatrasferimento.h"

#include "engines/ledger/contabmovpn.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>
#include <iterator>

namespace {

// The header's columns the transfer reads: its key (Anno, NumReg, first:
// the page reads the others once a header) and the registration's identity
// (the claim), its causal and date (lookup and progressives), what the open
// items take, and the cash-basis flag that marks an invoice's main
// registration.
constexpr const char* ColonneTestata[] = {"Anno",    "NumReg",   "Causale",   "PreDoc",    "NumDoc",
                                          "PreProt", "NumProt",  "AnnoFat",   "NumRifFat", "DataReg",
                                          "DataDoc", "DataProt", "Pagamento", "Moneta",    "Cambio",
                                          "Banca",   "RagRB",    "CIG",       "CUP",       "IvaPerCassa"};
// The row's columns: the progressives and the open-item totals.
constexpr const char* ColonneRiga[] = {"RigReg",       "TipoPartita", "GruppoPartita", "MastroPartita",
                                       "ContoPartita", "DareAvere",   "Importo",       "ImportoMon",
                                       "Imposta",      "ImpostaMon",  "Iva",           "Forzatura"};

}  // namespace

RigaSorgente::RigaSorgente(std::shared_ptr<const QHash<NomeCI, int>> colonne, QList<QVariant> valori)
    : m_colonne(std::move(colonne)), m_valori(std::move(valori))
{
}

// A column outside the map gives an invalid QVariant, which callers see as Null, so a misspelt
// name raises no error.
QVariant RigaSorgente::ValueNull(const QString& colonna) const
{
    const int indice = m_colonne->value(NomeCI(colonna), -1);
    if (indice < 0 || indice >= m_valori.size()) return QVariant();
    return m_valori[indice];
}

QVariant RigaSorgente::Value(const QString& colonna) const
{
    const QVariant valore = ValueNull(colonna);
    if (!valore.isValid() || valore.isNull()) return QVariant(QStringLiteral(""));
    return valore;
}

// The arguments are held by reference and read again at each page: they must outlive this object
// and keep their range while pages are read.
PaginaTrasferimento::PaginaTrasferimento(const ContestoAzienda& contesto, const ArgContabMovPn& a)
    : m_contesto(contesto), m_a(a)
{
    auto colonne = std::make_shared<QHash<NomeCI, int>>();
    // The position is the map's size before the insertion: Anno gets 0, NumReg 1, RigReg 20 after
    // the 20 header columns, and RevCharge 32. A name repeated in the lists would not enlarge the
    // map and would shift every position after it.
    for (const char* nome : ColonneTestata) colonne->insert(NomeCI(QLatin1String(nome)), int(colonne->size()));
    for (const char* nome : ColonneRiga) colonne->insert(NomeCI(QLatin1String(nome)), int(colonne->size()));
    colonne->insert(NomeCI(QStringLiteral("RevCharge")), int(colonne->size()));
    m_colonne = std::move(colonne);
}

QString PaginaTrasferimento::Sql(bool dopo) const
{
    const QString& h = m_a.psTabTes;
    const QString& r = m_a.psTabDett;
    QStringList voci;
    for (const char* nome : ColonneTestata) voci << h + u'.' + QLatin1String(nome);
    for (const char* nome : ColonneRiga) voci << r + u'.' + QLatin1String(nome);
    voci << QStringLiteral("Tabiva.RevCharge");
    // The limit applies to this inner list of headers, not to the joined rows, so a page never
    // cuts a registration in half. Its order makes the page hold the lowest numbers still to read.
    QString testate = QStringLiteral("Select NumReg from %1 where Anno = ?").arg(h);
    if (m_a.plNumRegDa > 0) testate += QStringLiteral(" and NumReg >= ?");
    if (m_a.plNumRegA > 0) testate += QStringLiteral(" and NumReg <= ?");
    if (dopo) testate += QStringLiteral(" and NumReg > ?");
    testate += QStringLiteral(" Order by NumReg");
    return QStringLiteral("Select ") + voci.join(QStringLiteral(", "))
           + QStringLiteral(
                 " from (%1 Left Join %2 On %2.Anno = %1.Anno and %2.NumReg = %1.NumReg)"
                 " Left Join Tabiva On %2.Iva = Tabiva.Iva where %1.Anno = ? and %1.NumReg in (")
                 .arg(h, r)
           + SqlDialetto::Limita(m_contesto.dialetto, testate, Testate)
           + QStringLiteral(") Order by %1.Anno, %1.NumReg, %2.RigReg").arg(h, r);
}

bool PaginaTrasferimento::Leggi(std::optional<long> dopo)
{
    // The values follow the question marks in the text: the outer Anno, the inner Anno, then the
    // bounds Sql has added. The tests here must match those in Sql, where a bound of 0 or less
    // means no limit.
    QList<QVariant> valori{m_a.piAnno, m_a.piAnno};
    if (m_a.plNumRegDa > 0) valori << static_cast<qlonglong>(m_a.plNumRegDa);
    if (m_a.plNumRegA > 0) valori << static_cast<qlonglong>(m_a.plNumRegA);
    if (dopo) valori << static_cast<qlonglong>(*dopo);
    // The previous page is dropped here, so references taken from Registrazioni() do not survive
    // the next call.
    m_registrazioni.clear();
    // The header's columns come with each of its rows: read on its first.
    const ColonneDellaChiave testata{2, int(std::size(ColonneTestata))};
    for (QList<QVariant>& valoriRiga :
         m_contesto.db->LeggiRigheLette(m_contesto.connessione, Sql(dopo.has_value()), valori, testata)) {
        RigaSorgente riga(m_colonne, std::move(valoriRiga));
        const int anno = UtilComuni::ConvIntero(riga.Value(QStringLiteral("Anno")));
        const long numReg = UtilComuni::ConvNumero(riga.Value(QStringLiteral("NumReg")));
        // The Order by keeps the rows of a header together, so comparing with the last
        // registration is enough. Joined rows for numbers 7, 7 and 8, the last with a Null RigReg,
        // give registration 7 with two rows and registration 8 with none.
        if (m_registrazioni.empty() || m_registrazioni.back().anno != anno || m_registrazioni.back().numReg != numReg)
            m_registrazioni.push_back({anno, numReg, riga, {}});
        // A header without rows comes once, with no row's columns.
        if (!riga.ValueNull(QStringLiteral("RigReg")).isNull()) m_registrazioni.back().righe.push_back(std::move(riga));
    }
    // Exactly 500 headers count as a full page even when they are the last ones; the next call
    // then finds none and returns false.
    return m_registrazioni.size() == static_cast<size_t>(Testate);
}
