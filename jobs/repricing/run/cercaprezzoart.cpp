#include "jobs/repricing/run/cercaprezzoart.h"

#include "frame/arith/iva.h"
#include "frame/arith/livelli.h"
#include "frame/arith/livello_assente.h"
#include "frame/arith/messaggio_promozione.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Uguale(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Lit(const QVariant& v, int tipo) { return UtilComuni::ValoreSql(v, tipo); }

double AiDecimali(double valore, int decimali) { return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -decimali); }

QString FiltroDeiLivelli(const RichiestaPrezzo& r)
{
    if (!r.numeroLivelli) {
        return QStringLiteral(" AND Livello1 = ") + Lit(gsLivelloAssente, TipoTesto) + QStringLiteral(" AND Livello2 = ") +
               Lit(gsLivelloAssente, TipoTesto);
    }
    return FiltroLivelli(*r.numeroLivelli, r.livello1, r.livello2, false, false);
}

}  // namespace

std::optional<PrezzoTrovato> CercaPrezzoArt(DbAzienda& db, const QString& connessione, const RichiestaPrezzo& r)
{
    PrezzoTrovato trovato;
    QString ivatoConfrontato = QStringLiteral("N");
    double prezzo = 0;
    try {
        if (!r.listino.trimmed().isEmpty()) {
            const Dialetto dialetto = db.DialettoConn(connessione);
            const QString livelli = FiltroDeiLivelli(r);
            const QString data = Lit(r.data, TipoData);
            RecDat rec;
            QString rs = rec.Open(
                db, connessione, QString(),
                SqlDialetto::Limita(dialetto,
                                    QStringLiteral("SELECT * FROM ArtLisPromozioni WHERE Articolo = ") + Lit(r.articolo, TipoTesto) +
                                        QStringLiteral(" AND Listino = ") + Lit(r.listino, TipoTesto) + livelli +
                                        QStringLiteral(" AND DataInizioProm <= ") + data + QStringLiteral(" AND DataFineProm >= ") +
                                        data + QStringLiteral(" ORDER BY DataInizioProm DESC"),
                                    1),
                false, RsSolaLettura);
            QString suffisso;
            if (!rec.NoRecords(rs)) {
                suffisso = QStringLiteral("Prom");
                if (Uguale(rec.Value(rs, QStringLiteral("MessProm")).toString(), QStringLiteral("S")))
                    trovato.annuncio = rec.Value(rs, QStringLiteral("Descrizione")).toString();
                trovato.tipo = Uguale(rec.Value(rs, QStringLiteral("ScontoClie")).toString(), QStringLiteral("S"))
                                   ? QStringLiteral("Q")
                                   : QStringLiteral("P");
            } else {
                rec.Close(rs);
                rs = rec.Open(
                    db, connessione, QString(),
                    SqlDialetto::Limita(
                        dialetto,
                        QStringLiteral("SELECT ArtListini.*, Listini.ScoSomSost, Listini.Sconto FROM ArtListini LEFT JOIN Listini"
                                       " ON ArtListini.Listino = Listini.Listino WHERE Articolo = ") +
                            Lit(r.articolo, TipoTesto) + QStringLiteral(" AND ArtListini.Listino = ") + Lit(r.listino, TipoTesto) +
                            livelli + QStringLiteral(" AND DataInizio <= ") + data + QStringLiteral(" ORDER BY DataInizio DESC"),
                        1),
                    false, RsSolaLettura);
            }
            if (!rec.NoRecords(rs)) {
                const QString colonna = (Uguale(r.moneta, gsCodLira) ? QStringLiteral("PrezzoLire") : QStringLiteral("Prezzo")) + suffisso;
                prezzo = AiDecimali(UtilComuni::ConvDouble(rec.Value(rs, colonna)), r.decimaliPrezzo);
                if (suffisso.isEmpty()) {
                    const QString modo = rec.Value(rs, QStringLiteral("ArtListini.ScoSomSost")).toString();
                    trovato.tipo = Uguale(modo, QStringLiteral("L")) ? rec.Value(rs, QStringLiteral("Listini.ScoSomSost")).toString() : modo;
                    const QVariant sconto = rec.Value(rs, QStringLiteral("ArtListini.Sconto"));
                    trovato.sconto = UtilComuni::Vuoto(sconto) ? rec.Value(rs, QStringLiteral("Listini.Sconto")).toString()
                                                               : sconto.toString();
                }
            }
            ivatoConfrontato = r.listinoIvato;
            rec.Close(rs);
        }
        if (!Uguale(r.documentoIvato, ivatoConfrontato)) {
            prezzo = Uguale(r.documentoIvato, QStringLiteral("S"))
                         ? AiDecimali(AggiungiIva(prezzo, r.aliquota, r.decimaliPrezzo, QStringLiteral("A")), r.decimaliPrezzo)
                         : AiDecimali(ScorporaIva(prezzo, r.aliquota, r.decimaliPrezzo), r.decimaliPrezzo);
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        return std::nullopt;
    }
    if (trovato.annuncio) AnnunciaPromozione(*trovato.annuncio);
    trovato.prezzo = prezzo;
    return trovato;
}
