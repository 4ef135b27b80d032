/*
 * Reads the customers, the sales invoices and the payments to export, and gathers them in three
 * sections whose records are laid out by the functions in `record`. The customers come first,
 * because those that cannot be written are remembered and later exclude the movements on their
 * accounts. Invoice and payment rows are grouped into whole movements by one reader, which hands
 * each movement on when the next begins. Each movement goes into its section complete or not at
 * all, and the result is null when there is nothing worth a file.
 */
#include "bench/exports/letturazucchetti.h"

#include "bench/exports/formasemplice.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "bench/exports/traduzioni.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/errore.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace EsportazioniSemplici {

bool RigaLetta::SullIva() const
{
    return StessoCodice(forzatura, "I");
}

bool RigaLetta::DiCliente() const
{
    return StessoCodice(tipo, "3");
}

bool RigaLetta::Dare() const
{
    return StessoCodice(dareAvere, "D");
}

bool RigaLetta::Avere() const
{
    return StessoCodice(dareAvere, "A");
}

bool MovimentoLetto::SegnoDare() const
{
    return StessoCodice(segnoPrinc, "D");
}

bool MovimentoLetto::SegnoAvere() const
{
    return StessoCodice(segnoPrinc, "A");
}

namespace FormaZucchetti {

QString DataOZeri(const QVariant& data)
{
    return FormaSemplice::Data(data, QStringLiteral("yyyyMMdd"), QStringLiteral("00000000"));
}

// Zero gives an empty text, and the sign is dropped, so the side of the amount must be told
// elsewhere. The number is padded to at least three digits: a count of 5 becomes "005", while 1234
// stays as it is.
QString Centesimi(qint64 decimillesimi)
{
    if (decimillesimi == 0) return QString();
    return QString::number(std::llabs(FormaSemplice::Unita(decimillesimi, 2))).rightJustified(3, u'0');
}

QString Cifre(qint64 numero)
{
    return numero == 0 ? QString() : QString::number(numero);
}

QString ConTrattini(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return QStringLiteral("%1-%2-%3").arg(gruppo, mastro, conto);
}

// Only a person whose name contains "-" or "_" is split; a null legal status counts as not a
// person. The dash is tried before the underscore, and the first one found cuts: "DE_ROSSI-ANNA"
// gives "DE_ROSSI" and "ANNA". The whole name stays in `tutto` in either case.
Nome NomeDi(const ClienteLetto& c)
{
    Nome n;
    // The second part of the name is used only along with the first; when the first is blank the
    // account's description takes over.
    n.tutto = c.ragSoc.trimmed().isEmpty() ? c.descrizione : (c.ragSoc + u' ' + c.ragSoc2).trimmed();
    const bool persona = !c.senzaStatoGiurid && !StessoCodice(c.statoGiurid, "G");
    if (!persona || !(n.tutto.contains(u'-') || n.tutto.contains(u'_'))) return n;
    n.intero = false;
    qsizetype taglio = -1;
    for (const QChar segno : {QChar(u'-'), QChar(u'_'), QChar(u' ')}) {
        taglio = n.tutto.indexOf(segno);
        if (taglio >= 0) break;
    }
    n.cognome = n.tutto.left(taglio);
    n.nome = n.tutto.mid(taglio + 1);
    return n;
}

}  // namespace FormaZucchetti

namespace {

// The rows of the invoice or payment movements of a query, each movement
// handed whole to `movimento`; false when the query gives no row.
class MovimentiLetti {
public:
    MovimentiLetti(const ContestoAzienda& contesto, const Traduzioni& traduzioni)
        : m_contesto(contesto), m_traduzioni(traduzioni), m_colonne(*contesto.db, contesto.connessione)
    {
        // The order here fixes the numbers used in Leggi: 0 to 10 the row, 11 to 16 its account,
        // 17 to 27 the header, 28 and 29 the causale. A column added in the middle shifts all
        // those after it.
        m_colonne
            .Alcune(QStringLiteral("MovPnDettFatt"),
                    {"Anno", "NumReg", "RigReg", "Forzatura", "DareAvere", "Importo", "Imposta", "Iva", "GruppoPartita",
                     "MastroPartita", "ContoPartita"})
            .Alcune(QStringLiteral("PianoConti"),
                    {"Gruppo", "Tipo", "PartIva", "CodFisc", "BeneServizio", "CodTrascodifica"})
            .Alcune(QStringLiteral("MovPnTesFatt"),
                    {"Causale", "PreDoc", "NumProt", "DataReg", "DataDoc", "DataDocOrig", "Contratto", "AnnoFat",
                     "NumRifFat", "BlackList", "DescrAgg"})
            .Alcune(QStringLiteral("Causali"), {"SegnoPrinc", "SplitPay"});
    }

