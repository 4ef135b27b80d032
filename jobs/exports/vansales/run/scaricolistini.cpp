/*
 * Writes ARTLIS in three passes over one file: prices from the lists, special prices of single
 * articles for the agent's customers, then customer discounts on article groups. Each pass counts
 * its rows, walks them through scorri and turns them into PrezzoArtLis values, which CampiArtLis
 * lays out in one common form. The first pass decides whether there is a file at all: with no list
 * prices, the method returns false before opening it. The other two passes may be empty, in which
 * case they show a message and the run goes on.
 */
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/data/cursore.h"
#include "platform/util/utilcomuni.h"

#include <QDate>

namespace {

using FormatoValori::Semplice;

// Goes into the lines that carry a price, from a list or special to a customer; the lines that
// carry a discount take FlagSconto instead.
const QString FlagPrezzo = QStringLiteral("10000000000000000000");
const QString FlagSconto = QStringLiteral("01000000000100000000");

// One line of ARTLIS: a price of a list ("" the main one), a customer's own
// price ("X", with the customer's account) or a customer's discount on an
// article group ("X", account and group); `tipo` and `flag` say which.
struct PrezzoArtLis {
    // Each pass names only the members its kind of line uses. The rest stay empty strings and are
    // written as empty fields, so all three kinds share one layout.
    QString listino{}, articolo{}, prezzo{}, sconto{}, conto{}, tipo{}, flag{}, gruppo{};
};

// The only place that knows the field order of ARTLIS; all three passes go through it, so a change
// here reaches every kind of line.
void CampiArtLis(RigaDelimitata& riga, const PrezzoArtLis& p)
{
    riga.Testo(p.listino, QStringLiteral("Listino"))
        .Testo(p.articolo, QStringLiteral("Articolo"))
        .Testo(p.prezzo, QStringLiteral("Prezzo"))
        .Testo(p.sconto, QStringLiteral("Sconto"))
        .Vuoti(5)
        .Testo(p.conto, QStringLiteral("Conto"))
        .Vuoti(1)
        .Fisso(p.tipo)
        .Vuoti(4)
        .Fisso(p.flag)
        .Vuoti(4)
        .Testo(p.gruppo, QStringLiteral("ArtGruppo"))
        .Vuoti(4);
}

}  // namespace

