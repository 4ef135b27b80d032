// Times the transit entries of a generated company (10 article rows and 2
// expenses per invoice, a tenth of them with an advance, a tenth with
// automatic collection) written by CreaMovPnFatt from their computed
// footers, against plain SQL inserting the same rows, captured from that
// run, in one transaction per invoice.
//
//   bench_contab [invoices=20000]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/posting/aziendacontabbench.h"
#include "engines/footer/sccalcpiedefat.h"
#include "engines/posting/sccontabfat.h"
#include "platform/util/utilcomuni.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Esegui(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) std::printf("%s\n", qPrintable(sql));
}

// The rows of the transit tables as INSERT statements, one list per invoice.
std::vector<QStringList> Cattura(QSqlDatabase& sql, int fatture)
{
    std::vector<QStringList> righe(static_cast<size_t>(fatture) + 1);
    const auto cattura = [&](const QString& tabella, const QString& join) {
        QSqlQuery q(sql);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT t.NumRifFat AS Fattura, x.* FROM %1 x %2").arg(tabella, join));
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList colonne, valori;
            for (int i = 1; i < r.count(); ++i) {
                if (r.isNull(i)) continue;
                colonne << r.fieldName(i);
                valori << UtilComuni::ValoreSql(r.value(i),
                                                r.value(i).typeId() == QMetaType::QString ? TipoTesto : TipoDouble);
            }
            righe[static_cast<size_t>(q.value(0).toInt())] << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                                  .arg(tabella, colonne.join(u','), valori.join(u','));
        }
    };
    cattura(QStringLiteral("MovPnTesFatt"),
            QStringLiteral("JOIN MovPnTesFatt t ON t.Anno = x.Anno AND t.NumReg = x.NumReg"));
    cattura(QStringLiteral("MovPnIvaFatt"),
            QStringLiteral("JOIN MovPnTesFatt t ON t.Anno = x.Anno AND t.NumReg = x.NumReg"));
    cattura(QStringLiteral("MovPnDettFatt"),
            QStringLiteral("JOIN MovPnTesFatt t ON t.Anno = x.Anno AND t.NumReg = x.NumReg"));
    return righe;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{20000};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Scrittura delle registrazioni delle fatture contro l'SQL piano delle stesse righe.",
            {"fatture"}, argomenti))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int fatture = int(argomenti[0]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench_contab")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    ScriviAziendaContabBench(base, fatture);
    std::printf("Azienda generata: %d fatture da 10 righe e 2 spese\n", fatture);

    // The footers, computed once and not timed.
    std::vector<std::unique_ptr<scCalcPiedeFat>> piedi;
    std::vector<QStringList> catturate;
    double tempoMotore = 0;
    {
        CopiaAziendaBench a(base);
        const ContestoAzienda azienda{
            .db = &a.db, .connessione = a.conn, .dialetto = a.db.DialettoConn(a.conn), .menu = &a.menu};
        for (int f = 1; f <= fatture; ++f) {
            auto piede = std::make_unique<scCalcPiedeFat>(azienda);
            piede->osTabTesta = QStringLiteral("FatTest");
            piede->osTabDett = QStringLiteral("FatDett");
            piede->osTabLiv = QStringLiteral("FatLiv");
            piede->osTabSpese = QStringLiteral("FatSpese");
            piede->CalcPiedeFat(2024, f, false, -1);
            piedi.push_back(std::move(piede));
        }
        scContabFat contab(azienda);
        contab.LeggiImpostazioni();
        QString err;
        int nerr = 0;
        QElapsedTimer orologio;
        orologio.start();
        for (int f = 1; f <= fatture; ++f) {
            contab.ApriFattura(2024, f);
            const CampiCausale c = contab.LeggiCausale(QStringLiteral("V"));
            bool mancaCaus = false, mancaConto = false, split = false;
            scCalcPiedeFat& p = *piedi[static_cast<size_t>(f - 1)];
            contab.CreaMovPnFatt(p, p, QStringLiteral("V"), c.InValuta, QStringLiteral("Euro"), 1,
                                 QStringLiteral("Euro"), 1, 0, c.IvaGruppo, c.IvaMastro, c.IvaConto, err, nerr,
                                 mancaCaus, mancaConto, c.NotaVar, split);
        }
        tempoMotore = orologio.elapsed() / 1000.0;
        std::printf("CreaMovPnFatt: %8.2f s (%d errori%s)\n", tempoMotore, nerr,
                    nerr ? qPrintable(QStringLiteral(": ") + err.left(200)) : "");
        QSqlDatabase sql = a.db.Database(a.conn);
        catturate = Cattura(sql, fatture);
    }
    piedi.clear();

    double tempoSql = 0;
    {
        CopiaAziendaBench a(base);
        QSqlDatabase sql = a.db.Database(a.conn);
        QElapsedTimer orologio;
        orologio.start();
        for (int f = 1; f <= fatture; ++f) {
            sql.transaction();
            for (const QString& istruzione : catturate[static_cast<size_t>(f)]) Esegui(sql, istruzione);
            sql.commit();
        }
        tempoSql = orologio.elapsed() / 1000.0;
        std::printf("SQL piano:     %8.2f s\n", tempoSql);
    }
    std::printf("Rapporto CreaMovPnFatt / SQL piano: %.2f\n", tempoMotore / tempoSql);

    std::printf("Picco di memoria: %ld MB\n", PiccoMemoriaMb());
    return 0;
}
