/*
 * Holds the result of one query and writes changes made to its rows back to the tables they came
 * from. A scrollable recordset loads every row at construction and moves by changing m_pos, while
 * a forward-only one keeps a cursor open and holds just one row in m_righe. Edit or AddNew fills
 * three parallel lists indexed by result column (values to read back, values to write, changed
 * flags), and SetValue changes them. Update then turns the changed columns into one write per
 * table and runs it, whereas UpdateRinviato hands the writes to the caller. Reads go through
 * Corrente unless a change is pending, when they come from the buffer.
 */
#include "platform/data/recordset.h"

#include "platform/data/connessione.h"
#include "platform/data/criterio.h"
#include "platform/data/cursore.h"
#include "platform/data/erroridb.h"
#include "platform/data/guardiatransazione.h"
#include "platform/data/istruzioniriga.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/data/scritturarinviata.h"

#include <QSqlRecord>
#include <optional>

namespace {

QString FonteRecordset()
{
    return QStringLiteral("RecDat");
}

[[noreturn]] void NessunRecord()
{
    throw ErroreRuntime(ErroriDb::NessunRecordCorrente, QStringLiteral("Nessun record corrente."), FonteRecordset());
}

[[noreturn]] void NonAggiornabile(const QString& motivo)
{
    throw ErroreRuntime(ErroriDb::SolaLettura, QStringLiteral("Impossibile aggiornare: %1").arg(motivo),
                        FonteRecordset());
}

bool NulloNelRecordset(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

}  // namespace

Recordset::Recordset(std::weak_ptr<Connessione> connessione, const QString& sql, bool aggiornabile, bool soloAvanti)
    : m_connessione(std::move(connessione)), m_aggiornabile(aggiornabile), m_soloAvanti(soloAvanti)
{
    const auto conn = Connessa();
    m_dialetto = conn->DialettoConn();
    if (m_soloAvanti) {
        m_cursore = std::make_unique<Cursore>(conn, sql);
        m_mappa = m_cursore->Mappa();
        LeggiCorrente();
        // Remembered here because m_righe also becomes empty at the end of a walk that did have
        // rows.
        m_vuoto = m_righe.empty();
        return;
    }
    const QString istruzione = RisolviRiferimentiEsterni(*conn, sql);
    Connessione::Selezione selezione = conn->Seleziona(istruzione);
    Risultato& righe = selezione.righe;
    m_mappa = std::move(selezione.mappa);
    const qsizetype n = m_mappa->colonne.size();
    try {
        while (righe.Avanza()) {
            Riga riga;
            riga.valori.reserve(n);
            for (qsizetype i = 0; i < n; ++i) {
                riga.valori.append(righe.Letto(int(i), m_mappa->colonne[i].lettura));
            }
            m_righe.push_back(std::move(riga));
        }
    } catch (const ErroreRuntime&) {
        // The statement is closed on this path too, before the error goes on to the caller.
        righe.Chiudi();
        throw;
    }
    // The statement is kept for the next query of the same shape.
    righe.Chiudi();
}

Recordset::~Recordset() = default;

void Recordset::LeggiCorrente()
{
    // A reset cursor counts as the end, so further moves past the last row find no rows and do
    // nothing.
    if (!m_cursore || !m_cursore->Avanza()) {
        // The statement goes back to the connection as soon as the rows end.
        m_cursore.reset();
        m_righe.clear();
        return;
    }
    // The same element is refilled at each step, so the walk never holds more than one row.
    if (m_righe.empty()) m_righe.emplace_back();
    QList<QVariant>& valori = m_righe.front().valori;
    valori.clear();
    const qsizetype n = m_mappa->colonne.size();
    valori.reserve(n);
    for (qsizetype i = 0; i < n; ++i) valori.append(m_cursore->Valore(int(i)));
}

void Recordset::RichiediScorrevole(const char* operazione) const
{
    if (!m_soloAvanti) return;
    throw ErroreRuntime(ErroriDb::NonAmmessa,
                        QStringLiteral("Operazione non ammessa su un recordset che si legge solo in avanti: %1.")
                            .arg(QLatin1String(operazione)),
                        FonteRecordset());
}

long Recordset::RecordCount() const
{
    RichiediScorrevole("RecordCount");
    return long(m_righe.size());
}

// Copies the rows from da up to a excluded and takes the same column map: da 100 and a 150 give 50
// rows, at positions 0 to 49. The bounds are not checked here, so the caller must keep 0 <= da <=
// a <= the number of rows. The connection and dialect come along because a copied row may still be
// marked daRileggere and need reading back.
Recordset::Recordset(const Recordset& origine, qsizetype da, qsizetype a)
    : m_connessione(origine.m_connessione),
      m_dialetto(origine.m_dialetto),
      m_aggiornabile(false),
      m_mappa(origine.m_mappa),
      m_righe(origine.m_righe.begin() + da, origine.m_righe.begin() + a)
{
}

// The recordset holds its connection weakly and does not keep it alive. Rows already loaded stay
// readable after the connection is gone, while writing, or reading back a new row, raises this
// error. The pointer returned keeps the connection alive while the caller uses it.
std::shared_ptr<Connessione> Recordset::Connessa() const
{
    auto conn = m_connessione.lock();
    if (!conn) {
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("La connessione del recordset è stata chiusa."),
                            FonteRecordset());
    }
    return conn;
}

