#include "bench/copiapostgres.h"

#include "bench/cartellabench.h"
#include "bench/letturatabella.h"
#include "bench/righetabella.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/util/errore.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>

namespace {

// The alias of the table whose rows the server digests whole.
const QString kRiga = QStringLiteral("riga_confrontata");

// What the server digests of a row: the text of all its values, in the
// columns' order, which PostgreSQL writes in one form for each type.
QString DigestRiga()
{
    return QStringLiteral("md5(%1::text)").arg(kRiga);
}

// The rows of a table on the server, each as its digest and its key.
class RigheServer : public RigheTabella {
public:
    RigheServer(DbAzienda& db, const QString& conn, const LetturaTabella& lettura)
        : m_lettura(lettura), m_righe(db, conn, Select(lettura))
    {
    }

    bool Avanza() override { return m_righe.Avanza(); }
    QString Chiave() const override
    {
        QList<QVariant> valori;
        for (qsizetype k = 0; k < m_lettura.chiave.size(); ++k) valori.append(m_righe.Valore(int(k + 1)));
        return m_lettura.TestoChiave(valori);
    }
    QByteArray Valori() const override { return m_righe.Valore(0).toString().toLatin1(); }

private:
    static QString Select(const LetturaTabella& l)
    {
        QStringList colonne{DigestRiga()};
        for (const int i : l.chiave) colonne.append(l.nomiSql[i]);
        return QStringLiteral("SELECT %1 FROM %2 AS %3 ORDER BY %4")
            .arg(colonne.join(u','), l.nomeSql, kRiga, l.ordine.join(u','));
    }

    const LetturaTabella& m_lettura;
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
        m_dati >> m_chiave >> m_valori;
        if (m_dati.status() != QDataStream::Ok)
            throw ErroreRuntime(0, QStringLiteral("file %1 non letto fino in fondo").arg(m_file.fileName()));
        return true;
    }
    QString Chiave() const override { return m_chiave; }
    QByteArray Valori() const override { return m_valori; }

private:
    QFile m_file;
    QDataStream m_dati;
    qint64 m_restanti;
    QString m_chiave;
    QByteArray m_valori;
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
        Impronta impronta;
        impronta.posizione = m_file.pos();
        QCryptographicHash digest(QCryptographicHash::Md5);
        RigheServer righe(db, conn, lettura);
        while (righe.Avanza()) {
            const QByteArray valori = righe.Valori();
            digest.addData(valori);
            dati << righe.Chiave() << valori;
            ++impronta.righe;
        }
        impronta.digest = digest.result().toHex();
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
        const QList<QVariant> copia = db.LeggiRigaConValori(
            conn,
            QStringLiteral("SELECT COUNT(*), md5(COALESCE(string_agg(%1, '' ORDER BY %2), '')) FROM %3 AS %4")
                .arg(DigestRiga(), lettura.ordine.join(u','), lettura.nomeSql, kRiga),
            {});
        const qint64 righe = copia.value(0).toLongLong();
        const Impronta& riferimento = m_impronte[tabella.toLower()];
        if (righe == riferimento.righe && copia.value(1).toString().toLatin1() == riferimento.digest) continue;
        RigheServer righeQui(db, conn, lettura);
        RigheSalvate righeLa(m_file.fileName(), riferimento.posizione, riferimento.righe);
        // Digests that differ over the same rows would be a fault of the comparison itself: never an equal.
        diverse.append({tabella, righe,
                        PrimaRigaDiversa(righeQui, righeLa)
                            .value_or(QStringLiteral("le righe sono uguali ma le impronte no (%1 contro %2)")
                                          .arg(copia.value(1).toString(), QString::fromLatin1(riferimento.digest)))});
    }
    return diverse;
}
