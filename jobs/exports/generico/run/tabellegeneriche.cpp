/*
 * Collects the master-record codes that movements use and writes the matching database rows as
 * delimited text, table after table. Tabelle() ties each table's name and key columns to the
 * member holding its codes; Unisci fills those members movement by movement, and Scrivi then turns
 * them into queries through ScriviTabella. Rows that cannot be written are refused under keys of
 * the shape Anagrafiche builds for a movement, so refusals can be matched with movements once
 * Scrivi has run.
 */
#include "jobs/exports/generico/run/tabellegeneriche.h"

#include "frame/files/anagraficherifiutate.h"
#include "frame/files/erroredato.h"
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/nomifile.h"
#include "frame/files/rapporto.h"
#include "frame/files/rigadelimitata.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/improntafnv.h"
#include "platform/util/utilcomuni.h"

namespace {

FormatoDelimitato FormatoTabelle()
{
    FormatoDelimitato f;
    f.aCapo = QStringLiteral("ç§");
    return f;
}

// Null or invalid gives an empty field, so the column still takes its place in the row; dates get
// a fixed form and the rest goes through Semplice.
QString Valore(const QVariant& valore, int tipo)
{
    if (valore.isNull() || !valore.isValid()) return QString();
    if (tipo == TipoData) return FormatoValori::Data(valore, QStringLiteral("dd/MM/yyyy"));
    return FormatoValori::Semplice(valore);
}

// One master table of the file: its codes, its name and its key columns.
struct Tabella {
    // A pointer to member, so that the one static list serves whichever TabelleGeneriche it is
    // applied to.
    CodiciUsati TabelleGeneriche::*codici;
    QString nome;
    QStringList chiave;
};

// The tables in the file's order, that of CodiciMovimento::Tabella.
const QList<Tabella>& Tabelle()
{
    // Unisci and Anagrafiche index this list with CodiciMovimento's table number, so moving an
    // entry would put codes under another table's name and key.
    static const QList<Tabella> tabelle{
        {&TabelleGeneriche::pianoConti,
         QStringLiteral("PianoConti"),
         {QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")}},
        {&TabelleGeneriche::causali, QStringLiteral("Causali"), {QStringLiteral("Causale")}},
        {&TabelleGeneriche::monete, QStringLiteral("Monete"), {QStringLiteral("Moneta")}},
        {&TabelleGeneriche::centriDiCosto, QStringLiteral("CentriDiCosto"), {QStringLiteral("CentroDiCosto")}},
        {&TabelleGeneriche::banche, QStringLiteral("Banche"), {QStringLiteral("Banca")}},
        {&TabelleGeneriche::pagamenti, QStringLiteral("Pagamenti"), {QStringLiteral("Pagamento")}},
        {&TabelleGeneriche::pagTipi, QStringLiteral("PagTipi"), {QStringLiteral("PagTipo")}},
        {&TabelleGeneriche::tabIva, QStringLiteral("TabIva"), {QStringLiteral("Iva")}}};
    return tabelle;
}

// Runs one query for each condition the codes yield and writes its rows as one block. `primo`
// carries over between batches, so the description line appears once, with the first batch that
// finds records; a table without records writes nothing.
void ScriviTabella(FileUscita& file, const ContestoAzienda& contesto, const CodiciUsati& codici, const QString& tabella,
                   const QStringList& chiave, RapportoNonTrasferiti& rapporto, AnagraficheRifiutate& rifiutate)
{
    const int massimo = 80;
    bool primo = true;
    RecDat rs;
    for (const QString& condizione : codici.Condizioni(contesto, chiave, massimo)) {
        const QString nome = rs.Open(*contesto.db, contesto.connessione, QString(),
                                     QStringLiteral("Select * From ") + tabella + QStringLiteral(" Where ") + condizione
                                         + QStringLiteral(" Order By ") + chiave.join(QStringLiteral(", ")),
                                     false, RsSolaLettura);
        const QList<CampoTabella> colonne = rs.Fields(nome);
        QByteArray blocco;
        if (!rs.NoRecords(nome) && primo) {
            // The description enters the block before the rows are tried, so it is written even if
            // that batch's rows are all refused.
            RigaDelimitata descrizione(FormatoTabelle());
            descrizione.Fisso(QStringLiteral("Tabella:")).Fisso(tabella).Fisso(QString::number(colonne.size()));
            for (const CampoTabella& c : colonne)
                descrizione.Testo(c.grafia, c.nome).Fisso(UtilComuni::TipoCampo(c.tipo));
            blocco += descrizione.Chiudi(Chiusura::SeparatoreFinale);
            primo = false;
        }
        for (; !rs.Eof(nome); rs.MoveNext(nome)) {
            // `riga` joins `blocco` only after Chiudi returns, so a value that throws leaves no
            // half line behind and the loop goes on with the next row.
            try {
                RigaDelimitata riga(FormatoTabelle());
                for (const CampoTabella& c : colonne) riga.Testo(Valore(rs.ValueNull(nome, c.nome), c.tipo), c.nome);
                blocco += riga.Chiudi(Chiusura::SeparatoreFinale);
            } catch (const ErroreDato& errore) {
                QStringList valori;
                for (const QString& k : chiave) valori << FormatoValori::Semplice(rs.Value(nome, k));
                rapporto.Aggiungi(QStringLiteral("Tabella ") + tabella + u' ' + valori.join(u' '), errore.Motivo());
                rifiutate.Aggiungi(QStringList{tabella} + valori,
                                   QStringLiteral("riga di %1 %2 non trasferita").arg(tabella, valori.join(u' ')));
            }
        }
        rs.Close(nome);
        if (!blocco.isEmpty()) file.Scrivi(blocco);
    }
}

}  // namespace

// Chiavi and Piegate run in parallel: entry i of both stands for the same code. The folded form
// decides whether the code is already held and the unfolded one is added, so of two spellings that
// fold alike the first met is kept.
void TabelleGeneriche::Unisci(const CodiciMovimento& movimento)
{
    for (int t = 0; t < CodiciMovimento::NumeroTabelle; ++t) {
        CodiciUsati& codici = this->*Tabelle().at(t).codici;
        const QList<QStringList>& chiavi = movimento.Chiavi(CodiciMovimento::Tabella(t));
        const QStringList& piegate = movimento.Piegate(CodiciMovimento::Tabella(t));
        for (qsizetype i = 0; i < chiavi.size(); ++i) {
            if (tenuti[t].count(piegate[i]) > 0) continue;
            tenuti[t].insert(piegate[i]);
            codici.Aggiungi(chiavi[i]);
        }
    }
}

size_t TabelleGeneriche::HashCodice::operator()(const QString& codice) const noexcept
{
    // The length is in UTF-16 units and is doubled to bytes: a code of 6 characters hashes 12
    // bytes.
    return size_t(ImprontaFnv(
        QByteArrayView(reinterpret_cast<const char*>(codice.utf16()), codice.size() * qsizetype(sizeof(char16_t)))));
}

QList<QStringList> TabelleGeneriche::Anagrafiche(const CodiciMovimento& movimento)
{
    qsizetype numero = 0;
    for (int t = 0; t < CodiciMovimento::NumeroTabelle; ++t)
        numero += movimento.Chiavi(CodiciMovimento::Tabella(t)).size();
    QList<QStringList> anagrafiche;
    anagrafiche.reserve(numero);
    for (int t = 0; t < CodiciMovimento::NumeroTabelle; ++t) {
        for (const QStringList& codice : movimento.Chiavi(CodiciMovimento::Tabella(t))) {
            QStringList& chiave = anagrafiche.emplace_back();
            // One more than the code's parts, for the table name: account 06 01 000001 becomes
            // PianoConti, 06, 01, 000001.
            chiave.reserve(codice.size() + 1);
            chiave.append(Tabelle().at(t).nome);
            chiave.append(codice);
        }
    }
    return anagrafiche;
}

void TabelleGeneriche::Scrivi(FileUscita& file, const ContestoAzienda& contesto, RapportoNonTrasferiti& rapporto,
                              AnagraficheRifiutate& rifiutate) const
{
    for (const Tabella& t : Tabelle())
        ScriviTabella(file, contesto, this->*t.codici, t.nome, t.chiave, rapporto, rifiutate);
}

QString TabelleGeneriche::NomeFile(const QString& nomeMovimenti)
{
    return NomeFileTab(nomeMovimenti);
}