    // `da` must join all the tables of the column list, and LibriIva too when `conRegistro` is
    // set. The result says whether the query gave rows, not whether `movimento` did anything with
    // them.
    bool Leggi(const QString& da, bool conRegistro, const std::function<void(const MovimentoLetto&)>& movimento)
    {
        // A copy, so that the register's column added for the invoices, number 30, does not remain
        // for the payments, whose query has no such table.
        Colonne colonne = m_colonne;
        if (conRegistro) colonne.Una(QStringLiteral("LibriIva"), QStringLiteral("Attivita"));
        Righe r(m_contesto,
                QStringLiteral("Select ") + colonne.Testo() + da
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"),
                colonne);
        std::optional<MovimentoLetto> corrente;
        bool righe = false;
        const auto t = [&](int i) { return r.Testo(i); };
        while (r.Avanza()) {
            righe = true;
            const qint64 anno = r.Valore(0).toLongLong();
            const qint64 numReg = r.Valore(1).toLongLong();
            // A change of year or number closes the movement in hand. This works only because the
            // query is sorted by them; otherwise one movement would be handed over in pieces.
            if (!corrente || corrente->anno != anno || corrente->numReg != numReg) {
                if (corrente) movimento(*corrente);
                MovimentoLetto& m = corrente.emplace();
                m.anno = anno;
                m.numReg = numReg;
                m.prefisso = Tradotto("§Prefissi", t(18));
                m.numProt = r.Valore(19);
                m.dataReg = r.Valore(20);
                m.dataDoc = r.Valore(21);
                m.dataDocOrig = r.Valore(22);
                m.causale = Tradotto("Causali", t(17));
                m.contratto = Tradotto("Contratti", t(23));
                m.annoFat = r.Valore(24);
                m.numRifFat = r.Valore(25);
                m.blackList = t(26);
                m.descrAgg = t(27);
                m.segnoPrinc = t(28);
                m.splitPay = t(29);
                if (conRegistro) m.attivita = Tradotto("DitAttivita", t(30));
            }
            RigaLetta& riga = corrente->righe.emplace_back();
            riga.rigReg = r.Valore(2).toLongLong();
            riga.forzatura = t(3);
            riga.dareAvere = t(4);
            riga.importo = FormaSemplice::Decimillesimi(r.Valore(5));
            riga.imposta = FormaSemplice::Decimillesimi(r.Valore(6));
            riga.iva = t(7);
            riga.ivaTradotta = Tradotto("TabIva", riga.iva);
            riga.gruppo = t(8);
            riga.mastro = t(9);
            riga.conto = t(10);
            // The account's own key is null when the outer join found no account, which is how a
            // row on a missing one is recognised.
            riga.contoEsiste = r.Valore(11).isValid();
            riga.tipo = t(12);
            riga.partIva = t(13);
            riga.codFisc = t(14);
            riga.beneServizio = t(15);
            riga.codTrascodifica = t(16);
        }
        // No further row follows to close the last movement, so it is handed over here.
        if (corrente) movimento(*corrente);
        return righe;
    }

private:
    QString Tradotto(const char* tabella, const QString& codice) const
    {
        // Read as UTF-8 because one of the table names begins with "§", which is not ASCII.
        return m_traduzioni.Tradotto(QString::fromUtf8(tabella), codice);
    }

    const ContestoAzienda& m_contesto;
    const Traduzioni& m_traduzioni;
    Colonne m_colonne;
};

}  // namespace

