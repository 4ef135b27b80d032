/*
 * Loads a DDT file into the company database in two passes. Elabora first runs Controlla, which
 * refuses the whole file at its first bad line, before a DDT is written, and then Carica, which
 * writes one DDT at a time. There a header opens a transaction through CreaTestata, the records
 * after it add rows under the DDT held in m_ddt, and the next header or the end of the file closes
 * it through Conferma. Both passes read records by m_tabelle, which the check pass builds from the
 * first line, so Carica must follow Controlla.
 */
#include "jobs/ddtexchange/run/caricamentoddt.h"

#include "engines/docupdate/appoggiodocumento.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "frame/upgrade/richieditabella.h"
#include "jobs/ddtexchange/run/lettorerighe.h"
#include "jobs/ddtexchange/run/registrocaricati.h"
#include "jobs/ddtexchange/run/tokenddt.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/data/rendidurevole.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// CreaTestata starts over when a write collides with another one; the tenth attempt reports the
// error instead of trying again.
constexpr int tentativiTestata = 10;

// The codes a record names: the table, the columns compared with the record's
// fields, and the table name the message shows.
struct Codice {
    QString tabella;
    // Several pairs make a composite key: they are joined with AND, and one row must satisfy them
    // all.
    QList<std::pair<QString, QString>> colonne;  // table column, record field
    QString mostrata;
};

// The codes are checked in this order, so the first one missing is the one the refusal names.
// Column and field names may differ: MagazzProv is looked up as Magazzino, and Agente1 and Agente2
// are both looked up as Agente.
QList<Codice> CodiciTestata()
{
    const auto uno = [](const char* t, const char* c, const char* f, const char* m) {
        return Codice{
            QString::fromLatin1(t), {{QString::fromLatin1(c), QString::fromLatin1(f)}}, QString::fromLatin1(m)};
    };
    return {uno("FattDocumenti", "FattDocumento", "FattDocumento", "FattDocumenti"),
            Codice{QStringLiteral("PianoConti"),
                   {{"Gruppo", "GruppoCli"}, {"Mastro", "MastroCli"}, {"Conto", "ContoCli"}, {"Tipo", "Tipo"}},
                   QStringLiteral("Pianconti")},
            uno("TabIva", "Iva", "Iva", "Tabiva"),
            uno("Listini", "Listino", "Listino", "Listini"),
            uno("Monete", "Moneta", "Moneta", "Monete"),
            uno("Pagamenti", "Pagamento", "Pagamento", "pagamenti"),
            uno("Banche", "Banca", "Banca", "Banche"),
            uno("Magazzini", "Magazzino", "MagazzProv", "magazzini"),
            uno("Agenti", "Agente", "Agente1", "Agenti"),
            uno("Agenti", "Agente", "Agente2", "Agenti"),
            uno("CauTrasporti", "CauTrasporto", "CauTrasporto", "CauTrasporti"),
            uno("Rese", "Resa", "Resa", "Rese"),
            uno("Trasporti", "Trasporto", "Trasporto", "Trasporti"),
            uno("Vettori", "Vettore", "Vettore", "Vettori"),
            uno("Lingue", "Lingua", "Lingua", "lingue")};
}

QList<Codice> CodiciSpesa()
{
    return {Codice{QStringLiteral("Spese"), {{"Spesa", "Spesa"}}, QStringLiteral("Spese")},
            Codice{QStringLiteral("TabIva"), {{"Iva", "Iva"}}, QStringLiteral("Tabiva")}};
}

// The Articoli entry does double work: ControllaCodici also reads from it the level groups that
// ControllaLivello needs for the L records that follow. Level records have no list of their own.
QList<Codice> CodiciDettaglio()
{
    return {Codice{QStringLiteral("Articoli"), {{"Articolo", "Articolo"}}, QStringLiteral("Articoli")},
            Codice{QStringLiteral("PianoConti"),
                   {{"Gruppo", "GruppoVen"}, {"Mastro", "MastroVen"}, {"Conto", "ContoVen"}},
                   QStringLiteral("Pianoconti")},
            Codice{QStringLiteral("TabIva"), {{"Iva", "Iva"}}, QStringLiteral("TabIva")},
            Codice{QStringLiteral("ArtUnitaMisura"), {{"ArtUM", "UM"}}, QStringLiteral("ArtUnitaMisura")}};
}

// Columns of the file that are never written: the keys of the writing
// database, renumbered here, and the level link (the detail row's own).
bool NonScritta(QChar lettera, const QString& colonna)
{
    // The keys depend on the letter: Riga is held back only in an expense record. RigLiv of an L
    // record is replaced by the number of the detail row it follows, which Carica supplies.
    static const QHash<QChar, QStringList> chiavi{{u'T', {"Anno", "NumRif"}},
                                                  {u'S', {"Riga"}},
                                                  {u'D', {"RigLiv", "RigDet", "Anno", "NumRif"}},
                                                  {u'L', {"RigLiv", "Anno", "NumRif"}}};
    return chiavi.value(lettera).contains(colonna, Qt::CaseInsensitive);
}

// The type a column that is not written is read as: the year and number of a
// header name its DDT in the file; the others are passed over as text.
int TipoNonScritta(QChar lettera, const QString& colonna)
{
    if (lettera != u'T') return TipoTesto;
    return colonna.compare(QLatin1String("Anno"), Qt::CaseInsensitive) == 0 ? TipoIntero : TipoLungo;
}

// A field without a value is held as an invalid QVariant and reads here as an empty string.
QString Testo(const QVariant& v)
{
    return v.isValid() ? v.toString() : QString();
}

// Stands in both level columns of an article without levels. ControllaLivello accepts it without a
// query only when the article has no level groups either.
const QString senzaLivelli = QString::fromUtf8("~ç~");

// A level pair as the user knows it: the parts that name a level, without the
// file's "no level" mark; empty when neither does.
QString NomeLivello(const QString& livello1, const QString& livello2)
{
    QStringList parti;
    // Two named parts are joined with a dash; when one part is empty or carries the mark, the
    // other stands alone without a dash.
    for (const QString& l : {livello1, livello2}) {
        if (!l.isEmpty() && l != senzaLivelli) parti << TokenDdt::Breve(l);
    }
    return parti.join(u'-');
}

