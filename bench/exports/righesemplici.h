#pragma once

#include "bench/exports/formasemplice.h"
#include "bench/exports/misuraprocesso.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <vector>

// How the plain sides of the export benchmarks read their rows: a SELECT
// whose columns carry the types the catalogue gives them, walked forward by
// index, each value typed as the program reads its column (amounts and
// doubles as doubles, dates as dates, Null apart).
namespace EsportazioniSemplici {

// A column of a plain query: the table (or its alias) it is read from, its
// name and spelling in the catalogue, its type.
struct Colonna {
    QString tabella;
    QString nome;
    QString grafia;
    int tipo = TipoTesto;
};

// The columns of a SELECT, whole tables and single columns, with their types.
class Colonne {
public:
    Colonne(DbAzienda& db, const QString& conn) : m_db(db), m_conn(conn) {}

    // Every column of `tabella`, in the catalogue's order, read from `alias` when given.
    Colonne& Tutte(const QString& tabella, const QString& alias = QString());
    // One column of `tabella`, read from `alias` when given.
    Colonne& Una(const QString& tabella, const QString& colonna, const QString& alias = QString());
    // The columns `colonne` of `tabella`, in that order, read from `alias` when given.
    Colonne& Alcune(const QString& tabella, std::initializer_list<const char*> colonne,
                    const QString& alias = QString());
    // A column computed by `espressione`, of type `tipo`.
    Colonne& Espressione(const QString& espressione, int tipo);

    // The columns for the SELECT, "," between them.
    QString Testo() const;
    // The index of `tabella.colonna`; raises ErroreRuntime when the SELECT has none.
    int Indice(const QString& tabella, const QString& colonna) const;
    const QList<Colonna>& Elenco() const { return m_colonne; }
    QList<CampoTabella> Campi(const QString& tabella);

private:
    DbAzienda& m_db;
    QString m_conn;
    QList<Colonna> m_colonne;
    QHash<QString, QList<CampoTabella>> m_campi;
};

// A value as the program reads a column of type `tipo`.
QVariant Tipizza(const QVariant& valore, int tipo);

// The rows of a plain query, read forward by index, each value typed by its
// column; `valori` bound to its "?" in order. Raises ErroreRuntime when the
// query fails or gives other columns than `colonne`.
class Righe {
public:
    Righe(const ContestoAzienda& contesto, const QString& sql, const Colonne& colonne, const QVariantList& valori = {});

    bool Avanza() { return m_lettura->Avanza(); }
    QVariant Valore(int i) { return Tipizza(m_lettura->Valore(i), m_tipi[size_t(i)]); }
    // The value in its Italian text form (FormaSemplice::Italiana).
    QString Testo(int i) { return FormaSemplice::Italiana(Valore(i)); }

private:
    QSqlQuery m_query;
    std::vector<int> m_tipi;
    std::unique_ptr<LetturaSemplice> m_lettura;
};

}  // namespace EsportazioniSemplici
