/*
 * Reads the customers with their payment and category descriptions and turns each into a line of
 * ANACLI. The same condition builds both the count and the walk, so the progress total fits the
 * rows read. With a file, the walk writes lines; with a null file, it only gathers payment and
 * category codes into m_codici for the SIATAB download. That is why SIATAB must come after one of
 * these walks.
 */
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/data/cursore.h"
#include "platform/util/utilcomuni.h"

namespace {

using FormatoValori::Semplice;

// Left joins keep a customer whose payment or category code is not in its table; the line is still
// written, and only the description for the code tables is lacking.
const QString DaClienti = QStringLiteral(
    " FROM PianoConti LEFT JOIN Pagamenti ON PianoConti.Pagamento = Pagamenti.Pagamento"
    " LEFT JOIN Categorie ON PianoConti.Categoria = Categorie.Categoria");

// The columns a customer's line reads, in the order of ColonneClienti.
namespace ColCliente {
// The values index the list of positions that scorri resolves from ColonneClienti, not the SELECT
// itself. The enum and the name list must change together, or a field such as Cap would silently
// take its neighbour's value.
enum {
    Gruppo,
    Mastro,
    Conto,
    Descrizione,
    Indirizzo,
    Localita,
    Pr,
    PartIva,
    Pagamento,
    Categoria,
    Listino,
    Fido,
    Telefono,
    Rischio,
    Zona,
    Cap,
    PersRiferimento,
    CodFisc,
    DescrPagamento,
    DescrCategoria
};
}  // namespace ColCliente
// These are the aliases given in the SELECT, so a renamed alias has to be renamed here too: scorri
// looks each one up by name before reading the first row.
const QStringList ColonneClienti = {
    "Gruppo",  "Mastro",    "Conto",           "Descrizione", "Indirizzo",      "Localita",      "Pr",
    "PartIva", "Pagamento", "Categoria",       "Listino",     "Fido",           "Telefono",      "Rischio",
    "Zona",    "Cap",       "PersRiferimento", "CodFisc",     "DescrPagamento", "DescrCategoria"};

}  // namespace

QString ScaricoTentataVendita::condizioneClienti(bool soloAgente) const
{
    // Tipo "3" picks the customer accounts out of PianoConti; the price list queries use the same
    // value.
    QString dove = QStringLiteral(" WHERE PianoConti.Tipo = ") + m_contesto.Lit(QStringLiteral("3"), TipoTesto);
    // Without this clause the customers of all agents are read, which is what ScaricoSiaTab asks
    // for when the customer table was not selected.
    if (soloAgente) dove += QStringLiteral(" AND PianoConti.Agente1 = ") + m_contesto.Lit(m_agente, TipoTesto);
    return dove;
}

long ScaricoTentataVendita::contaClienti(bool soloAgente) const
{
    // The payment and category joins only add descriptions: the count does without them.
    return conta(QStringLiteral("SELECT COUNT(*) FROM PianoConti") + condizioneClienti(soloAgente));
}

