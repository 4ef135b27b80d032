/*
 * Fills a company database, whose tables must already exist, with master rows and generated
 * invoices. The literal masters go in first, then the customers, then for each invoice its header,
 * article rows and expenses, through statements prepared once and rebound. The varying figures
 * come from one Sequenza drawn in a fixed order, so adding, removing or moving a draw changes the
 * data that follows it. The keys of the masters appear again as literals in the invoice
 * statements, so the two must change together.
 */
#include "bench/footer/aziendabench.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>
#include <cstdint>

namespace {

// A fixed sequence of pseudo-random numbers, the same on every run.
class Sequenza {
public:
    // Both ends are included: Intero(1, 4) takes a remainder from 0 to 3 and adds 1. The caller
    // must keep massimo at least equal to minimo, since a span of zero would divide by zero.
    int Intero(int minimo, int massimo)
    {
        // The unsigned product wraps modulo 2^64, which is well defined and part of the sequence.
        m_stato = m_stato * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift drops the low bits, the least random in this kind of generator, and leaves 31,
        // so the remainder is never negative.
        return minimo + static_cast<int>((m_stato >> 33) % static_cast<uint64_t>(massimo - minimo + 1));
    }

private:
    uint64_t m_stato = 20240101;
};

// Uses the caller's connection, so the statement joins the transaction open on it.
void EseguiInAzienda(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.exec(sql);
}

}  // namespace