long Recordset::AbsolutePosition() const
{
    RichiediScorrevole("AbsolutePosition");
    if (Bof() || Eof() || m_sulCancellato) return -1;
    return long(m_pos);
}

// A move abandons a pending change, as the program relies on.
void Recordset::Abbandona()
{
    // The three change lists keep their old contents, which is harmless: they are used only while
    // m_modifica is set, and Edit and AddNew rebuild them first.
    m_modifica = Nessuna;
    m_sulCancellato = false;
    m_ultimaECorrente = false;
}

// Records the row GoLastModified will return to. A scrollable recordset needs just its position
// and ignores the row. A forward-only one keeps a copy, with m_ultimaModificata at 0 meaning only
// that a copy exists; `corrente` says whether that row is also the one now held in m_righe, which
// Delete needs to know.
void Recordset::Scritta(Riga riga, bool corrente)
{
    if (!m_soloAvanti) {
        m_ultimaModificata = m_pos;
        return;
    }
    m_ultimaScritta = std::move(riga);
    m_ultimaModificata = 0;
    m_ultimaECorrente = corrente;
}

void Recordset::MoveFirst()
{
    // A forward-only recordset accepts MoveFirst only while it still stands on its first row,
    // where the call has nothing to read again.
    if (!m_sulPrimo) RichiediScorrevole("MoveFirst");
    Abbandona();
    m_pos = 0;
}

void Recordset::MoveLast()
{
    RichiediScorrevole("MoveLast");
    Abbandona();
    m_pos = m_righe.empty() ? 0 : qsizetype(m_righe.size()) - 1;
}

void Recordset::MoveNext()
{
    // After a delete the rows behind moved up one place: the next row is already at the position.
    const bool cancellato = m_sulCancellato;
    // This clears m_sulCancellato, so the flag has to be copied before the call.
    Abbandona();
    if (m_soloAvanti) {
        // After the first step MoveFirst is refused, except on an empty result, where there is no
        // row to go back to.
        m_sulPrimo = m_vuoto;
        LeggiCorrente();
        return;
    }
    // With three rows, moving on from position 2 gives 3, past the end, and a further move stays
    // at 3. After deleting the row at 1, the old row 2 is already at 1 and the position does not
    // change.
    if (!cancellato) m_pos = std::min(m_pos + 1, qsizetype(m_righe.size()));
}

void Recordset::MovePrevious()
{
    RichiediScorrevole("MovePrevious");
    Abbandona();
    m_pos = std::max(m_pos - 1, qsizetype(-1));
}

// Resolves the column names before looking at the rows, so an unknown column fails even on an
// empty recordset. The search is linear and starts from the first row, not from the current one,
// and all conditions must hold. A pending change is abandoned only when a row is found.
bool Recordset::FindFirst(const QString& criterio)
{
    struct Prova {
        Condizione condizione;
        int indice;
    };
    RichiediScorrevole("FindFirst");
    QList<Prova> prove;
    for (const Condizione& c : AnalizzaCriterio(criterio)) {
        const int indice = m_mappa->Indice(c.colonna);
        if (indice < 0) {
            throw ErroreRuntime(ErroriDb::ElementoNonTrovato,
                                QStringLiteral("Elemento non trovato nell'insieme: %1.").arg(c.colonna),
                                FonteRecordset());
        }
        prove.append({c, indice});
    }
    for (qsizetype r = 0; r < qsizetype(m_righe.size()); ++r) {
        Riga& riga = m_righe[size_t(r)];
        // A row just added may lack the defaults the table gave it, and the comparison needs the
        // stored values.
        if (riga.daRileggere) Rileggi(riga);
        bool tutte = true;
        for (const Prova& p : prove) {
            if (!Soddisfa(p.condizione, riga.valori[p.indice])) {
                tutte = false;
                break;
            }
        }
        if (tutte) {
            Abbandona();
            m_pos = r;
            return true;
        }
    }
    return false;
}

