#include "engines/stock/progressiviarticolo.h"

#include "frame/arith/aritmetica_esatta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

QString Interrogazione(Dialetto dialetto, const QString& articolo, int anno, const QVariant& magazzino,
                       const QVariant& livello1, const QVariant& livello2)
{
    QString sql =
        QStringLiteral("Select sum(QtaIniziale) As SumQtaIniziale") + QStringLiteral(", sum(QtaCarico) As SumQtaCarico")
        + QStringLiteral(", sum(QtaSCarico) As SumQtaSCarico") + QStringLiteral(", sum(QtaOrdFor) As SumQtaOrdFor")
        + QStringLiteral(", sum(QtaImpCli) As SumQtaImpCli") + QStringLiteral(" from ArticoliProg")
        + QStringLiteral(" Where Anno = ") + UtilComuni::ValoreSql(anno, TipoIntero, dialetto)
        + QStringLiteral(" and Articolo = ") + UtilComuni::ValoreSql(articolo, TipoTesto, dialetto);
    if (!UtilComuni::Vuoto(magazzino, TipoTesto)) {
        sql += QStringLiteral(" and Magazzino = ") + UtilComuni::ValoreSql(magazzino, TipoTesto, dialetto);
    }
    if (!Nullo(livello1))
        sql += QStringLiteral(" and Livello1 = ") + UtilComuni::ValoreSql(livello1, TipoTesto, dialetto);
    if (!Nullo(livello2))
        sql += QStringLiteral(" and Livello2 = ") + UtilComuni::ValoreSql(livello2, TipoTesto, dialetto);
    return sql;
}

double Quantita(const Esatta::Decimale& valore)
{
    return Esatta::Come<double>(Esatta::Arrotondato(valore, giNumDecQta, Esatta::Modo::Vicino));
}

}  // namespace

double ProgressiviArticolo(const ContestoAzienda& contesto, const QString& articolo, int anno,
                           const QVariant& magazzino, const QVariant& livello1, const QVariant& livello2,
                           double* disponibilita, double* giacenza, double* ordinato,
                           const std::optional<QString>& tipo)
{
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(),
                                   Interrogazione(contesto.dialetto, articolo, anno, magazzino, livello1, livello2),
                                   false, RsSolaLettura);
    const auto somma = [&](const char* colonna) {
        return Esatta::DaVariant(recDat.Value(rs, QLatin1StringView(colonna)));
    };
    const Esatta::Decimale iniziale = somma("SumQtaIniziale");
    const Esatta::Decimale caricata = somma("SumQtaCarico");
    const Esatta::Decimale scaricata = somma("SumQtaSCarico");
    const Esatta::Decimale ordinata = somma("SumQtaOrdFor");
    const Esatta::Decimale impegnata = somma("SumQtaImpCli");
    recDat.Close(rs);

    const Esatta::Decimale esistenza = Esatta::Differenza(Esatta::Somma(iniziale, caricata), scaricata);
    const double valoreGiacenza = Quantita(esistenza);
    const double valoreDisponibilita = Quantita(Esatta::Differenza(Esatta::Somma(esistenza, ordinata), impegnata));
    if (disponibilita) *disponibilita = valoreDisponibilita;
    if (giacenza) *giacenza = valoreGiacenza;
    if (ordinato) *ordinato = Quantita(ordinata);

    const QString tipoRisultato = tipo.value_or(disponibilita ? QStringLiteral("D") : QStringLiteral("G"));
    return tipoRisultato.compare(u"D", Qt::CaseInsensitive) == 0 ? valoreDisponibilita : valoreGiacenza;
}
