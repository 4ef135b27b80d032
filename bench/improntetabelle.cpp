#include "bench/improntetabelle.h"

#include "bench/argomentibench.h"
#include "bench/misurabench.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sessioneazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/currency.h"
#include "platform/util/utilcomuni.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QtEndian>
#include <algorithm>
#include <cstdio>

namespace {

QStringList NomiTabelle(DbAzienda& db, const QString& conn)
{
    const QString elenco = db.DialettoConn(conn) == Dialetto::Postgres
                               ? QStringLiteral(
                                   "SELECT table_name FROM information_schema.tables WHERE table_schema ="
                                   " current_schema() AND table_type = 'BASE TABLE'")
                               : QStringLiteral(
                                   "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE"
                                   " 'sqlite_%'");
    QStringList tabelle;
    QSqlQuery q(db.Database(conn));
    q.setForwardOnly(true);
    q.exec(elenco);
    while (q.next()) {
        const QString nome = q.value(0).toString();
        if (!TabelleDelleSessioni().contains(nome, Qt::CaseInsensitive)) tabelle.append(nome);
    }
    std::sort(tabelle.begin(), tabelle.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return tabelle;
}

// How a table is read: its columns in catalogue order with their types, and
// the statement that gives its rows in a fixed order.
struct LetturaTabella {
    QList<CampoTabella> colonne;
    QStringList chiave;  // the columns of the order: the primary key, or every column
    QString sql;
};

bool Testuale(int tipo)
{
    return tipo == TipoTesto || tipo == TipoMemo;
}

LetturaTabella Prepara(DbAzienda& db, const QString& conn, const QString& tabella)
{
    const Dialetto d = db.DialettoConn(conn);
    LetturaTabella l;
    l.colonne = db.Campi(conn, tabella);
    QStringList nomi;
    QStringList ordine;
    const bool conChiave =
        std::any_of(l.colonne.cbegin(), l.colonne.cend(), [](const CampoTabella& c) { return c.chiave; });
    for (const CampoTabella& c : l.colonne) {
        const QString nome = SqlDialetto::NomeSql(d, c.nome);
        nomi.append(nome);
        if (conChiave && !c.chiave) continue;
        l.chiave.append(c.nome);
        // Texts in the order of their bytes: the company's case-insensitive
        // collations would leave two rows that differ in case alone in
        // either order.
        if (Testuale(c.tipo))
            ordine.append(
                nome
                + (d == Dialetto::Postgres ? QStringLiteral(" COLLATE \"C\"") : QStringLiteral(" COLLATE BINARY")));
        else
            ordine.append(nome);
    }
    l.sql = QStringLiteral("SELECT %1 FROM %2").arg(nomi.join(u','), SqlDialetto::NomeSql(d, tabella));
    if (!ordine.isEmpty()) l.sql += QStringLiteral(" ORDER BY ") + ordine.join(u',');
    return l;
}

// One value in the form both engines give alike: a tag, the length and the bytes.
void Aggiungi(QByteArray& riga, const QVariant& valore, int tipo)
{
    char genere = 'T';
    QByteArray byte;
    if (!valore.isValid() || valore.isNull()) {
        genere = 'N';
    } else if (tipo == TipoValuta) {
        Currency importo;
        if (valore.typeId() == QMetaType::QString && !Currency::fromText(valore.toString(), importo)) {
            byte = valore.toString().toUtf8();
        } else {
            genere = 'V';
            byte = QByteArray::number(static_cast<qlonglong>(Currency::fromVariant(valore).raw()));
        }
    } else if (tipo == TipoDouble || tipo == TipoSingolo) {
        bool numero = false;
        const double d = valore.toDouble(&numero);
        if (numero) {
            genere = 'D';
            byte = QByteArray::number(d, 'g', 17);
        } else {
            byte = valore.toString().toUtf8();
        }
    } else if (tipo == TipoIntero || tipo == TipoLungo) {
        bool numero = false;
        const qlonglong n = valore.toLongLong(&numero);
        if (numero) {
            genere = 'I';
            byte = QByteArray::number(n);
        } else {
            byte = valore.toString().toUtf8();
        }
    } else if (valore.typeId() == QMetaType::QDate) {
        genere = 'G';
        byte = valore.toDate().toString(Qt::ISODate).toUtf8();
    } else if (valore.typeId() == QMetaType::QDateTime) {
        genere = 'G';
        const QDateTime t = valore.toDateTime();
        byte = t.time() == QTime(0, 0) ? t.date().toString(Qt::ISODate).toUtf8()
                                       : t.toString(Qt::ISODateWithMs).left(23).toUtf8();
    } else if (valore.typeId() == QMetaType::Bool) {
        genere = 'B';
        byte = valore.toBool() ? "1" : "0";
    } else {
        byte = valore.toString().toUtf8();
    }
    riga.append(genere);
    char lunghezza[4];
    qToBigEndian(static_cast<quint32>(byte.size()), lunghezza);
    riga.append(lunghezza, 4);
    riga.append(byte);
}

// The first 8 bytes of a digest, as the digest of a block.
quint64 Breve(const QByteArray& impronta)
{
    return qFromBigEndian<quint64>(impronta.constData());
}

ImpronteTabelle::Tabella Digerisci(DbAzienda& db, const QString& conn, const QString& tabella)
{
    const LetturaTabella l = Prepara(db, conn, tabella);
    ImpronteTabelle::Tabella t;
    t.nome = tabella;
    QCryptographicHash blocco(QCryptographicHash::Sha1);
    QCryptographicHash tutta(QCryptographicHash::Sha1);
    const auto chiudiBlocco = [&] {
        const QByteArray impronta = blocco.result();
        t.blocchi.push_back(Breve(impronta));
        tutta.addData(impronta);
        blocco.reset();
    };
    QByteArray riga;
    Cursore righe(db, conn, l.sql);
    const int colonne = righe.NumeroColonne();
    while (righe.Avanza()) {
        riga.clear();
        for (int i = 0; i < colonne; ++i) Aggiungi(riga, righe.Valore(i), l.colonne.value(i).tipo);
        blocco.addData(riga);
        if (++t.righe % ImpronteTabelle::kRigheBlocco == 0) chiudiBlocco();
    }
    if (t.righe % ImpronteTabelle::kRigheBlocco != 0) chiudiBlocco();
    tutta.addData(QByteArray::number(t.righe));
    t.impronta = tutta.result();
    return t;
}

// The first row of block `indice` of the table, read again from the copy: its key (or first columns) as text.
QString PrimaRigaDelBlocco(DbAzienda& db, const QString& conn, const QString& tabella, qint64 indice)
{
    const LetturaTabella l = Prepara(db, conn, tabella);
    Cursore righe(db, conn, l.sql);
    for (qint64 n = 0; n < indice * ImpronteTabelle::kRigheBlocco; ++n)
        if (!righe.Avanza()) return {};
    if (!righe.Avanza()) return {};
    QStringList valori;
    const qsizetype quante = std::min<qsizetype>(l.chiave.size(), 6);
    for (qsizetype k = 0; k < quante; ++k) {
        const int i = righe.Indice(l.chiave[k]);
        const QVariant v = righe.Valore(i);
        valori.append(
            l.chiave[k] + u'='
            + (v.isValid() && !v.isNull() ? QStringLiteral("'%1'").arg(v.toString()) : QStringLiteral("Null")));
    }
    if (quante < l.chiave.size()) valori.append(QStringLiteral("..."));
    return valori.join(QStringLiteral(", "));
}

}  // namespace

ImpronteTabelle ImpronteTabelle::Leggi(DbAzienda& db, const QString& conn)
{
    ImpronteTabelle impronte;
    for (const QString& tabella : NomiTabelle(db, conn)) impronte.m_tabelle.append(Digerisci(db, conn, tabella));
    return impronte;
}

QStringList TabelleDiverse(const ImpronteTabelle& a, const ImpronteTabelle& b)
{
    QMap<QString, QByteArray> primo;
    QMap<QString, QByteArray> secondo;
    for (const ImpronteTabelle::Tabella& t : a.Tabelle()) primo.insert(t.nome.toLower(), t.impronta);
    for (const ImpronteTabelle::Tabella& t : b.Tabelle()) secondo.insert(t.nome.toLower(), t.impronta);
    QStringList diverse;
    for (auto it = primo.cbegin(); it != primo.cend(); ++it)
        if (!secondo.contains(it.key()) || secondo.value(it.key()) != it.value()) diverse.append(it.key());
    for (auto it = secondo.cbegin(); it != secondo.cend(); ++it)
        if (!primo.contains(it.key())) diverse.append(it.key());
    diverse.sort();
    return diverse;
}

bool ConfrontaImpronte(const QString& cosa, const ImpronteTabelle& impronte, const QString& nomeRiferimento,
                       const ImpronteTabelle& riferimento, DbAzienda* db, const QString& conn)
{
    QMap<QString, const ImpronteTabelle::Tabella*> attese;
    for (const ImpronteTabelle::Tabella& t : riferimento.Tabelle()) attese.insert(t.nome.toLower(), &t);
    bool uguali = true;
    for (const ImpronteTabelle::Tabella& t : impronte.Tabelle()) {
        const ImpronteTabelle::Tabella* r = attese.take(t.nome.toLower());
        if (r && r->impronta == t.impronta) continue;
        uguali = false;
        if (!r) {
            DifettoBench(
                QStringLiteral("%1: tabella %2 assente nel riferimento (%3)").arg(cosa, t.nome, nomeRiferimento));
            continue;
        }
        // The first block that differs, or the first that one side lacks.
        const size_t blocchi = std::min(t.blocchi.size(), r->blocchi.size());
        size_t b = 0;
        while (b < blocchi && t.blocchi[b] == r->blocchi[b]) ++b;
        const qint64 da = qint64(b) * ImpronteTabelle::kRigheBlocco + 1;
        const qint64 a = std::min(da + ImpronteTabelle::kRigheBlocco - 1, std::max(t.righe, r->righe));
        QString dove = QStringLiteral("prima differenza fra la riga %1 e la %2 in ordine di chiave").arg(da).arg(a);
        if (db) {
            const QString prima = PrimaRigaDelBlocco(*db, conn, t.nome, qint64(b));
            if (!prima.isEmpty()) dove += QStringLiteral("; qui la riga %1 è %2").arg(da).arg(prima);
        }
        DifettoBench(QStringLiteral("%1: tabella %2 diversa dal riferimento (%3): %4 righe contro %5, %6")
                         .arg(cosa, t.nome, nomeRiferimento)
                         .arg(t.righe)
                         .arg(r->righe)
                         .arg(dove));
    }
    for (const ImpronteTabelle::Tabella* r : std::as_const(attese)) {
        uguali = false;
        DifettoBench(
            QStringLiteral("%1: manca la tabella %2 del riferimento (%3)").arg(cosa, r->nome, nomeRiferimento));
    }
    return uguali;
}

void ConfrontoCopie::Confronta(const QString& cosa, DbAzienda& db, const QString& conn)
{
    if (!m_letto) {
        m_riferimento = ImpronteTabelle::Leggi(db, conn);
        m_letto = true;
        return;
    }
    m_uguali = ConfrontaImpronte(cosa, ImpronteTabelle::Leggi(db, conn), m_nome, m_riferimento, &db, conn) && m_uguali;
}

void GuastaImportoDiProva(DbAzienda& db, const QString& conn, const QString& tabella, const QString& colonna,
                          const QString& dove)
{
    if (!GuastoDiProvaBench()) return;
    const Dialetto d = db.DialettoConn(conn);
    QString condizione = dove;
    QList<QVariant> valori;
    // A table with a primary key: its first row, by key, of those `dove` selects.
    QStringList chiave;
    for (const CampoTabella& c : db.Campi(conn, tabella))
        if (c.chiave) chiave.append(SqlDialetto::NomeSql(d, c.nome));
    if (!chiave.isEmpty()) {
        const QList<QVariant> prima = db.LeggiRigaConValori(
            conn,
            SqlDialetto::Limita(d,
                                QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1")
                                    .arg(chiave.join(u','), SqlDialetto::NomeSql(d, tabella), dove),
                                1),
            {});
        condizione = chiave.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?");
        valori = prima;
        if (prima.isEmpty()) condizione = QStringLiteral("1 = 0");
    }
    const long righe = db.EseguiConValori(
        conn,
        QStringLiteral("UPDATE %1 SET %2 = %2 + 1 WHERE %3").arg(SqlDialetto::NomeSql(d, tabella), colonna, condizione),
        valori);
    std::printf("Guasto di prova: %s.%s aumentato di 1 in %ld righe (%s)\n", qPrintable(tabella), qPrintable(colonna),
                righe, qPrintable(dove));
    std::fflush(stdout);
}