Recordset::Riga& Recordset::Corrente()
{
    // Checked before the position: in a scrollable recordset m_pos now points at the row that
    // followed the deleted one, which would otherwise be taken for the current row.
    if (m_sulCancellato) {
        throw ErroreRuntime(ErroriDb::RecordEliminato, QStringLiteral("Il record corrente è stato eliminato."),
                            FonteRecordset());
    }
    if (Bof() || Eof()) NessunRecord();
    Riga& riga = m_righe[size_t(m_pos)];
    if (riga.daRileggere) Rileggi(riga);
    return riga;
}

QVariant Recordset::Valore(const QString& colonna, bool& presente)
{
    const int indice = Indice(colonna);
    presente = indice >= 0;
    if (!presente) {
        // A missing column still requires a current row, so reading at either end raises the same
        // error whether or not the name exists. During a pending change the buffer stands in for
        // the row.
        if (m_modifica == Nessuna) Corrente();
        return QVariant();
    }
    return ValoreDi(indice);
}

QVariant Recordset::ValoreDi(int indice)
{
    // During an AddNew there may be no current row at all, so the buffer must be tried first.
    if (m_modifica != Nessuna) return m_buffer[indice];
    return Corrente().valori[indice];
}

QList<CampoTabella> Recordset::Campi() const
{
    QList<CampoTabella> campi;
    for (const ColonnaRs& c : m_mappa->colonne) {
        CampoTabella campo;
        campo.nome = c.nome;
        campo.tipo = c.tipo.codice;
        campo.grafia = c.nome;
        if (c.Scrivibile()) {
            const Tabella& t = *m_mappa->origini[c.origine].tabella;
            const ColonnaCatalogo& colonna = t.colonne[c.colonnaTabella];
            campo.chiave = colonna.chiave;
            campo.tabella = t.nome;
            // A column read under its own name is spelled as its table's schema spells it.
            if (!colonna.grafia.isEmpty() && colonna.nome.compare(c.nome, Qt::CaseInsensitive) == 0)
                campo.grafia = colonna.grafia;
        }
        campi.append(campo);
    }
    return campi;
}

void Recordset::RichiediAggiornabile() const
{
    if (!m_aggiornabile) NonAggiornabile(QStringLiteral("il recordset è di sola lettura."));
    if (m_mappa->composta) NonAggiornabile(QStringLiteral("la query raggruppa o unisce le righe delle sue tabelle."));
}

// Corrente is called before any state changes, so an Edit refused for lack of a row leaves the
// earlier state as it was. The row itself is not touched until the change is written.
void Recordset::Edit()
{
    RichiediAggiornabile();
    m_buffer = Corrente().valori;
    m_daScrivere = QList<QVariant>(m_buffer.size());
    m_cambiata = QList<bool>(m_buffer.size(), false);
    m_modifica = InModifica;
}

// Needs no current row, so it also works on an empty result. The buffer starts with all values
// Null; columns never set are left out of the INSERT.
void Recordset::AddNew()
{
    RichiediAggiornabile();
    const auto& origini = m_mappa->origini;
    if (origini.size() != 1 || !origini[0].tabella) {
        NonAggiornabile(QStringLiteral("si aggiungono righe solo a una query su una sola tabella."));
    }
    const qsizetype n = m_mappa->colonne.size();
    m_buffer = QList<QVariant>(n);
    m_daScrivere = QList<QVariant>(n);
    m_cambiata = QList<bool>(n, false);
    m_modifica = Nuova;
}

void Recordset::SetValue(const QString& colonna, const QVariant& valore)
{
    const int indice = Indice(colonna);
    if (indice < 0) {
        throw ErroreRuntime(ErroriDb::ElementoNonTrovato,
                            QStringLiteral("Elemento non trovato nell'insieme: %1.").arg(colonna), FonteRecordset());
    }
    ImpostaDi(indice, valore);
}

