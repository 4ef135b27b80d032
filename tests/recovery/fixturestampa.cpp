#include "tests/recovery/fixturestampa.h"

#include "frame/core/globali.h"
#include "frame/locks/gggestrs.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"

#include <cmath>

void SuStampa::SetUp()
{
    SuMotore::SetUp();
    if (IsSkipped()) return;
    QSqlDatabase database = Db().Database(Conn());
    ApplicaSchemaAzienda(database, DialettoDb());
    GeneraAziendaStampa(database, DialettoDb(), m_opzioni);
    m_azienda.emplace(Prova());
    m_menu.utente = QStringLiteral("DEMO");
    ggMenuClient = &m_menu;
    m_messaggi.emplace();
}

void SuStampa::TearDown()
{
    m_messaggi.reset();
    ggMenuClient = nullptr;
    m_azienda.reset();
    SuMotore::TearDown();
}

ContestoAzienda SuStampa::Contesto()
{
    return Prova().Contesto(&m_menu);
}

void SuStampa::Esegui(const QString& sql)
{
    Db().Execute(Conn(), sql);
}

QStringList SuStampa::Righe(const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    const QList<CampoTabella> campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (int i = 0; i < campi.size(); ++i) {
            const QVariant v = rs.ValueNullAt(nome, i);
            if (!v.isValid() || v.isNull()) {
                valori << QStringLiteral("~");
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                QString testo = QString::number(std::round(v.toDouble() * 10000) / 10000, 'f', 4);
                while (testo.endsWith(u'0')) testo.chop(1);
                if (testo.endsWith(u'.')) testo.chop(1);
                if (testo == QLatin1String("-0")) testo = QStringLiteral("0");
                valori << testo;
            } else if (v.typeId() == QMetaType::QDate) {
                valori << v.toDate().toString(Qt::ISODate);
            } else if (v.typeId() == QMetaType::Bool) {
                valori << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            } else {
                valori << v.toString();
            }
        }
        righe << valori.join(u'|');
    }
    rs.Close(nome);
    return righe;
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
    Esegui(QStringLiteral("UPDATE LockGest SET Stato = %1 WHERE Tipo = %2 AND Anno = %3 AND NumReg = %4")
               .arg(UtilComuni::ValoreSql(fase, TipoTesto), UtilComuni::ValoreSql(tipo, TipoTesto))
               .arg(anno)
               .arg(numero));
}
