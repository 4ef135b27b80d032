#include "jobs/exports/generico/run/lineegeneriche.h"

#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

namespace {

using FormatoValori::Semplice;

// How a fixed field is written: a code or number in plain form, a number in
// invariant form, a descriptive text, or one of the amounts the run works out.
enum class Forma { Semplice, Numero, Testo, Calcolato };

// Each listed column takes one place in Tavola::indici. A Calcolato field lists none and takes the
// next value handed in by the caller.
struct CampoGenerico {
    QStringList colonne;  // joined without separator when more than one
    Forma forma = Forma::Semplice;
};

// T fields 4 to 32 (after "T", "P" and the extraction kind).
const QList<CampoGenerico> campiT{
    {{"Anno"}},
    {{"NumReg"}},
    {{"DataReg"}},
    {{"Causale"}},
    {{"PreProt"}},
    {{"NumProt"}},
    {{"DataProt"}},
    {{"PreDoc"}},
    {{"NumDoc"}},
    {{"DataDoc"}},
    {{"Moneta"}},
    {{"Cambio"}, Forma::Numero},
    {{"PeriodoIva"}, Forma::Numero},
    {{"AnnoIva"}, Forma::Numero},
    {{"CentroDiCosto"}},
    {{"RagRB"}},
    {{"Banca"}},
    {{"Pagamento"}},
    {{}, Forma::Calcolato},
    {{}, Forma::Calcolato},
    {{"InValuta"}},
    {{"DescrCausale"}, Forma::Testo},
    {{"DescrAgg"}, Forma::Testo},
    {{"DescrLib"}, Forma::Testo},
    {{"StatoGio"}},
    {{"StatoIva"}},
    {{"FlagPartChiusa"}},
    {{"DatiIntraCee"}},
    {{"DataScad"}},
};

// D fields 2 to 29.
const QList<CampoGenerico> campiD{
    {{"RigLiv"}},
    {{"GruppoPartita", "MastroPartita", "ContoPartita"}},
    {{"GruppoCPartita", "MastroCPartita", "ContoCPartita"}},
    {{"DareAvere"}},
    {{"ImportoMon"}},
    {{"Importo"}},
    {{"Iva"}},
    {{"ImpostaMon"}},
    {{"Imposta"}},
    {{"Forzatura"}},
    {{"ImpostaIndetrMon"}},
    {{"ImpostaIndetr"}},
    {{"TipoPartita"}},
    {{"TipoCPartita"}},
    {{"DescrAgg"}, Forma::Testo},
    {{"PreProt"}},
    {{"NumProt"}},
    {{"DataProt"}},
    {{"PreDoc"}},
    {{"NumDoc"}},
    {{"DataDoc"}},
    {{"CentroDiCosto"}},
    {{"CompGiornMens"}},
    {{"DataCompDa"}},
    {{"DataCompA"}},
    {{"ForzaturaMonCor"}},
    {{"FlagPartChiusa"}},
    {{"BeneUsato"}},
};

// I fields 2 to 17.
const QList<CampoGenerico> campiI{
    {{"RigaIva"}},       {{"Iva"}},          {{"ImponibileMon"}},   {{"Imponibile"}},
    {{"ImpostaMon"}},    {{"Imposta"}},      {{"TipoPartita"}},     {{"GruppoPartita"}},
    {{"MastroPartita"}}, {{"ContoPartita"}}, {{"ImponibileNDMon"}}, {{"ImponibileND"}},
    {{"ImpostaNDMon"}},  {{"ImpostaND"}},    {{"ImpVentilazione"}}, {{"Forzatura"}},
};

const QList<CampoGenerico>& Campi(QChar tipo)
{
    return tipo == u'T' ? campiT : tipo == u'D' ? campiD : campiI;
}

FormatoDelimitato Formato()
{
    FormatoDelimitato f;
    f.aCapo = QStringLiteral("ç§");
    return f;
}

}  // namespace