void Recordset::ImpostaDi(int indice, const QVariant& valore)
{
    if (m_modifica == Nessuna) {
        throw ErroreRuntime(ErroriDb::UpdateSenzaModifica, QStringLiteral("Modifica senza Edit o AddNew."),
                            FonteRecordset());
    }
    const ColonnaRs& c = m_mappa->colonne[indice];
    if (!c.Scrivibile()) NonAggiornabile(QStringLiteral("la colonna %1 non appartiene a una tabella.").arg(c.nome));
    // Converted first, so a value the conversion refuses leaves the lists unchanged. The buffer
    // gets the form a later read should return, m_daScrivere the form bound to the statement.
    // Setting a column to the value it already has still marks it changed.
    QVariant scritto = ValoreDaScrivere(valore, c.tipo.memoria, m_dialetto, c.nome);
    m_buffer[indice] = ValoreScrittoDa(valore, scritto, c.tipo.memoria);
    m_daScrivere[indice] = std::move(scritto);
    m_cambiata[indice] = true;
}

void Recordset::Update()
{
    switch (m_modifica) {
    case Nessuna:
        throw ErroreRuntime(ErroriDb::UpdateSenzaModifica, QStringLiteral("Update senza Edit o AddNew."),
                            FonteRecordset());
    case InModifica: ScriviModifica(); break;
    case Nuova: ScriviNuova(); break;
    }
    // Reached only when the write succeeded: after an error the Edit or AddNew is still pending,
    // and can be corrected and tried again or cancelled.
    m_modifica = Nessuna;
}

// Gives the key values of the row in one table of the query, in the order of tabella.chiave and in
// the form bound to a statement. Every key column must be among the columns read. A Null in one
// means the row has no counterpart in that table, as an outer join can give.
QList<QVariant> Recordset::Chiave(int origine, const QList<QVariant>& valori) const
{
    const Tabella& tabella = *m_mappa->origini[origine].tabella;
    if (tabella.chiave.isEmpty())
        NonAggiornabile(QStringLiteral("la tabella %1 non ha chiave primaria.").arg(tabella.nome));
    QList<QVariant> chiave;
    for (int k : tabella.chiave) {
        const int indice = m_mappa->IndiceDi(origine, k);
        if (indice < 0) {
            NonAggiornabile(QStringLiteral("la chiave della tabella %1 (%2) non è tra le colonne lette.")
                                .arg(tabella.nome, tabella.colonne[k].nome));
        }
        const ColonnaRs& colonna = m_mappa->colonne[indice];
        if (NulloNelRecordset(valori[indice]))
            NonAggiornabile(QStringLiteral("la riga non ha una riga della tabella %1.").arg(tabella.nome));
        chiave.append(ValoreDaScrivere(valori[indice], colonna.tipo.memoria, m_dialetto, colonna.nome));
    }
    return chiave;
}

// Builds one write per table touched, its values being the new ones in column order followed by
// the key. The key comes from the row as read, not from the buffer, so a key column can itself be
// changed: setting Id from 5 to 7 gives the values 7, 5, which update the row still stored under
// 5.
QList<ScritturaRinviata> Recordset::Scritture()
{
    const Riga& riga = Corrente();
    // The changed columns, table by table.
    QList<int> originiToccate;
    for (qsizetype i = 0; i < m_cambiata.size(); ++i) {
        if (m_cambiata[i] && !originiToccate.contains(m_mappa->colonne[i].origine)) {
            originiToccate.append(m_mappa->colonne[i].origine);
        }
    }
    QList<ScritturaRinviata> scritture;
    for (int origine : originiToccate) {
        ScritturaRinviata scrittura{.tabella = m_mappa->origini[origine].tabella, .colonne = {}, .valori = {}};
        for (qsizetype i = 0; i < m_cambiata.size(); ++i) {
            if (!m_cambiata[i] || m_mappa->colonne[i].origine != origine) continue;
            scrittura.colonne.append(m_mappa->colonne[i].colonnaTabella);
            scrittura.valori.append(m_daScrivere[i]);
        }
        scrittura.valori.append(Chiave(origine, riga.valori));
        scritture.append(std::move(scrittura));
    }
    return scritture;
}