// Where a header record's DDT comes from, by its standard columns.
OrigineDdt Origine(const CaricamentoDdt::LetturaCampo& campo)
{
    const auto testo = [&](const char* colonna) { return Testo(campo(QLatin1String(colonna))).trimmed(); };
    // Anno, NumRif and DataRif are present here, because LeggiRecord refuses a header without
    // them. A missing NumDoc becomes 0.
    return {campo(QStringLiteral("Anno")).toInt(),
            long(campo(QStringLiteral("NumRif")).toLongLong()),
            long(campo(QStringLiteral("NumDoc")).toLongLong()),
            campo(QStringLiteral("DataRif")).toDateTime().date(),
            testo("GruppoCli"),
            testo("MastroCli"),
            testo("ContoCli")};
}

// Why a file is refused whose DDT an earlier load left in hand.
QString InElaborazione(const OrigineDdt& origine, const DdtCaricato& ddt)
{
    return QStringLiteral(
               "il %1 è già stato caricato come DDT Anno %2 Numero %3, che è ancora in elaborazione.\r\n"
               "Se nessuno lo sta caricando, sbloccarlo con l'utility: Gestione DDT Interrotti")
        .arg(origine.Nome())
        .arg(ddt.anno)
        .arg(ddt.numero);
}

// Limits the list in MostraSaltati: a long file loaded a second time would otherwise name each of
// its DDTs in one message.
constexpr int saltatiMostrati = 20;

// The fields of a record line after its letter: the texts between its TABs,
// one final TAB allowed (the export ends every field with one).
QStringList Campi(const QString& resto)
{
    // "a", TAB, "b", TAB splits into "a", "b" and an empty text; dropping the last leaves two
    // fields, as does the same line without the final TAB. Only one is dropped, so an empty last
    // field that has its own TAB still counts.
    QStringList campi = resto.split(u'\t');
    if (resto.endsWith(u'\t')) campi.removeLast();
    return campi;
}

// A record line: its letter (the text before the first tab, trimmed) and its fields.
std::pair<QString, QString> Dividi(const QString& riga)
{
    // A bare "T" without a TAB gives the letter and an empty rest, and both passes then pass over
    // the line.
    const qsizetype tab = riga.indexOf(u'\t');
    if (tab < 0) return {riga.trimmed(), QString()};
    return {riga.left(tab).trimmed(), riga.mid(tab + 1)};
}

}  // namespace

// Values are matched to columns by position. Only the standard columns can be asked for, in their
// exact spelling; another name gives an invalid value, as an empty field does.
QVariant CaricamentoDdt::Riga::Valore(const QString& colonna) const
{
    const QStringList& standard = tabella->record->colonne;
    const qsizetype i = standard.indexOf(colonna);
    return i >= 0 ? valori.value(i) : QVariant();
}