bool ScaricoTentataVendita::ScaricoListini()
{
    const QString tipoCliente = m_contesto.Lit(QStringLiteral("3"), TipoTesto);
    // The marker that stands for "none" in Sconti. A row with it as ArtGruppo is read as an
    // article price by the second pass; a row with another group is read as a group discount by
    // the third. No row can therefore be written by both.
    const QString nessuno = m_contesto.Lit(QStringLiteral("~ç~"), TipoTesto);
    const QString agente = m_contesto.Lit(m_agente, TipoTesto);

    // Price lists: the current period of every list the agent's customers
    // use, and of the main list when any customer uses it. Where one list and
    // article have several current periods (one per level pair) the price of
    // the lowest level pair is taken.
    const QString daListini =
        QStringLiteral(" FROM ArtListini WHERE ArtListini.DataFine = ") + m_contesto.Lit(QDate(9999, 12, 31), TipoData)
        + QStringLiteral(
            " AND ArtListini.Listino IN (SELECT PianoConti.Listino FROM PianoConti"
            " WHERE PianoConti.Tipo = ")
        + tipoCliente + QStringLiteral(" AND (PianoConti.Listino = ") + m_contesto.Lit(m_listinoPrincipale, TipoTesto)
        + QStringLiteral(" OR PianoConti.Agente1 = ") + agente + QStringLiteral("))");
    // The order matters to the walk: list and article first bring the rows of one pair together,
    // then the levels put the lowest pair first. Between rows with equal levels, the earliest
    // start date comes first and is the one kept.
    const QString sqlListini = QStringLiteral(
                                   "SELECT ArtListini.Listino AS Listino, ArtListini.Articolo AS Articolo,"
                                   " ArtListini.Prezzo AS Prezzo")
                               + daListini
                               + QStringLiteral(
                                   " ORDER BY ArtListini.Listino, ArtListini.Articolo,"
                                   " ArtListini.Livello1, ArtListini.Livello2, ArtListini.DataInizio");
    // The progress walks every row read (a pair's further periods included).
    const QString contaListini = QStringLiteral("SELECT COUNT(*)") + daListini;
    // The count and the walk share daListini, so a condition changed there changes both.
    const long listini = conta(contaListini);
    // Nothing has been opened yet, so no ARTLIS is created; the special prices and discounts are
    // not looked for either.
    if (listini == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Listini dati da estrarre")});
        return false;
    }
    // The later passes write to this same file, after the list prices.
    FileUscita& file = fileScarico(QStringLiteral("ARTLIS"));
    // These hold the pair of the row before; comparing with one row is enough because the query
    // sorts equal pairs next to each other.
    QString listinoPrec;
    QString articoloPrec;
    bool primo = true;
    scorri(
        sqlListini, {QStringLiteral("Listino"), QStringLiteral("Articolo"), QStringLiteral("Prezzo")}, listini,
        QStringLiteral("Trasferimento Listini"), QStringLiteral("Trasferimento Listini in corso"), &file,
        [&](const Cursore& r, const QList<int>& c) {
            const QString listino = Semplice(r, c[0]);
            const QString articolo = Semplice(r, c[1]);
            // True for a further row of the pair just seen. With rows L2/100 at 5.00, L2/100 at
            // 4.50 and L2/200 at 7.00, the first and third are written and 4.50 is skipped. Case
            // is ignored, so "l2" after "L2" is the same list. Testing primo keeps a first row
            // with empty list and article from matching the empty starting strings.
            const bool stessaCoppia = !primo && listino.compare(listinoPrec, Qt::CaseInsensitive) == 0
                                      && articolo.compare(articoloPrec, Qt::CaseInsensitive) == 0;
            primo = false;
            listinoPrec = listino;
            articoloPrec = articolo;
            // Skipped after the previous pair is stored, and still counted by the progress, whose
            // total includes such rows.
            if (stessaCoppia) return QByteArray();
            // The main list is written under an empty name with type "5", another list under its
            // own name with type "2". ANACLI leaves the list field of main-list customers empty to
            // match.
            const bool principale = listino.compare(m_listinoPrincipale, Qt::CaseInsensitive) == 0;
            const PrezzoArtLis prezzo{.listino = principale ? QString() : listino,
                                      .articolo = articolo,
                                      .prezzo = Semplice(r, c[2]),
                                      .tipo = principale ? QStringLiteral("5") : QStringLiteral("2"),
                                      .flag = FlagPrezzo};
            // The name of the row is passed as a function, so its text is not built unless linea
            // calls for it.
            return linea(
                [&] { return QStringLiteral("ARTLIS listino ") + listino + QStringLiteral(" articolo ") + articolo; },
                [&](RigaDelimitata& riga) { CampiArtLis(riga, prezzo); });
        });

    // Special prices of single articles for the agent's customers. An agent
    // without any still gets its group discounts and the later files.
    const QString daSpeciali =
        QStringLiteral(
            " FROM Sconti INNER JOIN Articoli ON Sconti.Articolo = Articoli.Articolo"
            " INNER JOIN PianoConti ON Sconti.Gruppo = PianoConti.Gruppo"
            " AND Sconti.Mastro = PianoConti.Mastro AND Sconti.Conto = PianoConti.Conto"
            " WHERE Sconti.Tipo = ")
        + tipoCliente + QStringLiteral(" AND Sconti.ArtGruppo = ") + nessuno
        + QStringLiteral(" AND Sconti.ArtSottoGru = ") + nessuno + QStringLiteral(" AND Sconti.Categoria = ") + nessuno
        + QStringLiteral(
            " AND Sconti.Prezzo IS NOT NULL AND Sconti.Prezzo <> 0"
            " AND (Sconti.Sconto IS NULL OR Sconti.Sconto = ")
        + m_contesto.Lit(QStringLiteral("0"), TipoTesto) + QStringLiteral(") AND PianoConti.Agente1 = ") + agente;
    // The inner joins leave out prices whose article or customer no longer exists. Rows that also
    // have a discount other than "0" are left out as well, as are null and zero prices.
    const long speciali = conta(QStringLiteral("SELECT COUNT(*)") + daSpeciali);
    if (speciali == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Listini da sconti particolari")});
    } else {
        // The names after the query fix the meaning of c below: 0 is the article, 1 the price, 2
        // to 4 the parts of the account.
        scorri(QStringLiteral("SELECT Sconti.Articolo AS Articolo, Sconti.Prezzo AS Prezzo, Sconti.Gruppo AS Gruppo,"
                              " Sconti.Mastro AS Mastro, Sconti.Conto AS Conto")
                   + daSpeciali
                   + QStringLiteral(" ORDER BY Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.Articolo"),
               {QStringLiteral("Articolo"), QStringLiteral("Prezzo"), QStringLiteral("Gruppo"),
                QStringLiteral("Mastro"), QStringLiteral("Conto")},
               speciali, QStringLiteral("Trasferimento Prezzi particolari da Sconti"),
               QStringLiteral("Trasferimento Listini in corso"), &file, [&](const Cursore& r, const QList<int>& c) {
                   // "X" in the list field marks a price of one customer, and the account says
                   // which. It is joined as in ANACLI: "01", "02", "00015" give "010200015".
                   const PrezzoArtLis prezzo{.listino = QStringLiteral("X"),
                                             .articolo = Semplice(r, c[0]),
                                             .prezzo = Semplice(r, c[1]),
                                             .conto = Semplice(r, c[2]) + Semplice(r, c[3]) + Semplice(r, c[4]),
                                             .tipo = QStringLiteral("1"),
                                             .flag = FlagPrezzo};
                   return linea(
                       [&] {
                           return QStringLiteral("ARTLIS cliente ") + prezzo.conto + QStringLiteral(" articolo ")
                                  + prezzo.articolo;
                       },
                       [&](RigaDelimitata& riga) { CampiArtLis(riga, prezzo); });
               });
    }

    // Discounts of the agent's customers on article groups.
    const QString daSconti = QStringLiteral(
                                 " FROM Sconti INNER JOIN PianoConti ON Sconti.Gruppo = PianoConti.Gruppo"
                                 " AND Sconti.Mastro = PianoConti.Mastro AND Sconti.Conto = PianoConti.Conto"
                                 " WHERE Sconti.Tipo = ")
                             + tipoCliente + QStringLiteral(" AND Sconti.ArtGruppo <> ") + nessuno
                             + QStringLiteral(" AND Sconti.Categoria = ") + nessuno
                             + QStringLiteral(" AND Sconti.Sconto IS NOT NULL AND Sconti.Sconto <> ")
                             + m_contesto.Lit(QStringLiteral("0"), TipoTesto)
                             + QStringLiteral(" AND PianoConti.Agente1 = ") + agente;
    // Rows with a null or "0" discount do not count, so a customer who has only those brings up
    // the message, not an empty pass.
    const long sconti = conta(QStringLiteral("SELECT COUNT(*)") + daSconti);
    if (sconti == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Sconti Cliente/Gruppo-SGruppo")});
    } else {
        // Here c starts with the discount: 1 to 3 are the parts of the account, 4 the group, 5 the
        // subgroup.
        scorri(QStringLiteral("SELECT Sconti.Sconto AS Sconto, Sconti.Gruppo AS Gruppo, Sconti.Mastro AS Mastro,"
                              " Sconti.Conto AS Conto, Sconti.ArtGruppo AS ArtGruppo,"
                              " Sconti.ArtSottoGru AS ArtSottoGru")
                   + daSconti
                   + QStringLiteral(" ORDER BY Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.ArtGruppo,"
                                    " Sconti.ArtSottoGru, Sconti.Articolo"),
               {QStringLiteral("Sconto"), QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto"),
                QStringLiteral("ArtGruppo"), QStringLiteral("ArtSottoGru")},
               sconti, QStringLiteral("Trasferimento Prezzi particolari da Sconti"),
               QStringLiteral("Trasferimento Listini in corso"), &file, [&](const Cursore& r, const QList<int>& c) {
                   // No article and no price are set, so both fields stay empty. Group and
                   // subgroup are joined by a space, "A1" and "02" giving "A1 02", the same form
                   // ANAPRO writes for its articles.
                   const PrezzoArtLis sconto{.listino = QStringLiteral("X"),
                                             .sconto = Semplice(r, c[0]),
                                             .conto = Semplice(r, c[1]) + Semplice(r, c[2]) + Semplice(r, c[3]),
                                             .tipo = QStringLiteral("4"),
                                             .flag = FlagSconto,
                                             .gruppo = Semplice(r, c[4]) + u' ' + Semplice(r, c[5])};
                   return linea(
                       [&] {
                           return QStringLiteral("ARTLIS cliente ") + sconto.conto + QStringLiteral(" gruppo ")
                                  + sconto.gruppo;
                       },
                       [&](RigaDelimitata& riga) { CampiArtLis(riga, sconto); });
               });
    }
    // Reached even if both later passes were empty, so Esegui goes on to the next table.
    return true;
}