void Recordset::ScriviModifica()
{
    // All writes are built before the first one runs, so a missing or Null key is reported with
    // nothing yet written.
    const QList<ScritturaRinviata> scritture = Scritture();
    const auto conn = Connessa();
    // Two tables or more change together or not at all.
    std::optional<GuardiaTransazione> transazione;
    if (scritture.size() > 1)
        transazione.emplace([&conn] { conn->Inizia(); }, [conn] { conn->Conferma(); }, [conn] { conn->Annulla(); });
    for (const ScritturaRinviata& scrittura : scritture) {
        const long n = conn->EseguiConValori(
            m_mappa->istruzioni.Aggiorna(m_dialetto, *scrittura.tabella, scrittura.colonne), scrittura.valori);
        if (n == 0) RigaNonPiuPresente(scrittura.tabella->nome);
    }
    if (transazione) transazione->Conferma();
    // The held row takes the new values only after every write went through. Until then it keeps
    // the old ones, including the key a second attempt needs.
    Corrente().valori = m_buffer;
    Scritta(Corrente(), true);
}

// Also accepts a pending AddNew, returned as a write marked `nuova`. The held rows change at once,
// so the caller must run the writes, and in the order given: a second Edit of a row whose key went
// from 5 to 7 already looks for 7.
QList<ScritturaRinviata> Recordset::UpdateRinviato()
{
    if (m_modifica == Nuova) {
        QList<ScritturaRinviata> scritture{Inserimento()};
        TieniNuova();
        m_modifica = Nessuna;
        return scritture;
    }
    if (m_modifica != InModifica)
        throw ErroreRuntime(ErroriDb::UpdateSenzaModifica, QStringLiteral("Modifica rinviata senza Edit."),
                            FonteRecordset());
    // Must come before the row is overwritten, since the key is taken from its old values.
    QList<ScritturaRinviata> scritture = Scritture();
    Corrente().valori = m_buffer;
    Scritta(Corrente(), true);
    m_modifica = Nessuna;
    return scritture;
}

// Lists only the columns that were set, leaving the others to the table's defaults. Unlike the
// writes of an Edit, no key follows the values.
ScritturaRinviata Recordset::Inserimento() const
{
    ScritturaRinviata scrittura{.tabella = m_mappa->origini[0].tabella, .colonne = {}, .valori = {}, .nuova = true};
    const qsizetype cambiate = m_cambiata.count(true);
    scrittura.colonne.reserve(cambiate);
    scrittura.valori.reserve(cambiate);
    for (qsizetype i = 0; i < m_cambiata.size(); ++i) {
        if (!m_cambiata[i]) continue;
        scrittura.colonne.append(m_mappa->colonne[i].colonnaTabella);
        scrittura.valori.append(m_daScrivere[i]);
    }
    return scrittura;
}

void Recordset::ScriviNuova()
{
    const ScritturaRinviata scrittura = Inserimento();
    Connessa()->EseguiConValori(m_mappa->istruzioni.Inserisci(m_dialetto, *scrittura.tabella, scrittura.colonne),
                                scrittura.valori);
    TieniNuova();
}

void Recordset::TieniNuova()
{
    const Tabella& tabella = *m_mappa->origini[0].tabella;
    Riga riga;
    riga.valori = m_buffer;
    // Columns left out took the table's defaults: read them back when the row is first used.
    bool chiaveCompleta = !tabella.chiave.isEmpty();
    for (int k : tabella.chiave) {
        const int indice = m_mappa->IndiceDi(0, k);
        // The row can be found again only if each key column is in the result, was set and is not
        // Null. A key left for the database to assign is not known here, so such a row keeps Null
        // in the columns left out.
        if (indice < 0 || !m_cambiata[indice] || NulloNelRecordset(m_buffer[indice])) chiaveCompleta = false;
    }
    riga.daRileggere = chiaveCompleta && m_cambiata.contains(false);
    if (m_soloAvanti) {
        Scritta(std::move(riga), false);
        return;
    }
    // Taken before the row is appended. A recordset of 3 rows standing past the end at 3 must move
    // to 4, or the new row would become the current one; from any other position the current row
    // stays the same.
    const bool eraInFondo = m_pos >= qsizetype(m_righe.size());
    m_righe.push_back(std::move(riga));
    m_ultimaModificata = qsizetype(m_righe.size()) - 1;
    if (eraInFondo) m_pos = qsizetype(m_righe.size());
}