// A name listed here never becomes an extra. The lists also hold columns that no layout writes,
// such as Trasferito, AnnoFat and NumRifFat for the header or RigReg and Cambio for the rows, and
// this keeps them out of the file altogether. A column added to a layout must be added here too,
// or it would be written twice: once in its fixed place and once as an extra.
const QStringList& LineeGeneriche::Note(QChar tipo)
{
    static const QStringList t{"Anno",         "NumReg",   "DataReg",    "Causale",  "PreProt",
                               "NumProt",      "DataProt", "PreDoc",     "NumDoc",   "DataDoc",
                               "Moneta",       "Cambio",   "PeriodoIva", "AnnoIva",  "CentroDiCosto",
                               "RagRB",        "Banca",    "Pagamento",  "InValuta", "DescrCausale",
                               "DescrAgg",     "DescrLib", "StatoGio",   "StatoIva", "FlagPartChiusa",
                               "DatiIntraCee", "DataScad", "Trasferito", "AnnoFat",  "NumRifFat"};
    static const QStringList d{"Anno",
                               "NumReg",
                               "RigLiv",
                               "RigReg",
                               "GruppoPartita",
                               "MastroPartita",
                               "ContoPartita",
                               "GruppoCPartita",
                               "MastroCPartita",
                               "ContoCPartita",
                               "DareAvere",
                               "ImportoMon",
                               "Importo",
                               "Iva",
                               "ImpostaMon",
                               "Imposta",
                               "Forzatura",
                               "ImpostaIndetrMon",
                               "ImpostaIndetr",
                               "TipoPartita",
                               "TipoCPartita",
                               "DescrAgg",
                               "PreProt",
                               "NumProt",
                               "DataProt",
                               "PreDoc",
                               "NumDoc",
                               "DataDoc",
                               "CentroDiCosto",
                               "CompGiornMens",
                               "DataCompDa",
                               "DataCompA",
                               "ForzaturaMonCor",
                               "FlagPartChiusa",
                               "BeneUsato",
                               "Cambio"};
    static const QStringList i{"Anno",          "NumReg",          "RigaIva",         "Iva",          "ImponibileMon",
                               "Imponibile",    "ImpostaMon",      "Imposta",         "TipoPartita",  "GruppoPartita",
                               "MastroPartita", "ContoPartita",    "ImponibileNDMon", "ImponibileND", "ImpostaNDMon",
                               "ImpostaND",     "ImpVentilazione", "Forzatura"};
    return tipo == u'T' ? t : tipo == u'D' ? d : i;
}

LineeGeneriche::LineeGeneriche(DbAzienda& db, const QString& connessione) : m_riga(Formato())
{
    const auto leggi = [&](Tavola& tavola, const QString& tabella, QChar tipo) {
        tavola.tabella = tabella;
        tavola.tipo = tipo;
        for (const CampoTabella& c : db.Campi(connessione, tabella)) {
            // Known names are matched without regard to case, while the extra keeps the spelling
            // in grafia for the first line and for the later lookup. Its position stays -1 until
            // Collega sets it.
            if (!Note(tipo).contains(c.nome, Qt::CaseInsensitive)) tavola.extra.append({c.grafia, c.tipo, -1});
        }
    };
    leggi(m_t, QStringLiteral("MovPnTesFatt"), u'T');
    leggi(m_d, QStringLiteral("MovPnDettFatt"), u'D');
    leggi(m_i, QStringLiteral("MovPnIvaFatt"), u'I');
}

QByteArray LineeGeneriche::PrimaRiga() const
{
    QString riga = QStringLiteral("Fattura");
    for (const Tavola* t : {&m_t, &m_d, &m_i}) {
        for (const Extra& e : t->extra) {
            // An extra column Colore of the header adds a tab, "T:Colore", another tab and its
            // type. Name and type are filled in by one arg call, so a percent sign with a digit
            // inside a column name is not taken for a placeholder.
            riga += QStringLiteral("\t%1:%2\t%3").arg(t->tipo).arg(e.nome, UtilComuni::TipoCampo(e.tipo));
        }
    }
    QByteArray byte;
    if (const std::optional<QChar> errato = Codifica1252::Accoda(riga, byte)) {
        throw ErroreDato::CarattereNonAmmesso(*errato, QStringLiteral("nome di colonna"));
    }
    return byte + "\r\n";
}

// The positions form one flat list with an entry per column, not per field: in the D layout RigLiv
// is at 0 and the two accounts take 1 to 3 and 4 to 6. Riga reads the list in this same order, so
// both must walk the layout alike. Clearing it first lets a second binding replace the positions
// instead of adding to them.
void LineeGeneriche::Collega(Tavola& tavola, const Cursore& cursore)
{
    tavola.indici.clear();
    for (const CampoGenerico& campo : Campi(tavola.tipo)) {
        for (const QString& colonna : campo.colonne) {
            tavola.indici.append(cursore.Indice(tavola.tabella + u'.' + colonna));
        }
    }
    for (Extra& e : tavola.extra) e.indice = cursore.Indice(tavola.tabella + u'.' + e.nome);
}

