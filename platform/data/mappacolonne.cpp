/*
 * Maps the columns of a result to the tables they come from and finds them by name. Costruisci
 * first lets Espandi work the origins out from the SQL text and the catalogue; if that disagrees
 * with the record, DaDriver takes them from the driver instead. Completa then sets types and ways
 * of reading and registers the names through Registra. Look-ups go through Indice, which tries the
 * remembered names before the hash tables that Cerca uses.
 */
#include "platform/data/mappacolonne.h"

#include "platform/data/analisiselect.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// The table the driver gives for a column, up to the first NUL: the ODBC
// driver hands over the whole buffer it read the name into, so what follows
// the name is whatever the buffer held before, and differs between queries.
QString TabellaDi(const QSqlField& campo)
{
    QString tabella = campo.tableName();
    const qsizetype fine = tabella.indexOf(QChar(u'\0'));
    if (fine >= 0) tabella.truncate(fine);
    return tabella;
}

int OrigineDi(const QList<OrigineRs>& origini, const QString& nome)
{
    // Aliases are tried on all the origins before table names: in "FROM A AS B, B AS C" the name B
    // means the first origin, although the second table is called B.
    for (int i = 0; i < origini.size(); ++i) {
        if (origini[i].alias.compare(nome, Qt::CaseInsensitive) == 0) return i;
    }
    for (int i = 0; i < origini.size(); ++i) {
        if (origini[i].tabella && origini[i].tabella->nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

TipoColonna TipoDaDriver(const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Short: return {2, Memoria::Intero};
    case QMetaType::Int:
    case QMetaType::LongLong: return {3, Memoria::Intero};
    case QMetaType::Double: return {5, Memoria::Reale};
    case QMetaType::QDate: return {7, Memoria::Data};
    case QMetaType::QDateTime: return {7, Memoria::DataOra};
    case QMetaType::Bool: return {11, Memoria::Booleano};
    // A type not listed above, QTime for one, is treated as text.
    default: return {8, Memoria::Testo};
    }
}

}  // namespace

bool MappaColonne::StessaForma(const QSqlRecord& a, const QSqlRecord& b)
{
    if (a.count() != b.count()) return false;
    for (int i = 0; i < a.count(); ++i) {
        const QSqlField campoA = a.field(i);
        // Columns are compared position by position and names with their case: "Id" and "ID" make
        // two different shapes, although look-ups treat them alike.
        const QSqlField campoB = b.field(i);
        if (campoA.name() != campoB.name() || campoA.metaType() != campoB.metaType()
            || TabellaDi(campoA) != TabellaDi(campoB))
            return false;
    }
    return true;
}

std::shared_ptr<const MappaColonne> MappaColonne::Costruisci(const QSqlRecord& record, const QString& sql,
                                                             Catalogo& catalogo, Dialetto dialetto)
{
    auto mappa = std::make_shared<MappaColonne>();
    if (!mappa->Espandi(record, sql, catalogo)) {
        // Espandi may have added origins and columns before it gave up; DaDriver appends, so it
        // has to start from empty lists. The flag composta stays as the text gave it.
        mappa->colonne.clear();
        mappa->origini.clear();
        mappa->DaDriver(record, catalogo);
    }
    mappa->Completa(record, dialetto);
    return mappa;
}

// Follows the select list and the FROM clause to the result columns; false
// when the result does not match what the text says (then the driver's own
// column origins are used).
bool MappaColonne::Espandi(const QSqlRecord& record, const QString& sql, Catalogo& catalogo)
{
    const AnalisiSelect analisi = AnalizzaSelect(sql);
    composta = analisi.composta;
    if (!analisi.riuscita) return false;
    for (const TabellaFrom& t : analisi.tabelle) {
        origini.append({t.alias, t.nome.isEmpty() ? nullptr : catalogo.TabellaDi(t.nome)});
    }
    auto aggiungi = [this](int origine, int colonnaTabella) {
        ColonnaRs c;
        c.origine = origine;
        c.colonnaTabella = colonnaTabella;
        colonne.append(c);
    };
    // Fails for a subquery or an unknown table: how many columns its star stands for is not known,
    // so the position of what follows could not be told.
    auto aggiungiTutte = [&](int origine) {
        if (origine < 0 || !origini[origine].tabella) return false;
        for (int k = 0; k < origini[origine].tabella->colonne.size(); ++k) aggiungi(origine, k);
        return true;
    };
    // Runs parallel to colonne: whether the driver's name of each column must equal the
    // catalogue's. For "SELECT *, 1 FROM A" with three columns in A it becomes true, true, true,
    // false.
    QList<bool> nomeControllato;
    for (const VoceSelect& voce : analisi.voci) {
        const qsizetype prima = colonne.size();
        switch (voce.tipo) {
        case VoceSelect::Tutte:
            for (int o = 0; o < origini.size(); ++o) {
                if (!aggiungiTutte(o)) return false;
            }
            break;
        case VoceSelect::TutteDellaTabella:
            if (!aggiungiTutte(OrigineDi(origini, voce.qualificatore))) return false;
            break;
        case VoceSelect::Colonna: {
            int o = -1;
            if (!voce.qualificatore.isEmpty()) {
                o = OrigineDi(origini, voce.qualificatore);
            } else {
                // A bare name goes to the first table of the FROM clause that has such a column;
                // when none has it, both indexes stay -1 and the column counts as computed.
                for (int i = 0; i < origini.size() && o < 0; ++i) {
                    if (origini[i].tabella && origini[i].tabella->IndiceColonna(voce.colonna) >= 0) o = i;
                }
            }
            const int k = (o >= 0 && origini[o].tabella) ? origini[o].tabella->IndiceColonna(voce.colonna) : -1;
            aggiungi(o, k);
            break;
        }
        case VoceSelect::Espressione: aggiungi(-1, -1); break;
        }
        // An expression has no catalogue name to compare, and a renamed column comes back under
        // its new name.
        const bool controlla = voce.tipo != VoceSelect::Espressione && !voce.rinominata;
        for (qsizetype i = prima; i < colonne.size(); ++i) nomeControllato.append(controlla);
    }
    if (colonne.size() != record.count()) return false;
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaRs& c = colonne[i];
        if (!nomeControllato[i] || c.colonnaTabella < 0) continue;
        // The count alone would not show a catalogue whose columns stand in another order than the
        // result's; a differing name does.
        const QString& atteso = origini[c.origine].tabella->colonne[c.colonnaTabella].nome;
        if (atteso.compare(record.fieldName(i), Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

// Column origins as the driver reports them: the base table of each column.
void MappaColonne::DaDriver(const QSqlRecord& record, Catalogo& catalogo)
{
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField campo = record.field(i);
        ColonnaRs c;
        const QString tabella = TabellaDi(campo);
        if (!tabella.isEmpty()) {
            // Columns of the same table share one origin: columns from A, B and A get the origins
            // 0, 1 and 0. A table the catalogue does not know is added too, with a null tabella.
            int o = OrigineDi(origini, tabella);
            if (o < 0) {
                origini.append({tabella, catalogo.TabellaDi(tabella)});
                o = int(origini.size() - 1);
            }
            if (origini[o].tabella) {
                c.origine = o;
                c.colonnaTabella = origini[o].tabella->IndiceColonna(campo.name());
                if (c.colonnaTabella < 0) c.origine = -1;
            }
        }
        // Appended even without an origin, because Completa pairs colonne[i] with field i of the
        // record.
        colonne.append(c);
    }
}

void MappaColonne::Completa(const QSqlRecord& record, Dialetto dialetto)
{
    for (int i = 0; i < colonne.size(); ++i) {
        ColonnaRs& c = colonne[i];
        const QSqlField campo = record.field(i);
        c.nome = campo.name();
        if (c.Scrivibile()) {
            // The catalogue's type wins over the driver's when the table column is known.
            c.tipo = origini[c.origine].tabella->colonne[c.colonnaTabella].tipo;
            c.lettura = LetturaPer(c.tipo.memoria, dialetto);
        } else {
            // A computed column has only the driver's type to go by. SQLite has no date type of
            // its own, so there the reading is DataIndovinata whatever the driver says.
            c.tipo = TipoDaDriver(campo);
            c.lettura = dialetto == Dialetto::Sqlite       ? Lettura::DataIndovinata
                        : c.tipo.memoria == Memoria::Reale ? Lettura::DecimaleTesto
                                                           : Lettura::Diretta;
        }
    }
    for (int i = 0; i < colonne.size(); ++i) {
        const ColonnaRs& c = colonne[i];
        Registra(c.nome, i);
        QStringList qualificatori;
        if (c.origine >= 0) {
            qualificatori << origini[c.origine].alias;
            // The origin may be known without the column, as for "s.Totale" from a subquery s: the
            // alias alone then qualifies the name.
            if (origini[c.origine].tabella) qualificatori << origini[c.origine].tabella->nome;
        } else if (const QString tabella = TabellaDi(record.field(i)); !tabella.isEmpty()) {
            qualificatori << tabella;
        }
        for (const QString& q : qualificatori) {
            if (q.isEmpty()) continue;
            m_qualificatori.insert(NomeCI(q));
            Registra(q + u'.' + c.nome, i);
            // A renamed column answers to both names: "SELECT Nome AS N FROM Clienti" is found as
            // "Clienti.N" and as "Clienti.Nome".
            if (c.Scrivibile()) Registra(q + u'.' + origini[c.origine].tabella->colonne[c.colonnaTabella].nome, i);
        }
    }
}

void MappaColonne::Registra(const QString& chiave, int indice)
{
    const NomeCI nome(chiave);
    auto esistente = m_indice.constFind(nome);
    if (esistente == m_indice.constEnd()) {
        // The first column to register a name keeps it. The same column may register it again, as
        // when alias and table name are equal, without making it a duplicate.
        m_indice.insert(nome, indice);
    } else if (*esistente != indice) {
        m_nomiDoppi.insert(nome);
    }
}

int MappaColonne::Indice(const QString& nome) const
{
    const auto indirizzo = quint64(reinterpret_cast<quintptr>(nome.constData()));
    // The product wraps at 64 bits and the shift keeps its top 7, so the slot is between 0 and
    // 127, within the 128 of m_cercati.
    Cercato& c = m_cercati[size_t((indirizzo * 0x9E3779B97F4A7C15ULL) >> 57)];
    // The null test keeps a slot never filled from answering for a null name.
    if (c.nome.constData() == nome.constData() && c.nome.size() == nome.size() && !c.nome.isNull()) return c.indice;
    const int indice = Cerca(nome);
    // A text held only by the caller is most likely built for this one
    // look-up: it would take the place of a name that comes back.
    if (nome.data_ptr().isShared()) c = {nome, indice};
    return indice;
}

int MappaColonne::Cerca(const QString& nome) const
{
    // With ID in column 0 from A and in column 1 from B, "ID" gives 0 and "B.ID" gives 1, while
    // "X.ID" gives -1 below because the bare name is a duplicate.
    const auto trovato = m_indice.constFind(NomeCI(nome));
    if (trovato != m_indice.constEnd()) return *trovato;
    // "Table.Column" naming a table the query does not know by that name: the
    // bare column, when the result has only one of that name.
    const qsizetype punto = nome.lastIndexOf(u'.');
    if (punto < 0 || m_qualificatori.contains(NomeCI(nome.left(punto)))) return -1;
    const NomeCI nudo(nome.mid(punto + 1));
    if (m_nomiDoppi.contains(nudo)) return -1;
    return m_indice.value(nudo, -1);
}

int MappaColonne::IndiceDi(int origine, int colonnaTabella) const
{
    // A table column selected twice gives its first position.
    for (int i = 0; i < colonne.size(); ++i) {
        if (colonne[i].origine == origine && colonne[i].colonnaTabella == colonnaTabella) return i;
    }
    return -1;
}