// With `fatture` at zero or below the masters and customers are still written, and no invoice.
void ScriviAziendaBench(QSqlDatabase& db, int fatture)
{
    // Without one transaction around them, SQLite would commit every insert by itself, which is
    // far slower.
    db.transaction();
    for (
        const char* sql : {
            "INSERT INTO Monete (Moneta, NumDec, NumDecGest) VALUES ('Euro', 2, 4)",
            "INSERT INTO TabIva (Iva, Aliquota, TipoIva, DescrizioneBreve, Descrizione, ApplBolloEse) VALUES"
            " ('22', 22, '1', 'Iva 22%', 'Aliquota ordinaria 22%', 'S')",
            "INSERT INTO TabIva (Iva, Aliquota, TipoIva, DescrizioneBreve, Descrizione, ApplBolloEse) VALUES"
            " ('10', 10, '1', 'Iva 10%', 'Aliquota ridotta 10%', 'S')",
            "INSERT INTO TabIva (Iva, Aliquota, TipoIva, DescrizioneBreve, Descrizione, ApplBolloEse) VALUES"
            " ('04', 4, '1', 'Iva 4%', 'Aliquota minima 4%', 'S')",
            "INSERT INTO TabIva (Iva, Aliquota, TipoIva, DescrizioneBreve, Descrizione, ApplBolloEse) VALUES"
            " ('E15', 0, '2', 'Esente art. 15', 'Esente art. 15', 'S')",
            "INSERT INTO FattDocumenti (FattDocumento, Descrizione, Tipo, Segno, RegimeMargine) VALUES"
            " ('FV', 'Fattura di vendita', 'F', '+', 'N')",
            "INSERT INTO PagTipi (PagTipo, Descrizione, TipoEffetto, AddBolli) VALUES ('BO', 'Bonifico', '0', 'N')",
            "INSERT INTO Pagamenti (Pagamento, Descrizione, PagTipo, NumScad) VALUES ('BO30', 'Bonifico 30 gg', 'BO', "
            "1)",
            "INSERT INTO Spese (Spesa, Descrizione, Gruppo, Mastro, Conto, AddebitoIva, RifStampa, TipoAddebito) VALUES"
            " ('TR', 'Trasporto', '04', '05', '000001', 'N', 'TRASP', 'F')",
            "INSERT INTO Spese (Spesa, Descrizione, Gruppo, Mastro, Conto, AddebitoIva, RifStampa, TipoAddebito) VALUES"
            " ('IN', 'Spese di incasso', '04', '05', '000002', 'R', 'INC', 'F')",
            "INSERT INTO TaBolli (CodEseBollo, GruppoBol, MastroBol, ContoBol, MaxNoBollo, BolloEsente, Arrotond)"
            " VALUES ('E15', '07', '05', '000010', 77.47, 2, 0.1)",
        })
        EseguiInAzienda(db, QString::fromLatin1(sql));
    QSqlQuery cliente(db);
    cliente.prepare(
        QStringLiteral("INSERT INTO PianoConti (Gruppo, Mastro, Conto, Tipo, RagSoc) VALUES ('06', '01', ?, 'C', ?)"));
    // Codes run from 000001 to 000200, the same range and padding the invoice headers draw from.
    for (int c = 1; c <= 200; ++c) {
        cliente.bindValue(0, QStringLiteral("%1").arg(c, 6, 10, QChar(u'0')));
        cliente.bindValue(1, QStringLiteral("Cliente %1").arg(c));
        cliente.exec();
    }

    Sequenza caso;
    const QStringList codiciIva{QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("04")};
    QSqlQuery testa(db), riga(db), spesa(db);
    testa.prepare(QStringLiteral(
        "INSERT INTO FatTest (Anno, NumRif, DataRif, FattDocumento, NumDoc, DataDoc, GruppoCli, MastroCli, ContoCli,"
        " Iva, PrezziIvati, Moneta, Pagamento, Acconto, Abbuono, Bolli, Peso, PercRitAcc)"
        " VALUES (2024, ?, ?, 'FV', ?, ?, '06', '01', ?, '22', 'N', 'Euro', 'BO30', 0, 0, 'N', ?, 0)"));
    riga.prepare(QStringLiteral(
        "INSERT INTO FatDett (Anno, NumRif, RigDet, RigLiv, TipoRiga, Articolo, Descrizione, Qta, ValUnitario,"
        " ValTotale, ScontoTot, FlScontoPag, Iva, GruppoVen, MastroVen, ContoVen, Omaggio, SoggRitAcc)"
        " VALUES (2024, ?, ?, ?, 'A', ?, ?, ?, ?, ?, ?, 'N', ?, '04', '01', ?, 'N', 'N')"));
    spesa.prepare(QStringLiteral(
        "INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Importo, CassaPrev, SoggRitAcc, TipoAddebito)"
        " VALUES (2024, ?, ?, ?, ?, ?, 'N', 'N', 'N')"));
    for (int f = 1; f <= fatture; ++f) {
        // 2024 has 366 days, so the remainder keeps the date inside the year fixed in the
        // statements: invoice 1 falls on 2 January, 365 on 31 December and 366 on 1 January.
        const QDate data = QDate(2024, 1, 1).addDays(f % 366);
        testa.bindValue(0, f);
        testa.bindValue(1, data.toString(Qt::ISODate));
        testa.bindValue(2, f);
        testa.bindValue(3, data.toString(Qt::ISODate));
        testa.bindValue(4, QStringLiteral("%1").arg(caso.Intero(1, 200), 6, 10, QChar(u'0')));
        testa.bindValue(5, caso.Intero(1, 500) / 10.0);
        testa.exec();
        for (int r = 1; r <= 10; ++r) {
            const int quantita = caso.Intero(1, 5);
            const int centesimi = caso.Intero(100, 20000);
            const bool scontata = caso.Intero(1, 4) == 1;
            const double lordo = quantita * centesimi / 100.0;
            // 0.855 is 0.90 times 0.95, the "10+5" cascade bound below. For 3 pieces at 1999
            // cents, lordo is 59.97 and the discounted value 51.27435, rounded to 51.27; an
            // undiscounted value already has at most two decimals.
            const double valore = scontata ? std::round(lordo * 0.855 * 100) / 100 : lordo;
            riga.bindValue(0, f);
            riga.bindValue(1, r);
            riga.bindValue(2, r);
            riga.bindValue(3, QStringLiteral("ART%1").arg(caso.Intero(1, 500), 4, 10, QChar(u'0')));
            riga.bindValue(4, QStringLiteral("Articolo di prova"));
            riga.bindValue(5, double(quantita));
            riga.bindValue(6, centesimi / 100.0);
            riga.bindValue(7, valore);
            // An undiscounted row stores NULL, not an empty text.
            riga.bindValue(8, scontata ? QVariant(QStringLiteral("10+5")) : QVariant());
            // Row 1 takes "10", row 2 "04", row 3 "22" and so on: four rows of the ten at 10 and
            // three at each of the others.
            riga.bindValue(9, codiciIva[r % 3]);
            riga.bindValue(10, r % 2 ? QStringLiteral("000001") : QStringLiteral("000002"));
            riga.exec();
        }
        spesa.bindValue(0, f);
        spesa.bindValue(1, 1);
        spesa.bindValue(2, QStringLiteral("TR"));
        spesa.bindValue(3, QStringLiteral("22"));
        spesa.bindValue(4, 15.0);
        spesa.exec();
        spesa.bindValue(0, f);
        spesa.bindValue(1, 2);
        spesa.bindValue(2, QStringLiteral("IN"));
        // No VAT code on this row, so a join to TabIva on it finds nothing; the null must be bound
        // explicitly because the previous expense left "22" in this position.
        spesa.bindValue(3, QVariant());
        spesa.bindValue(4, 2.5);
        spesa.exec();
    }
    db.commit();
}