CaricamentoDdt::CaricamentoDdt(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

// Hands the letter and a column reader to the listener, if there is one, in the form
// PannelloDelRecord takes. The reader refers to the record by reference, so it must not be kept
// after the call.
void CaricamentoDdt::Mostra(const Riga& riga) const
{
    if (recordInCorso)
        recordInCorso(riga.tabella->record->lettera, [&riga](const QString& c) { return riga.Valore(c); });
}

void CaricamentoDdt::Messaggio(const QString& testo)
{
    RichiestaMsgCom r;
    r.psLabel = testo;
    msgCom(r);
}

// The outcome is set ahead of each step, so that an early return leaves the right one: Rifiutato
// while checking, Fallito while loading, Caricato once the data is on the disk. Controlla and
// Carica replace it with Interrotto when the user stops them. Returns true only for a file whose
// DDTs were all loaded or already there.
bool CaricamentoDdt::Elabora(const QString& percorso)
{
    m_esito = EsitoFileDdt{percorso, EsitoFileDdt::Stato::NonTrovato};
    const QFileInfo info(percorso);
    if (!info.exists()) {
        Messaggio(QStringLiteral("File ") + percorso + QStringLiteral(" non trovato"));
        return false;
    }
    // A folder, a device or a pipe: nothing to read as a file, or a read that never ends.
    if (!info.isFile()) {
        m_esito.stato = EsitoFileDdt::Stato::NonUnFile;
        Messaggio(percorso + QStringLiteral(" non è un file\r\nIl file non può essere caricato"));
        return false;
    }
    // State of the previous file is cleared, so one object can process several files in turn. The
    // layouts and the codes found are cleared by the check pass itself.
    m_primAnno = 0;
    m_primMov = 0;
    m_ultAnno = 0;
    m_ultMov = 0;
    m_ddt.reset();
    m_saltati.clear();
    m_esito.stato = EsitoFileDdt::Stato::Rifiutato;
    if (!Controlla(percorso)) return false;
    // From here on DDTs may already be committed when the load stops, unlike with a refused file.
    m_esito.stato = EsitoFileDdt::Stato::Fallito;
    if (!Carica(percorso)) return false;
    // The file is put aside only once the DDTs it loaded are on the disk; else it keeps its name.
    try {
        // When this fails the DDTs written are not taken back; loading the file again skips those
        // registered as Completo.
        RendiDurevole(*m_contesto.db, m_contesto.connessione);
    } catch (const ErroreRuntime& e) {
        MsgErrfrm(e);
        return false;
    }
    m_esito.stato = EsitoFileDdt::Stato::Caricato;
    const QString vecchio = percorso + QStringLiteral(".old");
    // QFile::rename does not overwrite an existing file, so the ".old" of an earlier load has to
    // go first.
    if (QFile::exists(vecchio)) QFile::remove(vecchio);
    if (!QFile::rename(percorso, vecchio)) {
        // A failed rename does not make the load fail: the outcome stays Caricato, the method
        // returns true, and this flag alone tells the caller.
        m_esito.rinominato = false;
        MsgErrfrm(QStringLiteral("Impossibile rinominare il file ") + percorso + QStringLiteral(" in ") + vecchio,
                  3000);
    }
    return true;
}

// Reads the first line, "CampiAgg:" followed by TAB-separated pairs such as "T:Nota" and "10", and
// builds m_tabelle from it. Each table gets its standard columns first and then the extra ones in
// the order announced. That order must equal the order of the fields in the records, because
// LeggiRecord pairs them by position. On failure errore holds the reason and m_tabelle may be half
// built.
bool CaricamentoDdt::Intestazione(const QString& riga, long numeroRiga, QString& errore)
{
    const QStringList parti = riga.split(u'\t');
    if (parti.value(0).compare(QLatin1String("CampiAgg:"), Qt::CaseInsensitive) != 0) {
        errore = QStringLiteral("Riga %1: manca l'intestazione \"CampiAgg:\"").arg(numeroRiga);
        return false;
    }
    // Five parts leave four after the tag, which makes two pairs. A TAB at the end of the line
    // adds an empty part, makes the number odd and so refuses the file.
    if ((parti.size() - 1) % 2 != 0) {
        errore = QStringLiteral("Riga %1: \"CampiAgg:\" non ha coppie complete di nome e tipo").arg(numeroRiga);
        return false;
    }
    m_tabelle.clear();
    QHash<QString, QHash<QString, CampoTabella>> locali;
    for (const TracciatoDdt::Record* r : TracciatoDdt::Tutti()) {
        Tabella t{r, {}};
        // Columns of the local table by lower-case name: the file may spell them differently, and
        // the Insert then uses the database's own spelling.
        QHash<QString, CampoTabella>& campi = locali[r->tag];
        for (const CampoTabella& c : m_contesto.db->Campi(m_contesto.connessione, r->tabella))
            campi.insert(c.nome.toLower(), c);
        for (const QString& nome : r->colonne) {
            if (NonScritta(r->lettera, nome)) {
                // The empty name keeps the column's place, so that later fields do not shift, and
                // tells Inserisci to leave it out. Its value can still be read through
                // Riga::Valore, which searches by standard name.
                t.colonne.append({QString(), TipoNonScritta(r->lettera, nome)});
                continue;
            }
            const auto c = campi.constFind(nome.toLower());
            if (c == campi.cend()) {
                // A standard column the database lacks refuses the file, whereas an extra one it
                // lacks is only dropped further down.
                errore = QStringLiteral("La tabella %1 del Database non ha la colonna %2").arg(r->tabella, nome);
                return false;
            }
            t.colonne.append({c->nome, c->tipo});
        }
        m_tabelle.append(t);
    }
    // An accepted name cannot contain "#", which leaves that character free to mark dropped
    // columns.
    static const QRegularExpression nomeValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Four digits at most, so the conversion to int below cannot overflow.
    static const QRegularExpression tipoValido(QStringLiteral("^\\d{1,4}$"));
    for (qsizetype i = 1; i + 1 < parti.size(); i += 2) {
        const QString voce = parti[i].trimmed();
        // m_tabelle was filled in the order of Tutti(), so an index into one serves for the other.
        // An unknown letter yields a null record, which is not in the list, and hence -1.
        const int indice = TracciatoDdt::Tutti().indexOf(TracciatoDdt::PerLettera(voce.left(1)));
        const QString nome = voce.mid(2);
        const auto campo = [&] {
            return QStringLiteral("Riga %1, campo %2 (\"%3\"): ").arg(numeroRiga).arg(i + 1).arg(TokenDdt::Breve(voce));
        };
        if (indice < 0 || voce.mid(1, 1) != QLatin1String(":")) {
            errore = campo() + QStringLiteral("tabella sconosciuta");
            return false;
        }
        Tabella& t = m_tabelle[indice];
        if (!nomeValido.match(nome).hasMatch()) {
            errore = campo() + QStringLiteral("nome di colonna non valido");
            return false;
        }
        if (TracciatoDdt::Standard(*t.record, nome)) {
            errore = campo() + QStringLiteral("colonna standard annunciata come aggiuntiva");
            return false;
        }
        // Starts after the standard columns, which were ruled out just above, and looks for the
        // name both as a local column and as a dropped one.
        for (qsizetype k = t.record->colonne.size(); k < t.colonne.size(); ++k) {
            if (t.colonne[k].nome.compare(nome, Qt::CaseInsensitive) == 0
                || t.colonne[k].nome == QStringLiteral("#") + nome.toLower()) {
                errore = campo() + QStringLiteral("colonna ripetuta");
                return false;
            }
        }
        if (!tipoValido.match(parti[i + 1].trimmed()).hasMatch()) {
            errore = QStringLiteral("Riga %1, campo %2: tipo di colonna non numerico \"%3\"")
                         .arg(numeroRiga)
                         .arg(i + 2)
                         .arg(TokenDdt::Breve(parti[i + 1]));
            return false;
        }
        const auto locale = locali[t.record->tag].constFind(nome.toLower());
        if (locale != locali[t.record->tag].cend()) {
            // The local type wins over the announced one, since the value is read for, and written
            // to, the local column.
            t.colonne.append({locale->nome, locale->tipo});
        } else {
            // Read and dropped: marked so that a repeated name is still found.
            t.colonne.append({QStringLiteral("#") + nome.toLower(), parti[i + 1].trimmed().toInt()});
        }
    }
    return true;
}

// Turns the fields of one line into typed values, or returns nothing and puts the line, the field
// and the reason in errore. The letter must be one PerLettera knows, and Intestazione must have
// run. The record returned points into m_tabelle, so it is valid only until that list is rebuilt.
// Both passes use this method, so a line is read the same way in each.
std::optional<CaricamentoDdt::Riga> CaricamentoDdt::LeggiRecord(const QString& lettera, const QString& resto,
                                                                long numeroRiga, QString& errore)
{
    const int indice = TracciatoDdt::Tutti().indexOf(TracciatoDdt::PerLettera(lettera));
    const Tabella& t = m_tabelle[indice];
    // A TAB lost or added shifts the fields after it: such a line is refused
    // here rather than read as data.
    const QStringList campi = Campi(resto);
    if (campi.size() != t.colonne.size()) {
        errore = QStringLiteral("Riga %1: il record %2 ha %3 campi invece di %4")
                     .arg(numeroRiga)
                     .arg(lettera)
                     .arg(campi.size())
                     .arg(t.colonne.size());
        return std::nullopt;
    }
    Riga riga{&t, {}};
    for (qsizetype i = 0; i < campi.size(); ++i) {
        const Colonna& c = t.colonne[i];
        QString motivo;
        // A dropped column is read as text whatever type was announced, so its type cannot cause a
        // refusal.
        const std::optional<QVariant> v =
            TokenDdt::Valore(campi[i], c.nome.startsWith(u'#') ? TipoTesto : c.tipo, motivo);
        // Columns that are not written have an empty name in m_tabelle, so the message takes the
        // standard name instead.
        const QString nome = i < t.record->colonne.size() ? t.record->colonne[i] : c.nome;
        if (!v) {
            errore = QStringLiteral("Riga %1, campo %2 (%3): %4").arg(numeroRiga).arg(i + 1).arg(nome, motivo);
            return std::nullopt;
        }
        riga.valori.append(*v);
    }
    // The first layout is the header. DataRif gives the year the DDT is written under, while Anno
    // and NumRif identify it within the file, so a header lacking one of them cannot be loaded.
    if (indice == 0) {
        const QVariant data = riga.Valore(QStringLiteral("DataRif"));
        if (!data.isValid() || data.toDateTime().date().year() < 1900) {
            errore = QStringLiteral("Riga %1, campo 1 (DataRif): data del DDT mancante o non valida").arg(numeroRiga);
            return std::nullopt;
        }
        for (const QString& chiave : {QStringLiteral("Anno"), QStringLiteral("NumRif")}) {
            if (!riga.Valore(chiave).isValid()) {
                errore = QStringLiteral("Riga %1, campo %2 (%3): manca la chiave del DDT nel file")
                             .arg(numeroRiga)
                             .arg(t.record->colonne.indexOf(chiave) + 1)
                             .arg(chiave);
                return std::nullopt;
            }
        }
    }
    return riga;
}

// Compares only the number of fields and returns the first layout that has it, or null. It serves
// to recognise a record whose letter is wrong: an unknown letter in front of as many fields as a
// layout has is refused instead of being passed over.
const TracciatoDdt::Record* CaricamentoDdt::FormaDiRecord(const QString& resto) const
{
    const qsizetype campi = Campi(resto).size();
    for (const Tabella& t : m_tabelle) {
        if (t.colonne.size() == campi) return t.record;
    }
    return nullptr;
}

// Looks up each code the record names and stops at the first that does not exist. A detail record
// also leaves the level groups of its article in m_livGruppo1 and m_livGruppo2, where
// ControllaLivello finds them for the L records below it; a detail row without an article leaves
// both empty.
bool CaricamentoDdt::ControllaCodici(const Riga& riga, QString& errore)
{
    const QChar lettera = riga.tabella->record->lettera;
    static const QList<Codice> testata = CodiciTestata(), spesa = CodiciSpesa(), dettaglio = CodiciDettaglio();
    const QList<Codice>& codici = lettera == u'T' ? testata : lettera == u'S' ? spesa : dettaglio;
    if (lettera == u'D') {
        m_livGruppo1.clear();
        m_livGruppo2.clear();
    }
    for (const Codice& codice : codici) {
        QStringList condizioni, mostrato;
        bool pieno = false;
        for (const auto& [colonna, campo] : codice.colonne) {
            const QString valore = Testo(riga.Valore(campo)).trimmed();
            pieno = pieno || !valore.isEmpty();
            mostrato << TokenDdt::Breve(valore);
            condizioni << colonna + QStringLiteral(" = ") + m_contesto.Lit(valore, TipoTesto);
        }
        // A code left wholly empty is allowed, but one filled part is enough to require the whole
        // key: an account with Gruppo and no Conto is still looked up.
        if (!pieno) continue;
        const bool articolo = codice.tabella == QLatin1String("Articoli");
        const QString sql = QStringLiteral("Select ")
                            + (articolo ? QStringLiteral("LivGruppo1, LivGruppo2") : QStringLiteral("1"))
                            + QStringLiteral(" From ") + codice.tabella + QStringLiteral(" Where ")
                            + condizioni.join(QStringLiteral(" AND "));
        auto trovato = m_codiciTrovati.constFind(sql);
        // The query text is the key of the cache, so a code repeated on a thousand rows is queried
        // once. Only codes that were found are stored, since a missing one ends the check.
        if (trovato == m_codiciTrovati.cend()) {
            Cursore c(*m_contesto.db, m_contesto.connessione, sql);
            if (!c.Avanza()) {
                errore = QStringLiteral("il codice ") + mostrato.join(u' ').trimmed()
                         + QStringLiteral(" non esiste nella tabella ") + codice.mostrata
                         + QStringLiteral(" del Database");
                return false;
            }
            trovato = m_codiciTrovati.insert(
                sql,
                articolo ? QStringList{Testo(c.Valore(0)).trimmed(), Testo(c.Valore(1)).trimmed()} : QStringList());
        }
        if (articolo) {
            // Read from the cache entry, so an article met before sets its groups again without a
            // query.
            m_livGruppo1 = trovato->value(0);
            m_livGruppo2 = trovato->value(1);
        }
    }
    return true;
}

// Checks a level record against the groups of the detail row before it, so ControllaCodici must
// have run on that row. An article without groups whose record carries the mark in both columns
// passes at once.
bool CaricamentoDdt::ControllaLivello(const Riga& riga, QString& errore)
{
    const QString l1 = Testo(riga.Valore(QStringLiteral("Livello1")));
    const QString l2 = Testo(riga.Valore(QStringLiteral("Livello2")));
    if (m_livGruppo1.isEmpty() && m_livGruppo2.isEmpty() && l1 == senzaLivelli && l2 == senzaLivelli) return true;
    QString sql = QStringLiteral("Select Count(*) From LivComp Where (LivGruppo = ")
                  + m_contesto.Lit(m_livGruppo1, TipoTesto) + QStringLiteral(" AND Livello = ")
                  + m_contesto.Lit(l1, TipoTesto) + u')';
    // One row of LivComp is expected for each group. With a second group the condition gains an OR
    // and two rows are needed: if the first level exists and the second does not, the count is 1
    // and the record is refused.
    int attese = 1;
    if (!m_livGruppo2.isEmpty()) {
        sql += QStringLiteral(" OR (LivGruppo = ") + m_contesto.Lit(m_livGruppo2, TipoTesto)
               + QStringLiteral(" AND Livello = ") + m_contesto.Lit(l2, TipoTesto) + u')';
        attese = 2;
    }
    // Shares the cache with the codes; the statements differ in text, so their entries cannot be
    // confused.
    if (m_codiciTrovati.contains(sql)) return true;
    Cursore c(*m_contesto.db, m_contesto.connessione, sql);
    if (!c.Avanza() || c.Valore(0).toInt() < attese) {
        const QString nome = NomeLivello(l1, l2);
        errore = nome.isEmpty() ? QStringLiteral("livello non indicato per un articolo con livelli")
                                : QStringLiteral("livello ") + nome + QStringLiteral(" inesistente");
        return false;
    }
    m_codiciTrovati.insert(sql, {});
    return true;
}

// Reads the whole file once and refuses it at the first fault, so that Carica does not begin on a
// file with a bad line further down. It checks the order of the records, their fields, repeated
// DDTs and levels, and the codes against the database. Lines of unknown letters that do not
// resemble a record are passed over.
bool CaricamentoDdt::Controlla(const QString& percorso)
{
    m_codiciTrovati.clear();
    LettoreRighe lettore(percorso);
    m_avanzamento.Inizia(lettore.Dimensione(), QStringLiteral("Controllo del File:"));
    QString riga, errore;
    bool testata = false, dettaglio = false;
    QSet<QString> livelli;  // the levels of the detail row in hand
    // The header in hand (its line, its DDT, whether a detail row followed),
    // and the line of each DDT of the file by its year and number.
    struct Aperta {
        long riga;
        QString nome;
        bool dettagli;
    };
    std::optional<Aperta> aperta;
    QHash<std::pair<int, long>, long> viste;
    // Each refusal names its line where it has one, and the file.
    const auto rifiuta = [&](const QString& testo) {
        // Closes the progress before the message is shown, and returns false so that each caller
        // can return its result directly.
        m_avanzamento.Chiudi();
        Messaggio(testo + QStringLiteral("\r\nIl file ") + percorso + QStringLiteral(" non può essere caricato"));
        return false;
    };
    const auto senzaDettagli = [&] {
        return QStringLiteral("Riga %1: il %2 non ha righe di dettaglio").arg(aperta->riga).arg(aperta->nome);
    };
    try {
        // Prossima returns false both at the end of the file and when reading fails; only errore
        // tells the two apart, here and after the loop.
        if (!lettore.Prossima(riga, errore)) {
            return rifiuta(errore.isEmpty() ? QStringLiteral("Il file è vuoto") : errore);
        }
        if (!Intestazione(riga, lettore.Numero(), errore)) return rifiuta(errore);
        // Requested ahead of the loop, where each header is looked up among the DDTs already
        // loaded.
        RichiediTabella(m_contesto.db->Database(m_contesto.connessione), m_contesto.dialetto,
                        QStringLiteral("DdtCaricati"));
        while (lettore.Prossima(riga, errore)) {
            if (m_avanzamento.InterruzioneRichiesta()) {
                m_avanzamento.Chiudi();
                // Replaces the Rifiutato set by Elabora, so that a stop by the user is not
                // reported as a bad file.
                m_esito.stato = EsitoFileDdt::Stato::Interrotto;
                Messaggio(QStringLiteral("Caricamento interrotto"));
                return false;
            }
            const long n = lettore.Numero();
            const auto [lettera, resto] = Dividi(riga);
            if (lettera.compare(QLatin1String("CampiAgg:"), Qt::CaseInsensitive) == 0) {
                return rifiuta(QStringLiteral("Riga %1: \"CampiAgg:\" ripetuto").arg(n));
            }
            const TracciatoDdt::Record* r = TracciatoDdt::PerLettera(lettera);
            // A line of another letter is passed over, unless it has the fields of a record or its first
            // field starts with a record letter: a record whose TAB after the letter was lost.
            if (!r) {
                // The test sees only the first character, so a line such as "Totale", TAB, "5" is
                // refused too.
                if (lettera.size() > 1 && riga.contains(u'\t') && TracciatoDdt::PerLettera(lettera.left(1))) {
                    return rifiuta(QStringLiteral("Riga %1: il primo campo \"%2\" comincia con la lettera di un "
                                                  "record %3 ma la riga non è divisa nei campi di quel record "
                                                  "(manca il TAB dopo la lettera?)")
                                       .arg(n)
                                       .arg(TokenDdt::Breve(lettera))
                                       .arg(lettera.left(1).toUpper()));
                }
                if (const TracciatoDdt::Record* forma = FormaDiRecord(resto)) {
                    return rifiuta(QStringLiteral("Riga %1: lettera \"%2\" sconosciuta in una riga con i campi di un "
                                                  "record %3")
                                       .arg(n)
                                       .arg(TokenDdt::Breve(lettera))
                                       .arg(forma->lettera));
                }
                continue;
            }
            // Carica applies the same test. The two must stay equal, or the load pass would meet
            // records that were not checked.
            if (resto.size() < 3) continue;
            if (r->lettera != u'T' && !testata) {
                return rifiuta(QStringLiteral("Riga %1: record %2 prima della prima testata").arg(n).arg(lettera));
            }
            if (r->lettera == u'L' && !dettaglio) {
                return rifiuta(QStringLiteral("Riga %1: livello prima di un dettaglio").arg(n));
            }
            testata = testata || r->lettera == u'T';
            // A detail switches this on, expenses and levels leave it as it is, and a new header
            // switches it off. A level after D and S is therefore accepted, while one directly
            // after T is refused.
            dettaglio = r->lettera == u'D' || (dettaglio && r->lettera != u'T');
            // Levels must be distinct within one detail row, so only a new detail or a new header
            // empties the set; an expense between two levels does not.
            if (r->lettera != u'L' && r->lettera != u'S') livelli.clear();
            const std::optional<Riga> record = LeggiRecord(lettera, resto, n, errore);
            if (!record) return rifiuta(errore);
            Mostra(*record);
            if (r->lettera == u'T') {
                // A header is judged when the next one arrives; the last one is judged after the
                // loop.
                if (aperta && !aperta->dettagli) return rifiuta(senzaDettagli());
                const OrigineDdt origine = Origine([&](const QString& c) { return record->Valore(c); });
                const auto vista = viste.constFind({origine.anno, origine.numero});
                if (vista != viste.cend()) {
                    return rifiuta(QStringLiteral("Riga %1: il %2 è ripetuto (è già alla riga %3)")
                                       .arg(n)
                                       .arg(origine.Nome())
                                       .arg(*vista));
                }
                // The key is the year and number in the file, not the number the DDT will get in
                // this database.
                viste.insert({origine.anno, origine.numero}, n);
                aperta = Aperta{n, origine.Nome(), false};
                const std::optional<DdtCaricato> caricato = RegistroCaricati::Cerca(m_contesto, origine);
                // Only a DDT still in hand refuses the file. One registered as complete passes
                // here and is skipped by CreaTestata, so a file loaded in part can be loaded
                // again.
                if (caricato && caricato->stato == DdtCaricato::InElaborazione) {
                    return rifiuta(QStringLiteral("Riga %1: ").arg(n) + InElaborazione(origine, *caricato));
                }
            }
            // A header is surely open here, because a record before the first header was refused
            // above.
            if (r->lettera == u'D') aperta->dettagli = true;
            if (r->lettera == u'L') {
                const QString l1 = Testo(record->Valore(QStringLiteral("Livello1")));
                const QString l2 = Testo(record->Valore(QStringLiteral("Livello2")));
                // The TAB cannot occur inside a field, so it keeps the pairs apart: "1" with "23"
                // differs from "12" with "3".
                const QString livello = l1 + u'\t' + l2;
                if (livelli.contains(livello)) {
                    const QString nome = NomeLivello(l1, l2);
                    return rifiuta(QStringLiteral("Riga %1: livello %2 ripetuto nella stessa riga di dettaglio")
                                       .arg(n)
                                       .arg(nome.isEmpty() ? QStringLiteral("non indicato") : nome));
                }
                livelli.insert(livello);
            }
            m_avanzamento.Avanza(lettore.Posizione(), QStringLiteral("Controllo del File:"));
            const bool buono =
                r->lettera == u'L' ? ControllaLivello(*record, errore) : ControllaCodici(*record, errore);
            if (!buono) return rifiuta(QStringLiteral("Riga %1: ").arg(n) + errore);
        }
        // The loop also ends when a line cannot be read; without this test a file cut short by a
        // read error would pass as complete.
        if (!errore.isEmpty()) return rifiuta(errore);
        if (aperta && !aperta->dettagli) return rifiuta(senzaDettagli());
    } catch (const ErroreRuntime& e) {
        m_avanzamento.Chiudi();
        MsgErrfrm(e);
        return false;
    }
    m_avanzamento.Chiudi();
    return true;
}

// Writes one record as one row: first the keys given by the caller, then the file's columns under
// their local names. The keys of the file never clash with the caller's, because Intestazione gave
// them an empty name.
void CaricamentoDdt::Inserisci(const QString& tabella, const Riga& riga,
                               const QList<std::pair<QString, QVariant>>& chiave)
{
    QStringList colonne, valori;
    for (const auto& [colonna, valore] : chiave) {
        colonne << colonna;
        valori << m_contesto.Lit(valore, TipoLungo);
    }
    const QList<Colonna>& tutte = riga.tabella->colonne;
    const QStringList& memo = riga.tabella->record->memo;
    for (qsizetype i = 0; i < tutte.size(); ++i) {
        const Colonna& c = tutte[i];
        // An empty name is a key renumbered here; "#" marks a column the local table does not
        // have.
        if (c.nome.isEmpty() || c.nome.startsWith(u'#')) continue;
        QVariant v = riga.valori.value(i);
        if (v.isValid() && (c.tipo == TipoMemo || memo.contains(c.nome, Qt::CaseInsensitive))) {
            // A record takes one line of the file, so line breaks inside a text travel as "~§" and
            // are put back here, for memo columns only.
            v = v.toString().replace(QString::fromUtf8("~§"), QStringLiteral("\r\n"));
        }
        colonne << c.nome;
        // A field without a value is written as Null rather than as an empty text. Memo values are
        // quoted as text.
        valori << (v.isValid() ? m_contesto.Lit(v, c.tipo == TipoMemo ? TipoTesto : c.tipo) : QStringLiteral("Null"));
    }
    m_contesto.db->Execute(m_contesto.connessione, QStringLiteral("Insert Into ") + tabella + QStringLiteral(" (")
                                                       + colonne.join(QStringLiteral(", "))
                                                       + QStringLiteral(") Values (")
                                                       + valori.join(QStringLiteral(", ")) + u')');
}

// Opens the transaction of a DDT, then writes its header, its registration and its lock, and
// leaves its key in m_ddt for the records that follow. A DDT already complete is counted and
// skipped, with m_ddt left empty and the transaction closed. On success the transaction stays open
// in m_righe until Conferma or Ripristina ends it. On a collision the attempt is rolled back and
// repeated from the lookup.
CaricamentoDdt::Testata CaricamentoDdt::CreaTestata(const Riga& riga)
{
    // A copy, so that the chosen state replaces the one in the file without touching the record.
    // LettoDaFile keeps the file's value.
    Riga testata = riga;
    const qsizetype iStato = TracciatoDdt::Testata().colonne.indexOf(QStringLiteral("Stato"));
    switch (stato()) {
    case StatoCaricamento::Bianco: testata.valori[iStato] = QVariant(); break;
    case StatoCaricamento::Stampato: testata.valori[iStato] = QStringLiteral("S"); break;
    case StatoCaricamento::Evaso: testata.valori[iStato] = QStringLiteral("E"); break;
    case StatoCaricamento::LettoDaFile: break;
    }
    const OrigineDdt origine = Origine([&riga](const QString& c) { return riga.Valore(c); });
    // The year comes from the document's date, not from the file's Anno: a record with Anno 2023
    // and a DataRif of 2 January 2024 is written under 2024.
    const int anno = origine.data.year();
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    for (int tentativo = 1;; ++tentativo) {
        try {
            m_righe.emplace(m_contesto);
            // Looked for in the transaction that would create it: a load of the
            // same file going on meanwhile meets the unique origin of DdtCaricati.
            const std::optional<DdtCaricato> caricato = RegistroCaricati::Cerca(m_contesto, origine);
            if (caricato && caricato->stato == DdtCaricato::Completo) {
                m_righe.reset();
                // Counted and listed for MostraSaltati; to the caller this is not a failure.
                ++m_esito.saltati;
                m_saltati << origine.Nome()
                                 + QStringLiteral(": già caricato come DDT Anno %1 Numero %2")
                                       .arg(caricato->anno)
                                       .arg(caricato->numero);
                return Testata::Saltata;
            }
            if (caricato && caricato->stato == DdtCaricato::InElaborazione) {
                QString testo = InElaborazione(origine, *caricato);
                // The text begins in lower case because the check pass puts "Riga n: " before it;
                // here it opens the message.
                testo[0] = testo[0].toUpper();
                throw ErroreRuntime(3000, testo);
            }
            long numero = 0;
            if (caricato) {
                // Its load stopped at its start: written again, whole, under its own key.
                numero = caricato->numero;
                CancellaDdt(anno, numero);
            } else {
                numero =
                    ProssimoNumero(m_contesto, anno, QStringLiteral("DdtTest"), QStringLiteral("NumRif"), false, true);
                // Counts up from the proposed number to the first free one in that year: if 57 is
                // proposed and 57 and 58 are taken, the DDT gets 59.
                for (;; ++numero) {
                    Cursore c(db, conn,
                              QStringLiteral("Select Count(*) From DdtTest Where Anno = ")
                                  + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND NumRif = ")
                                  + m_contesto.Lit(qlonglong(numero), TipoLungo));
                    if (!c.Avanza() || c.Valore(0).toLongLong() == 0) break;
                }
            }
            Inserisci(QStringLiteral("DdtTest"), testata, {{"Anno", anno}, {"NumRif", qlonglong(numero)}});
            // Written in the same transaction as the header, so neither can remain without the
            // other when the lock is refused.
            RegistroCaricati::Registra(m_contesto, origine, anno, numero);
            Blocco blocco;
            blocco.stato = QStringLiteral("0");
            blocco.tipo = QStringLiteral("D");
            blocco.anno = anno;
            blocco.numReg = numero;
            blocco.nomeRs.clear();
            blocco.descrizione = QStringLiteral("Caricamento DDT");
            blocco.gestione = QStringLiteral("D");
            const int esito = BloccaDocumento(m_contesto, blocco);
            if (esito != BloccoPreso) {
                // A duplicate lock is given the number the handler below retries; another refusal
                // gets 3000 and ends the load at once.
                throw ErroreRuntime(
                    esito == BloccoDuplicato ? 3022 : 3000,
                    QStringLiteral("Impossibile bloccare il DDT Anno %1 Numero %2").arg(anno).arg(numero));
            }
            // The lock's name is kept because Conferma and Rimuovi need it to unlock. Both row
            // counters start at 0, so the first row is 1.
            m_ddt = Ddt{anno, numero, blocco.nomeRs, 0, 0};
            // 0 means that no DDT has been created yet. The value is set before the DDT is
            // confirmed, which is why Ripristina must check whether the first one is also the one
            // being cancelled.
            if (m_primMov == 0) {
                m_primAnno = anno;
                m_primMov = numero;
            }
            return Testata::Creata;
        } catch (const ErroreRuntime& e) {
            // Rolls back the attempt. The next one searches again, and so sees a DDT with the same
            // origin that another load has completed in the meantime.
            m_righe.reset();
            if ((e.numero() == 3022 || e.numero() == 3146) && tentativo < tentativiTestata) continue;
            MsgErrfrm(e);
            return Testata::Fallita;
        }
    }
}

// Ends the DDT in hand: its staged rows go through RipriDocDaAppoggio, the staging tables are
// emptied, the lock is released and the transaction is committed. When a step fails, m_ddt stays
// set, so that Ripristina still knows which DDT to undo.
bool CaricamentoDdt::Conferma()
{
    // No DDT is in hand before the first header or after a skipped one; that counts as success.
    if (!m_ddt) return true;
    try {
        if (!m_righe) m_righe.emplace(m_contesto);
        if (!RipriDocDaAppoggio(m_contesto, FamigliaDocumento::Ddt(), m_ddt->anno, m_ddt->numero, false, true,
                                m_ddt->nomeRsLock, false)) {
            return false;
        }
        CancDocTabelle(m_contesto, m_ddt->anno, m_ddt->numero, QStringLiteral("DdtDettApp"),
                       QStringLiteral("DdtLivApp"), std::nullopt, true, QStringLiteral("DdtMatrApp"));
        SbloccaDocumento(m_ddt->nomeRsLock, true);
        m_righe->Conferma();
        m_righe.reset();
    } catch (const ErroreRuntime& e) {
        MsgErrfrm(e);
        return false;
    }
    // Counted only after the commit, so the totals and the last DDT shown name only DDTs that were
    // really stored.
    ++m_esito.caricati;
    m_ultAnno = m_ddt->anno;
    m_ultMov = m_ddt->numero;
    m_ddt.reset();
    return true;
}

// Every row of a DDT: staged, live, expense and header rows.
void CaricamentoDdt::CancellaDdt(int anno, long numero)
{
    CancDocTabelle(m_contesto, anno, numero, QStringLiteral("DdtDettApp"), QStringLiteral("DdtLivApp"), std::nullopt,
                   true, QStringLiteral("DdtMatrApp"));
    const QString chiave = QStringLiteral(" Where Anno = ") + m_contesto.Lit(anno, TipoIntero)
                           + QStringLiteral(" AND NumRif = ") + m_contesto.Lit(qlonglong(numero), TipoLungo);
    // The header goes last, after the rows that carry its key.
    for (const char* tabella : {"DdtLiv", "DdtDett", "DdtMatr", "DdtSpese", "DdtTest"}) {
        m_contesto.db->Execute(m_contesto.connessione,
                               QStringLiteral("Delete From ") + QString::fromLatin1(tabella) + chiave);
    }
}

// Undoes the DDT in hand by deleting its rows, its registration and its lock, for the case in
// which no open transaction can be rolled back. m_ddt must be set.
void CaricamentoDdt::Rimuovi()
{
    CancellaDdt(m_ddt->anno, m_ddt->numero);
    RegistroCaricati::Cancella(m_contesto, m_ddt->anno, m_ddt->numero);
    SbloccaDocumento(m_ddt->nomeRsLock, true);
}

// Shows the skipped DDTs of the file in one message and empties the list, so a second call says
// nothing.
void CaricamentoDdt::MostraSaltati(const QString& percorso)
{
    if (m_saltati.isEmpty()) return;
    QString testo = QStringLiteral("Questi DDT del file ") + percorso
                    + QStringLiteral(" erano già stati caricati e non sono stati caricati di nuovo:");
    for (const QString& ddt : m_saltati.mid(0, saltatiMostrati)) testo += QStringLiteral("\r\n") + ddt;
    // With 25 skipped DDTs, 20 are listed and the last line counts the other 5.
    if (m_saltati.size() > saltatiMostrati) {
        testo += QString::fromUtf8("\r\n… e altri %1").arg(m_saltati.size() - saltatiMostrati);
    }
    m_saltati.clear();
    Messaggio(testo);
}

// Ends a load that stopped early and tells the user what remains. With cancella the DDT in hand is
// removed; DDTs confirmed earlier stay in both cases. The motive, if given, is added to the
// message.
void CaricamentoDdt::Ripristina(bool cancella, const QString& motivo)
{
    // While the header step's transaction is open, rolling it back removes the
    // DDT whole; its key is then no longer this run's, and nothing is deleted by it.
    const bool annullato = m_righe.has_value();
    // Destroying the open transaction rolls it back. This comes first, so that what follows works
    // on the restored tables.
    m_righe.reset();
    QString testo = QStringLiteral("Caricamento interrotto");
    if (!motivo.isEmpty()) testo += QStringLiteral("\r\n") + motivo;
    const bool inCorso = m_ddt.has_value();
    try {
        if (cancella && m_ddt) {
            if (annullato) {
                // The rollback has already undone the rows, so only the record set of the lock is
                // left to close.
                ggGestRs().Close(m_ddt->nomeRsLock);
            } else {
                Rimuovi();
            }
            testo += QStringLiteral("\r\nUltimo movimento in elaborazione cancellato");
        }
    } catch (const ErroreRuntime& e) {
        MsgErrfrm(e);
        // When the removal itself fails, the error is the last message: a summary would claim a
        // cancellation that did not happen.
        m_ddt.reset();
        return;
    }
    // The first DDT is not named as inserted when it is the one just cancelled. Year and number
    // are both compared, because numbers repeat from one year to another.
    const bool primoCorrente = inCorso && cancella && m_primMov == m_ddt->numero && m_primAnno == m_ddt->anno;
    if (m_primMov != 0 && !primoCorrente) {
        testo += QStringLiteral("\r\nPrimo movimento inserito: Anno %1 Numero %2").arg(m_primAnno).arg(m_primMov);
    }
    // The last DDT is named only for a stop by the user, which comes between two DDTs.
    if (!cancella && m_ultMov != 0) {
        testo += QStringLiteral("\r\nUltimo movimento inserito: Anno %1 Numero %2").arg(m_ultAnno).arg(m_ultMov);
    }
    m_ddt.reset();
    Messaggio(testo);
}

// The second pass, run on a file Controlla accepted. Each header confirms the DDT before it and
// opens its own; S records go straight to DdtSpese, while D and L records go to the staging tables
// that Conferma empties. A failure removes only the DDT in hand and keeps those confirmed earlier.
bool CaricamentoDdt::Carica(const QString& percorso)
{
    LettoreRighe lettore(percorso);
    m_avanzamento.Inizia(lettore.Dimensione(), QStringLiteral("In Elaborazione:"));
    QString riga, errore;
    // Used on each way out: the progress closes first, then the skipped DDTs are shown, so that
    // this list comes before the message of Ripristina.
    const auto fine = [&] {
        m_avanzamento.Chiudi();
        MostraSaltati(percorso);
    };
    const auto fallisce = [&](const QString& motivo = QString()) {
        fine();
        Ripristina(true, motivo);
        return false;
    };
    // The records of a DDT that an earlier load created are passed over.
    bool saltato = false;
    try {
        lettore.Prossima(riga, errore);  // "CampiAgg:", read by the check pass
        while (lettore.Prossima(riga, errore)) {
            const auto [lettera, resto] = Dividi(riga);
            const TracciatoDdt::Record* r = TracciatoDdt::PerLettera(lettera);
            // The same lines are passed over as in the check pass, which has already refused those
            // resembling a damaged record.
            if (resto.size() < 3 || !r) continue;
            if (r->lettera == u'T') {
                if (!Conferma()) return fallisce();
                // Asked only here, after the previous DDT was confirmed and before a new one is
                // opened, so a stop never leaves half a DDT.
                if (m_avanzamento.InterruzioneRichiesta()) {
                    m_esito.stato = EsitoFileDdt::Stato::Interrotto;
                    fine();
                    Ripristina(false);
                    return false;
                }
            } else if (saltato) {
                // After a skipped header m_ddt is empty, and the cases below would read it.
                continue;
            }
            const std::optional<Riga> record = LeggiRecord(lettera, resto, lettore.Numero(), errore);
            if (!record) return fallisce(errore);
            Mostra(*record);
            m_avanzamento.Avanza(lettore.Posizione(), QStringLiteral("In Elaborazione:"));
            switch (r->lettera.unicode()) {
            case u'T': {
                const Testata esito = CreaTestata(*record);
                if (esito == Testata::Fallita) return fallisce();
                // Set anew at each header, so one skipped DDT does not affect the next.
                saltato = esito == Testata::Saltata;
                break;
            }
            case u'S':
                Inserisci(QStringLiteral("DdtSpese"), *record,
                          {{"Anno", m_ddt->anno},
                           {"NumRif", qlonglong(m_ddt->numero)},
                           {"Riga", qlonglong(++m_ddt->righeSpese)}});
                break;
            case u'D':
                ++m_ddt->righeDett;
                // The detail counter serves for both RigDet and RigLiv: the third detail of a DDT
                // gets 3 in each.
                Inserisci(QStringLiteral("DdtDettApp"), *record,
                          {{"Anno", m_ddt->anno},
                           {"NumRif", qlonglong(m_ddt->numero)},
                           {"RigDet", qlonglong(m_ddt->righeDett)},
                           {"RigLiv", qlonglong(m_ddt->righeDett)}});
                break;
            default:
                // The counter is not raised here, so the levels after the third detail all get
                // RigLiv 3, which ties them to it.
                Inserisci(QStringLiteral("DdtLivApp"), *record,
                          {{"Anno", m_ddt->anno},
                           {"NumRif", qlonglong(m_ddt->numero)},
                           {"RigLiv", qlonglong(m_ddt->righeDett)}});
                break;
            }
        }
        // A read error must be caught before the last DDT is confirmed; otherwise a DDT cut short
        // would be stored as complete.
        if (!errore.isEmpty()) return fallisce(errore);
        // No header follows the last DDT, so it is confirmed here.
        if (!Conferma()) return fallisce();
    } catch (const ErroreRuntime& e) {
        MsgErrfrm(e);
        return fallisce();
    }
    fine();
    return true;
}
