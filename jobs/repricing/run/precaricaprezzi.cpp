#include "jobs/repricing/run/precaricaprezzi.h"

#include "frame/arith/impostazioni_arith.h"
#include "jobs/repricing/run/letturaanagrafiche.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QSet>
#include <optional>
#include <vector>

namespace {

// The rows of values of one statement, a request each: always as many, the
// last ones filled with rows that match nothing, so that every block has the
// same statement with other values (on SQLite prepared once).
constexpr qsizetype kRighePerIstruzione = 256;

struct Richiesta {
    QByteArray promozione;  // the keys under which the answers of the two reads are kept
    QByteArray listino;
    bool lire = false;
    QStringList valori;  // the literals of article, list, the two levels and the date
};

QString SqlBlocco(const ContestoAzienda& contesto, bool promozione, const QList<Richiesta>& blocco)
{
    QString valori;
    const auto riga = [&](qsizetype n, const QStringList& letterali) {
        if (!valori.isEmpty()) valori += QStringLiteral(", ");
        valori += u'(' + contesto.Lit(qlonglong(n), TipoLungo) + QStringLiteral(", ")
                  + letterali.join(QStringLiteral(", ")) + u')';
    };
    for (qsizetype i = 0; i < blocco.size(); ++i) riga(i, blocco[i].valori);
    // The rows that fill the block answer a request past its last one, which is not read.
    QStringList vuota(4, QStringLiteral("''"));
    vuota.append(blocco.first().valori.last());
    for (qsizetype i = blocco.size(); i < kRighePerIstruzione; ++i) riga(blocco.size(), vuota);
    // The table's column stands first in each comparison, so that its collation decides it.
    if (promozione) {
        return QStringLiteral(
                   "SELECT v.column1 AS Lettura, p.PrezzoProm, p.PrezzoLireProm, p.ScontoClie, p.MessProm,"
                   " p.Descrizione FROM (VALUES ")
               + valori
               + QStringLiteral(
                   ") AS v INNER JOIN ArtLisPromozioni p ON p.Articolo = v.column2 AND p.Listino = v.column3"
                   " AND p.Livello1 = v.column4 AND p.Livello2 = v.column5 AND p.DataInizioProm <= v.column6"
                   " AND p.DataFineProm >= v.column6 ORDER BY v.column1, p.DataInizioProm DESC");
    }
    return QStringLiteral(
               "SELECT v.column1 AS Lettura, ArtListini.Prezzo, ArtListini.PrezzoLire,"
               " ArtListini.ScoSomSost AS ScoSomSostArticolo, Listini.ScoSomSost AS ScoSomSostListino,"
               " ArtListini.Sconto AS ScontoArticolo, Listini.Sconto AS ScontoListino FROM (VALUES ")
           + valori
           + QStringLiteral(
               ") AS v INNER JOIN ArtListini ON ArtListini.Articolo = v.column2 AND ArtListini.Listino = v.column3"
               " AND ArtListini.Livello1 = v.column4 AND ArtListini.Livello2 = v.column5"
               " AND ArtListini.DataInizio <= v.column6 LEFT JOIN Listini ON ArtListini.Listino = Listini.Listino"
               " ORDER BY v.column1, ArtListini.DataInizio DESC");
}

// The first row of each request, as its own read would give it.
void LeggiBlocco(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, bool promozione,
                 const QList<Richiesta>& blocco)
{
    std::vector<std::optional<QVariantList>> risposte(size_t(blocco.size()));
    RecDat rec;
    const QString rs = rec.Open(*contesto.db, contesto.connessione, QString(), SqlBlocco(contesto, promozione, blocco),
                                false, RsSolaLettura);
    for (; !rec.Eof(rs); rec.MoveNext(rs)) {
        const qsizetype i = UtilComuni::ConvNumero(rec.Value(rs, QStringLiteral("Lettura")));
        if (i < 0 || i >= blocco.size() || risposte[size_t(i)]) continue;
        const auto v = [&](const char* colonna) { return rec.Value(rs, QLatin1String(colonna)); };
        const bool lire = blocco[i].lire;
        if (promozione) {
            risposte[size_t(i)] = QVariantList{lire ? v("PrezzoLireProm") : v("PrezzoProm"), v("ScontoClie"),
                                               v("MessProm"), v("Descrizione")};
        } else {
            risposte[size_t(i)] = QVariantList{lire ? v("PrezzoLire") : v("Prezzo"), v("ScoSomSostArticolo"),
                                               v("ScoSomSostListino"), v("ScontoArticolo"), v("ScontoListino")};
        }
    }
    rec.Close(rs);
    for (qsizetype i = 0; i < blocco.size(); ++i)
        lettura.Ricorda(promozione ? blocco[i].promozione : blocco[i].listino, risposte[size_t(i)]);
}

// The request of a search, unless it is already kept or cannot be read with others.
void Aggiungi(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura, const RichiestaPrezzo& r,
              QSet<QByteArray>& viste, QList<Richiesta>& letture)
{
    const QString data = contesto.Lit(r.data, TipoData);
    const std::optional<std::pair<QVariant, QVariant>> livelli = LivelliDellaRicerca(contesto, r);
    if (data == QLatin1String("Null") || !livelli) return;
    const LettureDelPrezzo sql = SqlPrezzoArt(contesto, r);
    Richiesta richiesta{.promozione = LetturaAnagrafiche::Chiave(sql.promozione, sql.colonnePromozione),
                        .listino = LetturaAnagrafiche::Chiave(sql.listino, sql.colonneListino),
                        .lire = r.moneta.compare(gsCodLira, Qt::CaseInsensitive) == 0,
                        .valori = {}};
    if (viste.contains(richiesta.promozione)
        || (lettura.Conosce(richiesta.promozione) && lettura.Conosce(richiesta.listino)))
        return;
    viste.insert(richiesta.promozione);
    richiesta.valori = {contesto.Lit(r.articolo, TipoTesto), contesto.Lit(r.listino, TipoTesto),
                        contesto.Lit(livelli->first, TipoTesto), contesto.Lit(livelli->second, TipoTesto), data};
    letture.append(std::move(richiesta));
}

}  // namespace

void PrecaricaPrezzi(const ContestoAzienda& contesto, LetturaAnagrafiche& lettura,
                     const QList<RichiestaPrezzo>& richieste)
{
    QList<Richiesta> letture;
    QSet<QByteArray> viste;
    for (const RichiestaPrezzo& r : richieste) {
        if (r.listino.trimmed().isEmpty() || r.articolo.isNull()) continue;
        try {
            Aggiungi(contesto, lettura, r, viste, letture);
        } catch (const ErroreRuntime&) {
            // A value that cannot be written as a literal: the row reads its price and reports the failure.
        }
    }
    for (qsizetype primo = 0; primo < letture.size(); primo += kRighePerIstruzione) {
        const QList<Richiesta> blocco = letture.mid(primo, kRighePerIstruzione);
        for (const bool promozione : {true, false}) {
            try {
                LeggiBlocco(contesto, lettura, promozione, blocco);
            } catch (const ErroreRuntime&) {
                // The rows read these prices one at a time and report what fails there.
            }
        }
    }
}