// Returns null when there are no customers, no invoices or no movement that could be written;
// customers alone do not make a result.
std::unique_ptr<SezioniZucchetti> SezioniDaScrivere(const ContestoAzienda& contesto, const QDate& finoA,
                                                    const QString& menu, const TracciatiZucchetti& record)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    const QString dove = MovimentiDaEsportare(contesto, finoA);
    const Traduzioni traduzioni(contesto);
    // The towns: on a server a schema of its own, on SQLite the menu's file attached.
    QString comuni = QStringLiteral("Velmenu.Comuni");
    if (contesto.dialetto != Dialetto::Postgres) {
        // Must come before the customers' query, which names the attached file's table. Quotes in
        // the path are doubled since it stands inside an SQL literal: "l'anno" becomes "l''anno".
        QSqlQuery attacca(db.Database(conn));
        if (!attacca.exec(QStringLiteral("ATTACH DATABASE '%1' AS menu").arg(QString(menu).replace(u'\'', "''"))))
            throw ErroreRuntime(0, attacca.lastError().text());
        comuni = QStringLiteral("menu.Comuni");
    }
    const QString conCausale = QStringLiteral(
        " From MovPnTesFatt Inner Join Causali On Causali.Causale = MovPnTesFatt.Causale Inner Join MovPnDettFatt On"
        " MovPnDettFatt.NumReg = MovPnTesFatt.NumReg And MovPnDettFatt.Anno = MovPnTesFatt.Anno");
    // Begins at "Join" so that each query chooses its kind: Inner for the customers, who need
    // their account, and Left for the movements, where a missing account must show up and exclude
    // its movement.
    const QString pianoConti = QStringLiteral(
        " Join PianoConti On PianoConti.Conto = MovPnDettFatt.ContoPartita And"
        " PianoConti.Mastro = MovPnDettFatt.MastroPartita And PianoConti.Gruppo ="
        " MovPnDettFatt.GruppoPartita");

    auto sezioni = std::make_unique<SezioniZucchetti>();
    // The customers of the invoices (the account of row 1 of a sales movement), each once.
    Colonne cc(db, conn);
    // The loop below reads these by position, 0 to 23 in this order, with the two town codes last.
    // The town table is joined twice, once for the residence and once for the birthplace.
    cc.Alcune(QStringLiteral("PianoConti"),
              {"Gruppo",  "Mastro",     "Conto",     "RagSoc",      "RagSoc2",        "Descrizione", "StatoGiurid",
               "CodFisc", "PartIva",    "Indirizzo", "CAP",         "Comune",         "Pr",          "Localita",
               "Stato",   "DatNascita", "Sesso",     "OperazRilev", "CliForFittizio", "BlackList"})
        .Alcune(QStringLiteral("Stati"), {"Cee", "Iso"})
        .Espressione(QStringLiteral("Residenza.CodErariale"), TipoTesto)
        .Espressione(QStringLiteral("Nascita.CodErariale"), TipoTesto);
    Righe clienti(contesto,
                  QStringLiteral("Select ") + cc.Testo() + conCausale + QStringLiteral(" Inner") + pianoConti
                      + QStringLiteral(" Left Join Stati On Stati.Stato = PianoConti.Stato Left Join %1 Residenza On"
                                       " Residenza.SiglaProv = PianoConti.Pr And Residenza.Comune = PianoConti.Comune"
                                       " Left Join %1 Nascita On Nascita.SiglaProv = PianoConti.PrNascita And"
                                       " Nascita.Comune = PianoConti.LocalitaNascita")
                            .arg(comuni)
                      + dove
                      + QStringLiteral(" And Causali.TipoReg = 'V' And MovPnDettFatt.RigReg = 1 Order By"
                                       " PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
                  cc);
    QSet<QString> rifiutati;  // the accounts of the customers the file cannot carry
    std::optional<QString> ultimo;
    while (clienti.Avanza()) {
        ClienteLetto c;
        c.gruppo = clienti.Testo(0);
        c.mastro = clienti.Testo(1);
        c.conto = clienti.Testo(2);
        // The key ignores case and must be built exactly as in `scrivi`, where it is looked up.
        // The query gives a customer once per invoice, but sorted by account, so comparing with
        // the previous key is enough to skip repeats.
        const QString conto = (c.gruppo + u' ' + c.mastro + u' ' + c.conto).toCaseFolded();
        if (ultimo == conto) continue;
        ultimo = conto;
        c.ragSoc = clienti.Testo(3);
        c.ragSoc2 = clienti.Testo(4);
        c.descrizione = clienti.Testo(5);
        c.statoGiurid = clienti.Testo(6);
        // The null is noted apart from the text, since NomeDi treats a missing status differently
        // from one that is present.
        c.senzaStatoGiurid = !clienti.Valore(6).isValid();
        c.codFisc = clienti.Testo(7);
        c.partIva = clienti.Testo(8);
        c.indirizzo = clienti.Testo(9);
        c.cap = clienti.Testo(10);
        c.comune = clienti.Testo(11);
        c.pr = clienti.Testo(12);
        c.localita = clienti.Testo(13);
        c.stato = clienti.Testo(14);
        c.nascita = clienti.Valore(15);
        c.sesso = clienti.Testo(16);
        c.operazRilev = clienti.Testo(17);
        c.fittizio = clienti.Testo(18);
        c.blackList = clienti.Testo(19);
        c.cee = clienti.Testo(20);
        c.senzaCee = !clienti.Valore(20).isValid();
        c.iso = clienti.Testo(21);
        c.erariale = clienti.Testo(22);
        c.erarialeNascita = clienti.Testo(23);
        try {
            // The record is laid out before anything is added, so a refused customer leaves
            // neither bytes nor count behind.
            sezioni->clienti.Scrivi(record.cliente(c));
            sezioni->numeroClienti += 2;
        } catch (const NonScrivibile&) {
            rifiutati.insert(conto);
        }
    }
    // `ultimo` is set even by a refused customer, so this means that the query gave no row at all.
    if (!ultimo) return nullptr;

    // A movement's records, but for one on a missing or refused account.
    qint64 scritti = 0;
    // One row on a missing account or on a refused customer is enough to drop the movement, before
    // any layout. `righe` reports through its argument how many records it made; with zero the
    // movement is neither written nor counted.
    const auto scrivi = [&](const MovimentoLetto& m, SezioneSemplice& sezione, qint64& numero,
                            const std::function<QByteArray(qint64&)>& righe) {
        for (const RigaLetta& r : m.righe) {
            if (!r.contoEsiste || rifiutati.contains((r.gruppo + u' ' + r.mastro + u' ' + r.conto).toCaseFolded()))
                return;
        }
        qint64 quanti = 0;
        QByteArray byte;
        try {
            byte = righe(quanti);
        } catch (const NonScrivibile&) {
            return;
        }
        if (quanti == 0) return;
        sezione.Scrivi(byte);
        numero += quanti;
        ++scritti;
    };
    MovimentiLetti movimenti(contesto, traduzioni);
    // The register is found by type, prefix and year of registration, and an invoice without one
    // gives no rows. When no invoice row comes back, the payments are not even read.
    const bool fatture = movimenti.Leggi(
        conCausale
            + QStringLiteral(" Inner Join LibriIva On LibriIva.TipoReg = Causali.TipoReg And LibriIva.Pref ="
                             " MovPnTesFatt.PreProt And LibriIva.Anno = ")
            + SqlDialetto::Anno(contesto.dialetto, QStringLiteral("MovPnTesFatt.DataReg")) + QStringLiteral(" Left")
            + pianoConti + dove + QStringLiteral(" And Causali.TipoReg = 'V'"),
        true, [&](const MovimentoLetto& m) {
            scrivi(m, sezioni->fatture, sezioni->numeroFatture, [&](qint64& n) { return record.fattura(m, n); });
        });
    if (!fatture) return nullptr;
    // Payments are the movements whose causale has no register type. `conPagamenti` turns true as
    // soon as the query gives rows, even if each of those movements is then dropped.
    sezioni->conPagamenti = movimenti.Leggi(
        conCausale + QStringLiteral(" Left") + pianoConti + dove + QStringLiteral(" And Causali.TipoReg Is Null"),
        false, [&](const MovimentoLetto& m) {
            scrivi(m, sezioni->pagamenti, sezioni->numeroPagamenti, [&](qint64& n) {
                // A payment counts as one record, whereas the invoice function sets its own
                // number.
                n = 1;
                return record.pagamento(m);
            });
        });
    if (scritti == 0) return nullptr;
    return sezioni;
}

}  // namespace EsportazioniSemplici