void LineeGeneriche::Collega(const Cursore& testate, const Cursore& righe, const Cursore& iva)
{
    Collega(m_t, testate);
    Collega(m_d, righe);
    Collega(m_i, iva);
}

QString LineeGeneriche::Testo(const Cursore& c, int indice) const
{
    const QVariant valore = c.Valore(indice);
    // Only values of type QDate use the cache; everything else is formatted at once.
    if (valore.userType() != QMetaType::QDate) return Semplice(valore);
    const QDate data = valore.toDate();
    // An invalid date has no day to serve as a key, so it bypasses the cache.
    if (!data.isValid()) return Semplice(valore);
    auto trovata = m_date.constFind(data.toJulianDay());
    if (trovata == m_date.constEnd()) trovata = m_date.insert(data.toJulianDay(), Semplice(valore));
    return *trovata;
}

QByteArray LineeGeneriche::Riga(const Cursore& c, const Tavola& tavola, const QStringList& calcolati) const
{
    RigaDelimitata& riga = m_riga;
    // The buffer is shared by all lines, and a value that raises an exception leaves a half-built
    // line in it. Resetting at the start clears that remainder as well.
    riga.Reimposta();
    riga.Fisso(QString(tavola.tipo));
    // Two counters, because computed fields use up no column position. In the T layout Pagamento
    // reads position 17, the next two fields take the computed values 0 and 1, and InValuta goes
    // on at position 18.
    qsizetype indice = 0;
    qsizetype calcolato = 0;
    for (const CampoGenerico& campo : Campi(tavola.tipo)) {
        // value(0) gives an empty name for computed fields, whose column list is empty and could
        // not be indexed.
        const QString nome = campo.colonne.value(0);
        switch (campo.forma) {
        case Forma::Calcolato: riga.Fisso(calcolati.value(calcolato++)); break;
        case Forma::Numero: {
            const QVariant v = c.Valore(tavola.indici[indice++]);
            // A null number leaves the field empty, which keeps it distinct from a stored 0.
            riga.Fisso(v.isNull() || !v.isValid() ? QString() : FormatoValori::NumeroInvariante(v));
            break;
        }
        case Forma::Testo: riga.Testo(Testo(c, tavola.indici[indice++]), nome); break;
        case Forma::Semplice: {
            if (campo.colonne.size() == 1) {
                riga.Codice(Testo(c, tavola.indici[indice++]), nome);
                break;
            }
            // The parts of an account are joined as they stand, without padding: "10", "20" and
            // "0003" become "10200003".
            QString testo;
            for (qsizetype k = 0; k < campo.colonne.size(); ++k) {
                testo += Testo(c, tavola.indici[indice++]);
            }
            riga.Codice(testo, nome);
            break;
        }
        }
    }
    // Follows the same list as PrimaRiga, so the extra values stand in the order in which the
    // first line names their columns.
    for (const Extra& e : tavola.extra) riga.Testo(Testo(c, e.indice), e.nome);
    return riga.Chiudi(Chiusura::SeparatoreFinale);
}

// The parameters follow the order in the line, netto before nettoMon, while the D layout puts
// ImportoMon before Importo. Both have the same type, so the compiler would not notice a swap.
QByteArray LineeGeneriche::RigaT(const Cursore& testate, bool riestrazione, Currency netto, Currency nettoMon) const
{
    // The two amounts the run works out stand after Pagamento; "P" and the
    // extraction kind follow the leading "T".
    QByteArray riga =
        Riga(testate, m_t, {FormatoValori::NumeroInvariante(netto), FormatoValori::NumeroInvariante(nettoMon)});
    const QByteArray testa = QByteArray("P\t") + (riestrazione ? "R" : "E") + "\t";
    // Position 2 is just past the leading "T" and its tab, one byte each. A first extraction thus
    // turns a line starting with T and 2024 into T, P, E, 2024; a re-extraction puts R in place of
    // E.
    return riga.insert(2, testa);
}

QByteArray LineeGeneriche::RigaD(const Cursore& righe) const
{
    return Riga(righe, m_d, {});
}

QByteArray LineeGeneriche::RigaI(const Cursore& iva) const
{
    return Riga(iva, m_i, {});
}