void ScaricoTentataVendita::leggiClienti(bool soloAgente, long numero, FileUscita* file)
{
    const QString dove = condizioneClienti(soloAgente);
    const QString sql =
        QStringLiteral(
            "SELECT PianoConti.Gruppo AS Gruppo, PianoConti.Mastro AS Mastro, PianoConti.Conto AS Conto,"
            " PianoConti.Descrizione AS Descrizione, PianoConti.Indirizzo AS Indirizzo,"
            " PianoConti.Localita AS Localita, PianoConti.Pr AS Pr, PianoConti.PartIva AS PartIva,"
            " PianoConti.Pagamento AS Pagamento, PianoConti.Categoria AS Categoria,"
            " PianoConti.Listino AS Listino, PianoConti.Fido AS Fido, PianoConti.Telefono AS Telefono,"
            " PianoConti.Rischio AS Rischio, PianoConti.Zona AS Zona, PianoConti.CAP AS Cap,"
            " PianoConti.PersRiferimento AS PersRiferimento, PianoConti.CodFisc AS CodFisc,"
            " Pagamenti.Descrizione AS DescrPagamento, Categorie.Descrizione AS DescrCategoria")
        + DaClienti + dove + QStringLiteral(" ORDER BY PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto");
    // The text shown tells the user whether customers are being transferred or only read for their
    // codes.
    const QString testo = file ? QStringLiteral("Trasferimento Clienti") : QStringLiteral("Lettura Clienti x SIATAB");
    const QString inCorso = testo + QStringLiteral(" in corso");
    scorri(sql, ColonneClienti, numero, testo, inCorso, file, [&](const Cursore& r, const QList<int>& c) {
        const QString pagamento = Semplice(r, c[ColCliente::Pagamento]);
        const QString categoria = Semplice(r, c[ColCliente::Categoria]);
        // Here the key and the listed value are the same code. The description is read only for a
        // code not met before, so the first customer in account order supplies it.
        m_codici.pagamenti.Aggiungi(
            pagamento, [&] { return pagamento; }, [&] { return Semplice(r, c[ColCliente::DescrPagamento]); });
        m_codici.categorie.Aggiungi(
            categoria, [&] { return categoria; }, [&] { return Semplice(r, c[ColCliente::DescrCategoria]); });
        // An empty line makes scorri write nothing, though the row still counts in the progress.
        if (!file) return QByteArray();
        // The account is its three parts run together with no separator: "01", "02" and "00015"
        // give "010200015". ARTLIS builds its account field in the same way, so the two files
        // agree.
        const QString conto =
            Semplice(r, c[ColCliente::Gruppo]) + Semplice(r, c[ColCliente::Mastro]) + Semplice(r, c[ColCliente::Conto]);
        // A customer on the main list gets an empty list field, since ARTLIS writes the main list
        // under an empty name too. With main list "BASE", a customer's "base" becomes empty, while
        // "L2" stays "L2".
        const QString listino = Semplice(r, c[ColCliente::Listino]);
        return linea([&] { return QStringLiteral("ANACLI cliente ") + conto; },
                     [&](RigaDelimitata& riga) {
                         // The order of the calls is the layout of the line. Each run of empty
                         // fields holds places open, so adding, removing or moving a field shifts
                         // everything after it.
                         riga.Testo(conto, QStringLiteral("Conto"))
                             .Testo(Semplice(r, c[ColCliente::Descrizione]), QStringLiteral("Descrizione"))
                             .Testo(Semplice(r, c[ColCliente::Indirizzo]), QStringLiteral("Indirizzo"))
                             .Testo(Semplice(r, c[ColCliente::Localita]), QStringLiteral("Localita"))
                             .Testo(Semplice(r, c[ColCliente::Pr]), QStringLiteral("Pr"))
                             .Testo(Semplice(r, c[ColCliente::PartIva]), QStringLiteral("PartIva"))
                             .Testo(pagamento, QStringLiteral("Pagamento"))
                             .Testo(categoria, QStringLiteral("Categoria"))
                             .Testo(
                                 listino.compare(m_listinoPrincipale, Qt::CaseInsensitive) != 0 ? listino : QString(),
                                 QStringLiteral("Listino"))
                             .Vuoti(1)
                             .Testo(Semplice(r, c[ColCliente::Fido]), QStringLiteral("Fido"))
                             .Vuoti(2)
                             .Testo(Semplice(r, c[ColCliente::Telefono]), QStringLiteral("Telefono"))
                             .Vuoti(1)
                             .Testo(Semplice(r, c[ColCliente::Rischio]), QStringLiteral("Rischio"))
                             .Testo(Semplice(r, c[ColCliente::Zona]), QStringLiteral("Zona"))
                             .Testo(Semplice(r, c[ColCliente::Cap]), QStringLiteral("Cap"))
                             .Vuoti(6)
                             .Fisso(QStringLiteral("1"))
                             .Testo(Semplice(r, c[ColCliente::PersRiferimento]), QStringLiteral("PersRiferimento"))
                             .Vuoti(4)
                             .Testo(Semplice(r, c[ColCliente::CodFisc]), QStringLiteral("CodFisc"))
                             .Vuoti(2);
                     });
    });
}

bool ScaricoTentataVendita::ScaricoClienti()
{
    // Only the chosen agent's customers go into ANACLI, so the count must use the same argument as
    // the walk below.
    const long numero = contaClienti(true);
    if (numero == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Clienti dati da estrarre")});
        return false;
    }
    // The file is asked for only once there are rows, so an agent without customers leaves no
    // ANACLI behind.
    FileUscita& file = fileScarico(QStringLiteral("ANACLI"));
    leggiClienti(true, numero, &file);
    return true;
}
