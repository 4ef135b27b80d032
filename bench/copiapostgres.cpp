#include "bench/copiapostgres.h"

#include "bench/cartellabench.h"
#include "bench/letturatabella.h"
#include "bench/righetabella.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <QDataStream>
#include <QFile>

namespace {

// The alias of the table whose rows the server digests whole.
const QString kRiga = QStringLiteral("riga_confrontata");

// What the server digests of a row: the text of all its values, in the
// columns' order, which PostgreSQL writes in one form for each type, hashed
// to 64 bits.
QString DigestRiga()
{
    return QStringLiteral("hashtextextended(%1::text, 0)").arg(kRiga);
}

// 2^64: the sums of the rows' 64-bit digests are taken modulo it, as an
// unsigned 64-bit sum in the program wraps.
const QString kModulo = QStringLiteral("18446744073709551616");

// A table's digest: its rows and the sum of their digests, which does not
// depend on the order the server reads them in.
QString SelectImpronta(const LetturaTabella& l)
{
    return QStringLiteral("SELECT COUNT(*), MOD(MOD(COALESCE(SUM(%1), 0), %2) + %2, %2)::text FROM %3 AS %4")
        .arg(DigestRiga(), kModulo, l.nomeSql, kRiga);
}

// The row versions a table holds: where each lies and the transaction that
// wrote it. Two copies of one company hold the same versions of a table only
// where neither has changed it since they were copied (a transaction writes
// in one database, and a row is never rewritten where it lies), so equal
// versions hold equal rows; reading them costs little beside their values.
QString SelectVersioni(const LetturaTabella& l)
{
    return QStringLiteral(
               "SELECT COUNT(*), COALESCE(SUM(hashtextextended(ctid::text || ':' || xmin::text, 0)), 0)::text FROM %1")
        .arg(l.nomeSql);
}

// The rows of a table on the server in key order, each as its digest and
// its key as LetturaTabella::TestoChiave writes it, made by the server.
class RigheServer : public RigheTabella {
public:
    RigheServer(DbAzienda& db, const QString& conn, const LetturaTabella& lettura) : m_righe(db, conn, Select(lettura))
    {
    }

    bool Avanza() override { return m_righe.Avanza(); }
    QString Chiave() const override { return m_righe.Valore(1).toString(); }
    QByteArray Valori() const override { return QByteArray::number(Digest()); }
    qint64 Digest() const { return m_righe.Valore(0).toLongLong(); }

private:
    static QString Select(const LetturaTabella& l)
    {
        QStringList parti;
        for (const int i : l.chiave)
            parti.append(
                QStringLiteral("'%1=' || COALESCE(quote_literal(%2), 'Null')").arg(l.colonne[i].nome, l.nomiSql[i]));
        if (!l.conChiave && l.colonne.size() > l.chiave.size()) parti.append(QStringLiteral("'...'"));
        return QStringLiteral("SELECT %1, %2 FROM %3 AS %4 ORDER BY %5")
            .arg(DigestRiga(), parti.join(QStringLiteral(" || ', ' || ")), l.nomeSql, kRiga, l.ordine.join(u','));
    }

    Cursore m_righe;
};

// The rows of a table as the reference's file keeps them.
class RigheSalvate : public RigheTabella {
public:
    RigheSalvate(const QString& file, qint64 posizione, qint64 righe) : m_file(file), m_restanti(righe)
    {
        if (!m_file.open(QIODevice::ReadOnly) || !m_file.seek(posizione))
            throw ErroreRuntime(0, QStringLiteral("file %1 non letto: %2").arg(file, m_file.errorString()));
        m_dati.setDevice(&m_file);
    }

    bool Avanza() override
    {
        if (m_restanti == 0) return false;
        --m_restanti;
        m_dati >> m_chiave >> m_digest;
        if (m_dati.status() != QDataStream::Ok)
            throw ErroreRuntime(0, QStringLiteral("file %1 non letto fino in fondo").arg(m_file.fileName()));
        return true;
    }
    QString Chiave() const override { return m_chiave; }
    QByteArray Valori() const override { return QByteArray::number(m_digest); }

private:
    QFile m_file;
    QDataStream m_dati;
    qint64 m_restanti;
    QString m_chiave;
    qint64 m_digest = 0;
};

}  // namespace

CopiaPostgres::CopiaPostgres(DbAzienda& db, const QString& conn, const QStringList& tabelle)
    : m_file(ModelloCartellaBench(QStringLiteral("riferimento")))
{
    if (!m_file.open())
        throw ErroreRuntime(0, QStringLiteral("file del riferimento non creato: %1").arg(m_file.errorString()));
    QDataStream dati(&m_file);
    QList<ImpronteTabelle::Tabella> conteggi;
    for (const QString& tabella : tabelle) {
        const LetturaTabella lettura = LeggiLetturaTabella(db, conn, tabella);
        const QList<QVariant> versioni = db.LeggiRigaConValori(conn, SelectVersioni(lettura), {});
        Impronta impronta;
        impronta.versioni = versioni.value(1).toString();
        impronta.posizione = m_file.pos();
        quint64 somma = 0;
        RigheServer righe(db, conn, lettura);
        for (; righe.Avanza(); ++impronta.righe) {
            const qint64 digest = righe.Digest();
            dati << righe.Chiave() << digest;
            somma += quint64(digest);
        }
        impronta.somma = QString::number(somma);
        if (impronta.righe != versioni.value(0).toLongLong())
            throw ErroreRuntime(0, QStringLiteral("tabella %1: %2 righe lette contro %3 contate")
                                       .arg(tabella)
                                       .arg(impronta.righe)
                                       .arg(versioni.value(0).toLongLong()));
        m_impronte.insert(tabella.toLower(), impronta);
        conteggi.append({tabella, impronta.righe});
    }
    if (dati.status() != QDataStream::Ok || !m_file.flush())
        throw ErroreRuntime(0, QStringLiteral("file %1 non scritto: %2").arg(m_file.fileName(), m_file.errorString()));
    ImpostaTabelle(ImpronteTabelle(conteggi));
}

QList<CopiaRiferimento::Diversa> CopiaPostgres::Diverse(DbAzienda& db, const QString& conn, const QStringList& tabelle)
{
    QList<Diversa> diverse;
    for (const QString& tabella : tabelle) {
        const LetturaTabella lettura = LeggiLetturaTabella(db, conn, tabella);
        const Impronta& riferimento = m_impronte[tabella.toLower()];
        const QList<QVariant> versioni = db.LeggiRigaConValori(conn, SelectVersioni(lettura), {});
        if (versioni.value(0).toLongLong() == riferimento.righe && versioni.value(1).toString() == riferimento.versioni)
            continue;
        const QList<QVariant> totale = db.LeggiRigaConValori(conn, SelectImpronta(lettura), {});
        const qint64 righe = totale.value(0).toLongLong();
        if (righe == riferimento.righe && totale.value(1).toString() == riferimento.somma) continue;
        RigheServer righeQui(db, conn, lettura);
        RigheSalvate righeLa(m_file.fileName(), riferimento.posizione, riferimento.righe);
        // Digests that differ over the same rows would be a fault of the comparison itself: never an equal.
        diverse.append({tabella, righe,
                        PrimaRigaDiversa(righeQui, righeLa)
                            .value_or(QStringLiteral("le righe sono uguali ma le impronte no (%1 contro %2)")
                                          .arg(totale.value(1).toString(), riferimento.somma))});
    }
    return diverse;
}
