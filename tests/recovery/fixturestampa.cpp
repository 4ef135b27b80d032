/*
 * Generates the printing company in the test database, installs it as the program's company and
 * offers the tests short ways to query it, photograph its tables and move a journal row to another
 * phase.
 */
#include "tests/recovery/fixturestampa.h"

#include "frame/core/globali.h"
#include "frame/locks/gggestrs.h"
#include "platform/util/utilcomuni.h"
#include "tests/support/righedb.h"

void SuStampa::SetUp()
{
    SuAzienda::SetUp();
    if (IsSkipped()) return;
    QSqlDatabase database = Db().Database(Conn());
    // m_opzioni is read here, so a derived test must set it before this SetUp runs.
    GeneraAziendaStampa(database, DialettoDb(), m_opzioni);
    m_azienda.emplace(Prova());
    m_menu.utente = QStringLiteral("DEMO");
    ggMenuClient = &m_menu;
    m_messaggi.emplace();
}

void SuStampa::TearDown()
{
    // The reverse of the setup order; it also runs after a skip, when the optionals are empty.
    m_messaggi.reset();
    ggMenuClient = nullptr;
    m_azienda.reset();
    SuAzienda::TearDown();
}

ContestoAzienda SuStampa::Contesto()
{
    return Prova().Contesto(&m_menu);
}

QStringList SuStampa::Righe(const QString& sql)
{
    return RigheInTesto(Db(), Conn(), sql);
}

QString SuStampa::Valore(const QString& sql)
{
    const QStringList righe = Righe(sql);
    return righe.isEmpty() ? QString() : righe.first();
}

Istantanea SuStampa::Foto()
{
    return FotografaTabelle(Db(), Conn());
}

void SuStampa::Fase(const QString& tipo, int numero, const QString& fase, int anno)
{
    // The row must already be in LockGest, since an UPDATE adds none.
    Esegui(QStringLiteral("UPDATE LockGest SET Stato = %1 WHERE Tipo = %2 AND Anno = %3 AND NumReg = %4")
               .arg(UtilComuni::ValoreSql(fase, TipoTesto), UtilComuni::ValoreSql(tipo, TipoTesto))
               .arg(anno)
               .arg(numero));
}