void Recordset::Rileggi(Riga& riga)
{
    // Cleared before the read, so the row is read back once at most.
    riga.daRileggere = false;
    const Tabella& tabella = *m_mappa->origini[0].tabella;
    QList<int> indici;
    QList<int> colonne;
    for (int i = 0; i < m_mappa->colonne.size(); ++i) {
        const ColonnaRs& c = m_mappa->colonne[i];
        if (c.origine != 0 || c.colonnaTabella < 0) continue;
        indici.append(i);
        colonne.append(c.colonnaTabella);
    }
    const QList<QVariant> letti =
        Connessa()->LeggiRiga(IstruzioniRiga::Rileggi(m_dialetto, tabella, colonne), Chiave(0, riga.valori));
    // Without a full set of values the row keeps what was written to it. Columns that do not come
    // from the table are not read back either.
    if (letti.size() != indici.size()) return;
    for (qsizetype j = 0; j < indici.size(); ++j) {
        riga.valori[indici[j]] = ValoreLetto(letti[j], m_mappa->colonne[indici[j]].lettura);
    }
}

void Recordset::GoLastModified()
{
    if (!m_aggiornabile) RichiediScorrevole("GoLastModified");
    if (m_ultimaModificata < 0) NessunRecord();
    if (m_soloAvanti) {
        // Held apart from the walk: the next MoveNext reads on from where the cursor stands.
        Riga riga = m_ultimaScritta;
        // The row was copied, not moved, so GoLastModified can be called again later.
        Abbandona();
        if (m_righe.empty()) m_righe.emplace_back();
        m_righe.front() = std::move(riga);
        // The row now held need not be the first of the result, so MoveFirst must no longer accept
        // it as such.
        m_sulPrimo = false;
        m_ultimaECorrente = true;
        return;
    }
    Abbandona();
    m_pos = m_ultimaModificata;
}

// Deletes the row from the first table of the query whose key the row holds
// in full (the detail table of an orphan check, the single table of a plain query).
void Recordset::Delete()
{
    RichiediAggiornabile();
    Riga& riga = Corrente();
    int scelta = -1;
    // Tables are tried in the order of the query and the first with a complete, non-Null key is
    // chosen; a join therefore loses a row from one table only.
    for (int o = 0; o < m_mappa->origini.size() && scelta < 0; ++o) {
        const auto& tabella = m_mappa->origini[o].tabella;
        if (!tabella || tabella->chiave.isEmpty()) continue;
        bool completa = true;
        for (int k : tabella->chiave) {
            const int indice = m_mappa->IndiceDi(o, k);
            if (indice < 0 || NulloNelRecordset(riga.valori[indice])) completa = false;
        }
        if (completa) scelta = o;
    }
    if (scelta < 0) NonAggiornabile(QStringLiteral("la riga non ha la chiave completa di nessuna tabella."));
    const Tabella& tabella = *m_mappa->origini[scelta].tabella;
    const long n =
        Connessa()->EseguiConValori(IstruzioniRiga::Elimina(m_dialetto, tabella), Chiave(scelta, riga.valori));
    // Raised before any state changes, so the row stays held and current.
    if (n == 0) {
        throw ErroreRuntime(
            ErroriDb::RecordEliminato,
            QStringLiteral("La riga della tabella %1 è già stata eliminata da un altro utente.").arg(tabella.nome),
            FonteRecordset());
    }
    m_modifica = Nessuna;
    m_sulCancellato = true;
    // If the deleted row is the last one written, GoLastModified has nothing left to return to. A
    // row added during the walk is held apart and stays reachable.
    if (m_soloAvanti) {
        // The cursor moves on at the next MoveNext; the row stays held, marked deleted, until then.
        if (m_ultimaECorrente) m_ultimaModificata = -1;
        return;
    }
    // From here on `riga` no longer refers to the deleted row. The rows behind move up one place
    // and the remembered position follows: with 5 remembered, deleting row 2 makes it 4, and
    // deleting row 5 itself makes it -1.
    m_righe.erase(m_righe.begin() + m_pos);
    if (m_ultimaModificata == m_pos)
        m_ultimaModificata = -1;
    else if (m_ultimaModificata > m_pos)
        --m_ultimaModificata;
}
