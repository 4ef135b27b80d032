/*
 * Applies the company schema to the test's database and writes rows through its connection.
 */
#include "tests/support/suazienda.h"

#include "schema/schema.h"

void SuAzienda::SetUp()
{
    SuMotore::SetUp();
    // A skip in the base leaves no database to use.
    if (IsSkipped()) return;
    QSqlDatabase database = Db().Database(Conn());
    ApplicaSchemaAzienda(database, DialettoDb());
}

void SuAzienda::Esegui(const QString& sql)
{
    Db().Execute(Conn(), sql);
}

void SuAzienda::Inserisci(const QString& tabella, const Valori& valori)
{
    Esegui(InserimentoProva(tabella, valori));
}
