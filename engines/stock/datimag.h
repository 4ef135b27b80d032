#pragma once

#include "frame/core/contestoazienda.h"
#include "platform/data/nomeci.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class RecDat;

// Small helpers shared by the stock engine: rows read into memory, literals,
// numbers and company parameters, each on the company it is given.
namespace Mag {

// A column name of a row read into memory, found without regard to case.
using NomeColonna = NomeCI;

// One row read from a query: column values by bare name, without regard to
// case. Where a join brings two columns of one name, the first one of the
// result wins, so the view's own table (listed first) decides. A name the
// row lacks reads as an invalid value: empty text, number 0.
using Riga = QHash<NomeColonna, QVariant>;

QVariant Val(const Riga& riga, const QString& colonna);
double Num(const Riga& riga, const QString& colonna);
QString Txt(const Riga& riga, const QString& colonna);
int Int(const Riga& riga, const QString& colonna);
bool Nullo(const Riga& riga, const QString& colonna);

// The columns of a named recordset as RigaCorrente reads them: the bare
// name (the first of a name wins) and its position in the result.
using ColonneRiga = QList<QPair<NomeColonna, int>>;
ColonneRiga ColonneDi(const RecDat& recDat, const QString& nome);
// The current row of a named recordset (by its columns, when the caller has them already).
Riga RigaCorrente(const RecDat& recDat, const QString& nome);
Riga RigaCorrente(const RecDat& recDat, const QString& nome, const ColonneRiga& colonne);
// Every row of a query on the company, or the first one.
QList<Riga> LeggiRighe(const ContestoAzienda& contesto, const QString& sql);
std::optional<Riga> LeggiRiga(const ContestoAzienda& contesto, const QString& sql);
// The columns of one table selected in a row read in parts: their bare
// names, in the order selected.
struct ParteRiga {
    QList<NomeColonna> nomi;
};
// The first row of a query with placeholders, its values bound in order,
// whose columns fall into consecutive parts (a join of several tables'
// columns): one row per part, each value read as the data layer reads its
// column (see DbAzienda::LeggiRigaLetta). The connection keeps the statement
// prepared, and how its columns are read, for the next call with the same
// text.
std::optional<QList<Riga>> LeggiRigaInParti(const ContestoAzienda& contesto, const QString& sql,
                                            const QList<QVariant>& valori, const QList<ParteRiga>& parti);
// A text to bind where ValoreSql would write it: Null for no value, else the text.
QVariant TestoLegato(const QString& valore);
// Runs a statement on the company connection; the records it affected.
long Esegui(const ContestoAzienda& contesto, const QString& sql);

// Texts compared as the program compares codes: without regard to case.
bool Uguale(const QString& a, const char* b);
bool Uguale(const QString& a, const QString& b);

// Rounding "A" to that many decimals.
double Arr(double valore, int decimali);

// A company parameter read from the store of the company's menu (empty when
// absent or without a menu). Within a run (see ParametriCorsa) each parameter
// is asked of that menu once.
QString Parametro(const ContestoAzienda& contesto, const QString& chiave);

// Opened by a run for its whole length: the parameters it reads from the
// company's menu stay as they were read first, instead of a request to the
// menu for every row. Nested runs on the same menu share the outermost one's.
class ParametriCorsa {
public:
    explicit ParametriCorsa(const ContestoAzienda& contesto);
    ~ParametriCorsa();
    ParametriCorsa(const ParametriCorsa&) = delete;
    ParametriCorsa& operator=(const ParametriCorsa&) = delete;

    struct Letti;

private:
    std::unique_ptr<Letti> m_letti;
};

// The level values a lookup of the article tables uses: the given level when
// the company manages levels ("Mag.GesTaglie" "S"), the level was given,
// `nessuno` is false and `livelli` reaches it or `tutti`; otherwise "~ç~".
struct Livelli {
    QString l1;
    QString l2;
    // " And Livello1 = ... And Livello2 = ...", the columns named with `prefisso` when given ("p.").
    QString Filtro(const ContestoAzienda& contesto, const QString& prefisso = QString()) const;
};
Livelli LivelliCerca(const ContestoAzienda& contesto, int livelli, const QVariant& livello1, const QVariant& livello2,
                     bool nessuno, bool tutti);

// Column values to write, as SQL literals, in order.
using CampiLetterali = QList<QPair<QString, QString>>;
// UPDATE of the columns given on the rows that match `condizione`; the records changed.
long Aggiorna(const ContestoAzienda& contesto, const QString& tabella, const CampiLetterali& valori,
              const QString& condizione);
// INSERT of one row with the columns given; the records inserted.
long Inserisci(const ContestoAzienda& contesto, const QString& tabella, const CampiLetterali& valori);

// "Anno = y AND NumReg = n" of a table, with its own prefix when `tabella` is not empty.
QString ChiaveMov(const ContestoAzienda& contesto, int anno, long numReg, const QString& tabella = QString());

}  // namespace Mag
