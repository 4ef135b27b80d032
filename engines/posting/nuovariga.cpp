// The transit entry's three recordsets and the primitives that fill its
// rows and its secondary headers, shared by the steps that write the entry.

#include "engines/posting/impianto.h"
#include "engines/posting/sccontabfat.h"
#include "frame/locks/comlock.h"
#include "platform/data/scritturarinviata.h"

// Leaves three empty recordsets ready for AddNew, keeping the name that each Open returns for the
// methods below. LanciaContab calls it on every fiftieth invoice from the first (1, 51, 101), so
// the entries in between share the same recordsets; on a resume it does not call it.
void scContabFat::ApriTransito()
{
    // The condition 1 = 0 matches no row: the query brings the table's columns without loading its
    // registrations.
    const auto apri = [this](const QString& nome, const QString& tabella) {
        return m_gestRs.Open(*m_contesto.db, m_contesto.connessione, nome,
                             QStringLiteral("Select * from ") + tabella + QStringLiteral(" where 1 = 0"));
    };
    m_rsTes = apri(m_rsTes, QStringLiteral("MovPnTesFatt"));
    m_rsDett = apri(m_rsDett, QStringLiteral("MovPnDettFatt"));
    m_rsIva = apri(m_rsIva, QStringLiteral("MovPnIvaFatt"));
}

// Forgets the entry's three transit recordsets: closing one raises nothing,
// whatever state the entry left it in.
void scContabFat::ChiudiTransito()
{
    for (QString* nome : {&m_rsTes, &m_rsDett, &m_rsIva}) {
        m_gestRs.Close(*nome);
        // A cleared name keeps a later opening from starting with that of a closed recordset.
        nome->clear();
    }
}

// Works on the current row of the recordset named, so AddNew must come first. Values set
// afterwards, as by Importi, replace these zeros.
void scContabFat::AzzeraImportiIva(const QString& psNomeRs)
{
    // An exact zero for the amounts, a plain one for the rate: the same value
    // stored, without converting a floating zero through its decimal text.
    static const QString importi[] = {QStringLiteral("ImpostaIndetr"), QStringLiteral("Imposta"),
                                      QStringLiteral("ImpostaMon"),    QStringLiteral("ImportoMon"),
                                      QStringLiteral("Importo"),       QStringLiteral("ImpostaIndetrMon")};
    m_gestRs.SetValue(psNomeRs, QStringLiteral("Cambio"), 0);
    for (const QString& colonna : importi) m_gestRs.SetValue(psNomeRs, colonna, Importo(Currency()));
}

// Starts a detail row and leaves it pending: the caller completes it with ImpostaConto, Importi
// and Scrivi, then calls SalvaRiga. Number, row and document are parameters because a row may
// belong to a registration other than the main one in m; year and protocol still come from m.
void scContabFat::NuovaRiga(const Impianto& m, long numReg, long rigReg, const Riferimento& documento)
{
    m_gestRs.AddNew(m_rsDett);
    AzzeraImportiIva(m_rsDett);
    Scrivi(QStringLiteral("Anno"), m.anno);
    // The cast is needed because QVariant has no constructor for long, and the call would be
    // ambiguous.
    Scrivi(QStringLiteral("NumReg"), static_cast<qlonglong>(numReg));
    Scrivi(QStringLiteral("RigReg"), static_cast<qlonglong>(rigReg));
    Scrivi(QStringLiteral("RigLiv"), static_cast<qlonglong>(rigReg));
    Scrivi(QStringLiteral("PreProt"), m.protocollo.pre);
    Scrivi(QStringLiteral("NumProt"), static_cast<qlonglong>(m.protocollo.numero));
    Scrivi(QStringLiteral("DataProt"), m.protocollo.data);
    Scrivi(QStringLiteral("PreDoc"), documento.pre);
    Scrivi(QStringLiteral("NumDoc"), documento.num);
    Scrivi(QStringLiteral("DataDoc"), documento.data);
}

// Queues the row instead of writing it: the table receives it only at ScriviRigheRinviate.
void scContabFat::SalvaRiga()
{
    m_righeRinviate.append(m_gestRs.UpdateRinviato(m_rsDett));
}

