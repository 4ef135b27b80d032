#pragma once

#include "bench/ledger/ratesql.h"
#include "bench/posting/istruzionesql.h"

#include <QDate>
#include <QHash>
#include <QString>

class DbAzienda;

// The plain SQL of the transfer of an invoice's transit registrations into
// the ledger: each registration copied under the ledger's next number with
// its rows and VAT rows, its accounts' progressives added up, the open items
// of the main one written, then its transit rows deleted. Each statement
// prepared once, its values bound; the payment terms read once.
class TrasferimentoFatturaSql {
public:
    TrasferimentoFatturaSql(QSqlDatabase& db, DbAzienda& azienda, const QString& conn);

    // The number the next ledger registration takes, whatever its year.
    long ProssimoNumero();
    // Copies the transit registration (anno, numRegTransito) into the ledger
    // as `numReg` and adds its rows to the progressives.
    void Trasferisci(int anno, long numRegTransito, long numReg);
    // The open items of the transit registration (anno, numRegTransito), in
    // the ledger as `numReg`: the instalments of `totale` (cents) under the
    // terms of `pagamento` from `dataDoc`, out of the customer's `esclusi` months.
    void Scadenze(int anno, long numRegTransito, long numReg, const QString& pagamento, const QDate& dataDoc,
                  qint64 totale, const MesiEsclusiSql& esclusi);
    // Deletes the rows and VAT rows of a transit registration.
    void CancellaRighe(int anno, long numRegTransito);
    // Deletes the transit headers of `anno` from `da` to `a`.
    void CancellaTestate(int anno, long da, long a);

private:
    QSqlDatabase& m_db;
    QHash<QString, TerminiSql> m_termini;
    IstruzioneSql m_numero, m_testata, m_righe, m_iva, m_progressivi, m_cancellaRighe, m_cancellaIva, m_cancellaTestate;
};
