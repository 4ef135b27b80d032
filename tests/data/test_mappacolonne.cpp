#include "platform/data/catalogo.h"
#include "platform/data/dbazienda.h"
#include "platform/data/mappacolonne.h"
#include "tests/data/tabelleprova.h"

#include <QSqlField>
#include <QSqlRecord>

// The ODBC driver names the table of a column with the whole buffer it read
// the name into: after the name and a NUL comes whatever the buffer held
// before, which differs from one run of a query to the next.

namespace {

QString ConResiduo(const char* tabella, const char* residuo)
{
    return QLatin1String(tabella) + QChar(u'\0') + QLatin1String(residuo);
}

QSqlRecord Record(const QList<QSqlField>& campi)
{
    QSqlRecord record;
    for (const QSqlField& campo : campi) record.append(campo);
    return record;
}

QSqlField Campo(const char* nome, QMetaType tipo, const QString& tabella, int precisione = -1)
{
    QSqlField campo(QLatin1String(nome), tipo, tabella);
    campo.setPrecision(precisione);
    return campo;
}

}  // namespace

class MappaDelleColonne : public SuDocumenti {};

// Two runs of one query keep one map unless a column changes name, type or
// table: what follows the table's name and the precision of a sum do not count.
TEST_P(MappaDelleColonne, LaStessaFormaGuardaNomeTipoETabella)
{
    const QMetaType intero = QMetaType::fromType<int>();
    const QMetaType reale = QMetaType::fromType<double>();
    const QSqlRecord base =
        Record({Campo("Anno", intero, ConResiduo("righe", "\x01xy")), Campo("Totale", reale, {}, 4)});
    struct Caso {
        const char* cosa;
        QSqlRecord altro;
        bool stessa;
    } casi[] = {
        {"residuo diverso", Record({Campo("Anno", intero, ConResiduo("righe", "zz")), Campo("Totale", reale, {}, 6)}),
         true},
        {"senza residuo", Record({Campo("Anno", intero, QStringLiteral("righe")), Campo("Totale", reale, {})}), true},
        {"altra tabella", Record({Campo("Anno", intero, ConResiduo("testa", "\x01xy")), Campo("Totale", reale, {})}),
         false},
        {"altro nome", Record({Campo("Anno", intero, QStringLiteral("righe")), Campo("Somma", reale, {})}), false},
        {"altro tipo", Record({Campo("Anno", reale, QStringLiteral("righe")), Campo("Totale", reale, {})}), false},
        {"meno colonne", Record({Campo("Anno", intero, QStringLiteral("righe"))}), false},
    };
    for (const Caso& caso : casi) {
        EXPECT_EQ(MappaColonne::StessaForma(base, caso.altro), caso.stessa) << caso.cosa;
        EXPECT_EQ(MappaColonne::StessaForma(caso.altro, base), caso.stessa) << caso.cosa;
    }
}

// A statement the map cannot follow takes the columns' tables from the
// driver: found by the name before the NUL, the columns can be written.
TEST_P(MappaDelleColonne, LaTabellaDelDriverSiTrovaSenzaIlResiduo)
{
    const QSqlDatabase db = Db().Database(Conn());
    Catalogo catalogo(db, Db().DialettoConn(Conn()));
    const QSqlRecord record = Record({Campo("Qta", QMetaType::fromType<double>(), ConResiduo("righe", "\x7fq\x02")),
                                      Campo("Prezzo", QMetaType::fromType<double>(), ConResiduo("Righe", ""))});
    const auto mappa =
        MappaColonne::Costruisci(record, QStringLiteral("EXECUTE leggi_righe"), catalogo, Db().DialettoConn(Conn()));
    ASSERT_EQ(mappa->colonne.size(), 2);
    for (const ColonnaRs& colonna : mappa->colonne) EXPECT_TRUE(colonna.Scrivibile()) << colonna.nome.toStdString();
    EXPECT_EQ(mappa->Indice(QStringLiteral("Righe.Qta")), 0);
    EXPECT_EQ(mappa->Indice(QStringLiteral("righe.Prezzo")), 1);
}

ISTANZIA_SU_MOTORE(MappaDelleColonne);