// Must follow the last SalvaRiga of an entry, or its rows would stay in memory. Emptying the list
// keeps a second call from sending them again.
void scContabFat::ScriviRigheRinviate()
{
    EseguiScrittureRinviate(*m_contesto.db, m_contesto.connessione, m_righeRinviate);
    m_righeRinviate.clear();
}

void scContabFat::Scrivi(const QString& colonna, const QVariant& valore)
{
    m_gestRs.SetValue(m_rsDett, colonna, valore);
}

// Only whether prefisso is empty counts, its text is not put into the column name: an empty one
// selects GruppoPartita and its companions, while "C" or any other text selects GruppoCPartita and
// its companions.
void scContabFat::ImpostaConto(const QString& prefisso, const QString& tipo, const QString& gruppo,
                               const QString& mastro, const QString& conto)
{
    // The columns of the account and of the counter-account, named once:
    // every row of an entry sets both.
    static const QString conti[2][4] = {{QStringLiteral("TipoPartita"), QStringLiteral("GruppoPartita"),
                                         QStringLiteral("MastroPartita"), QStringLiteral("ContoPartita")},
                                        {QStringLiteral("TipoCPartita"), QStringLiteral("GruppoCPartita"),
                                         QStringLiteral("MastroCPartita"), QStringLiteral("ContoCPartita")}};
    const QString* colonne = conti[prefisso.isEmpty() ? 0 : 1];
    Scrivi(colonne[0], tipo);
    Scrivi(colonne[1], gruppo);
    Scrivi(colonne[2], mastro);
    Scrivi(colonne[3], conto);
}

void scContabFat::Importi(const QVariant& importoMon, const QVariant& importo, double cambio)
{
    Scrivi(QStringLiteral("ImportoMon"), importoMon);
    Scrivi(QStringLiteral("Importo"), importo);
    Scrivi(QStringLiteral("Cambio"), cambio);
    // Both dates are blanked at each call, so a row that needs them must set them after Importi.
    Scrivi(QStringLiteral("DataCompDa"), QString());
    Scrivi(QStringLiteral("DataCompA"), QString());
}

// The number is asked on the headers' table for the year in m; the same number must then go to the
// header and to its rows, which it ties together.
long scContabFat::NuovoNumero(const Impianto& m)
{
    return ProssimoNumero(m_contesto, m.anno, QStringLiteral("MovPnTesFatt"), QStringLiteral("NumReg"), false, true);
}

// Adds the header of a further registration of the same invoice. Unlike the detail rows, it is
// written at once by Update.
void scContabFat::NuovaTestataSecondaria(const Impianto& m, long numReg, const QString& causale,
                                         const QString& inValuta, const QString& moneta, double cambio,
                                         const QString& descrAgg)
{
    const auto imposta = [this](const QString& colonna, const QVariant& valore) {
        m_gestRs.SetValue(m_rsTes, colonna, valore);
    };
    m_gestRs.AddNew(m_rsTes);
    imposta(QStringLiteral("Anno"), m.anno);
    imposta(QStringLiteral("NumReg"), static_cast<qlonglong>(numReg));
    imposta(QStringLiteral("DataReg"), m.dataReg);
    imposta(QStringLiteral("Causale"), causale);
    imposta(QStringLiteral("InValuta"), inValuta);
    // Null and empty differ here: a null text leaves the column unset, an empty one is written.
    if (!descrAgg.isNull()) imposta(QStringLiteral("DescrAgg"), descrAgg);
    // The document columns take the protocol's reference, not m.documento. With num "125" and
    // numero 125, NumDoc gets the text and NumProt the whole number.
    imposta(QStringLiteral("PreDoc"), m.protocollo.pre);
    imposta(QStringLiteral("NumDoc"), m.protocollo.num);
    imposta(QStringLiteral("DataDoc"), m.protocollo.data);
    imposta(QStringLiteral("PreProt"), m.protocollo.pre);
    imposta(QStringLiteral("NumProt"), static_cast<qlonglong>(m.protocollo.numero));
    imposta(QStringLiteral("DataProt"), m.protocollo.data);
    imposta(QStringLiteral("Moneta"), moneta);
    imposta(QStringLiteral("Cambio"), cambio);
    imposta(QStringLiteral("AnnoFat"), m.annoFat);
    imposta(QStringLiteral("NumRifFat"), m.numRifFat);
    m_gestRs.Update(m_rsTes);
}
