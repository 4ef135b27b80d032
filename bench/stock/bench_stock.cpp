// Times the stock engine on a generated company against plain SQL doing the
// same per-row writes, on SQLite:
//   - re-posting then reversing `movimenti` staged movements of 10 rows (a
//     third with two level rows per row, one serial and one lot per row):
//     the engine (AggMovMagDaApp, then DisaggMovimenti per kind), against
//     statements that add each row to its warehouse progressive, its yearly
//     costs and its supplier's last cost with its share of the expenses
//     (unless a later purchase set it), copy it live and delete it from staging,
//     one transaction per row, then copy the serials and lots in one, and take each
//     row back out again;
//   - `saldi` lot balances (SaldoLotto) against its bare query, prepared once.
// The plain side prepares each statement once, binds its values and reads
// columns by index. Each side runs on its own fresh copy of the company, in
// turn, `giri` times; the best time of each counts. Prints both times, the
// ratio, the movements a second, the worst times and the peak memory of each
// timed part. After the posting and again after the reversal, the copy of
// each side must hold, in every table, the rows the engine's copy held at
// that point in the first turn (bench/improntetabelle.h): a table that
// differs is printed with its first differing row and ends the benchmark
// with 1; "--guasto-di-prova" spoils a warehouse progressive the engine
// posted, which both comparisons must find.
//
//   bench_stock [movimenti=2000] [saldi=10000] [giri=3] [--memoria] [--guasto-di-prova]

#include "bench/argomentibench.h"
#include "bench/cartellabench.h"
#include "bench/improntetabelle.h"
#include "bench/misurabench.h"
#include "bench/piccomemoria.h"
#include "engines/stock/aggmovmagdaapp.h"
#include "engines/stock/disaggmovimenti.h"
#include "engines/stock/lotti.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "frame/core/globali.h"
#include "frame/locks/comlock.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"
#include "schema/schema.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/messaggiconsole.h"
#include "tools/demogen/magazzinodemo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kAnno = 2024;
// The lire to the euro.
constexpr double kLire = 1936.27;

// The company parameters the engine reads, from memory.
class MenuBench : public MenuClient {
public:
    void AttivaMenu(const QString&) override {}
    void Disconnetti() override {}
    void Connetti(const QString&, const QString&, const QString&) override {}
    void RitornaChiamante(const QString&, const QString&, const QString&) override {}
    QVariant EseguiFunzione(const QString&, const QString&, QVariant&) override { return {}; }
    void AnnunciaForm(const QString&, const QString&, const QString&) override {}
    QDate DataLavoro() override { return QDate(kAnno, 12, 31); }
    QString FileIni() override { return {}; }
    InfoLancio InfoLancioCorrente() override { return {}; }
    QString IdPostazione() override { return {}; }
    QString Utente() override { return QStringLiteral("bench"); }
    void Attiva(const QString&) override {}
    void FineChiaveSec(const QString&) override {}
    QVariant LeggiPar(const QString& chiave, const QVariant& predefinito) override
    {
        if (chiave.compare(QLatin1String("Mag.GesTaglie"), Qt::CaseInsensitive) == 0) return QStringLiteral("S");
        if (chiave.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive)) return QStringLiteral("§ç~$!^");
        return predefinito;
    }
};

// One statement, prepared once on the connection and run again with new values.
class Istruzione {
public:
    Istruzione(const QSqlDatabase& db, const QString& sql) : m_q(db)
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql)) throw ErroreRuntime(0, m_q.lastError().text() + QStringLiteral(": ") + sql);
    }
    QSqlQuery& Esegui(const QVariantList& valori)
    {
        for (int i = 0; i < valori.size(); ++i) m_q.bindValue(i, valori[i]);
        if (!m_q.exec()) throw ErroreRuntime(0, m_q.lastError().text() + QStringLiteral(": ") + m_q.lastQuery());
        return m_q;
    }
    // Runs it and answers the rows it changed.
    int Cambia(const QVariantList& valori) { return Esegui(valori).numRowsAffected(); }

private:
    QSqlQuery m_q;
};

// The per-row writes of a posting or a reversal, as a strong hand writes
// them: each statement prepared once, its values bound, its columns read by
// index. A posting takes the movement's journal row, removes what is left of
// its live rows with the journal's phases in one transaction, posts each row
// in a transaction of its own, the unit the engine commits, moves the serials
// and then the lots in a transaction each, writes the unload values of the
// rows of articles with levels in one, and drops the journal row. Every value
// goes in euro and in lire, rounded as the company's currencies are.
class SqlNudo {
public:
    explicit SqlNudo(const QSqlDatabase& db)
        : m_db(db),
          m_righeLiv{Istruzione(db, RigheLivelli("MovMagLivApp", "MovMagDettApp")),
                     Istruzione(db, RigheLivelli("MovMagLiv", "MovMagDett"))},
          m_righeDett{Istruzione(db, RigheDettaglio("MovMagDettApp")), Istruzione(db, RigheDettaglio("MovMagDett"))},
          m_aggProg(db, QStringLiteral("UPDATE ArticoliProg SET QtaCarico = QtaCarico + ?, ValCarico = ValCarico + ?, "
                                       "ValCaricoLire = ROUND(ValCaricoLire + ?) WHERE Anno = ? AND Magazzino = '01' "
                                       "AND Articolo = ? AND Livello1 = ? AND Livello2 = ?")),
          m_insProg(db,
                    QStringLiteral("INSERT INTO ArticoliProg (QtaCarico, ValCarico, ValCaricoLire, Anno, "
                                   "Magazzino, Articolo, Livello1, Livello2) VALUES (?, ?, ROUND(?), ?, '01', ?, ?, "
                                   "?)")),
          m_leggiCosti(db, QStringLiteral("SELECT c.MedioPonderale, c.DataCostoUltimo, c.CostoPiu, c.CostoUltimo, "
                                          "c.DataCostoPiu, (SELECT SUM(p.QtaIniziale + p.QtaCarico - p.QtaScarico) "
                                          "FROM ArticoliProg p WHERE p.Anno = ? AND p.Articolo = ? AND p.Livello1 = ? "
                                          "AND p.Livello2 = ?), c.MedioPonderaleLire, c.CostoUltimoLire, "
                                          "c.CostoPiuLire FROM (SELECT 1) LEFT JOIN ArticoliCosti c ON c.Anno = "
                                          "? AND c.Articolo = ? AND c.Livello1 = ? AND c.Livello2 = ?")),
          m_aggCosti(db, QStringLiteral("UPDATE ArticoliCosti SET QtaAcquisti = QtaAcquisti + ?, ValAcquisti = "
                                        "ValAcquisti + ?, ValAcquistiLire = ROUND(ValAcquistiLire + ?), QtaMedioC = "
                                        "QtaMedioC + ?, ValMedioC = ValMedioC + ?, ValMedioCLire = ROUND(ValMedioCLire "
                                        "+ ?), MedioPonderale = ?, MedioPonderaleLire = ?, CostoUltimo = ?, "
                                        "CostoUltimoLire = ?, DataCostoUltimo = ?, CostoPiu = ?, CostoPiuLire = ?, "
                                        "DataCostoPiu = ? WHERE Anno = ? AND Articolo = ? AND Livello1 = ? AND "
                                        "Livello2 = ?")),
          m_insCosti(db, QStringLiteral("INSERT INTO ArticoliCosti (QtaAcquisti, ValAcquisti, ValAcquistiLire, "
                                        "QtaMedioC, ValMedioC, ValMedioCLire, MedioPonderale, MedioPonderaleLire, "
                                        "CostoUltimo, CostoUltimoLire, DataCostoUltimo, CostoPiu, CostoPiuLire, "
                                        "DataCostoPiu, Anno, Articolo, Livello1, Livello2) VALUES (?, ?, ROUND(?), ?, "
                                        "?, ROUND(?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          m_stornaCosti(db, QStringLiteral("UPDATE ArticoliCosti SET QtaAcquisti = QtaAcquisti + ?, ValAcquisti = "
                                           "ValAcquisti + ?, ValAcquistiLire = ROUND(ValAcquistiLire + ?), QtaMedioC = "
                                           "QtaMedioC + ?, ValMedioC = ValMedioC + ?, ValMedioCLire = "
                                           "ROUND(ValMedioCLire + ?), CMPValido = 'N' WHERE Anno = ? AND Articolo = ? "
                                           "AND Livello1 = ? AND Livello2 = ?")),
          m_aggFor(db, QStringLiteral("UPDATE ArticoliFor SET CostoUltimo = ?, Moneta = 'Euro', UltUM = ?, "
                                      "DataUltAcq = ? WHERE Articolo = ? AND Livello1 = ? AND Livello2 = ? AND "
                                      "GruppoFor = '08' AND MastroFor = '01' AND ContoFor = '000002' AND "
                                      "(DataUltAcq IS NULL OR DataUltAcq <= ?)")),
          m_insFor(db, QStringLiteral("INSERT OR IGNORE INTO ArticoliFor (CostoUltimo, UltUM, DataUltAcq, Articolo, "
                                      "Livello1, Livello2, GruppoFor, MastroFor, ContoFor, Moneta) VALUES (?, ?, ?, ?, "
                                      "?, ?, '08', '01', '000002', 'Euro')")),
          m_testata(db, QStringLiteral("SELECT t.DataReg, t.ImportoSpese, c.RipartSpese, (SELECT SUM(ValTotale) FROM "
                                       "MovMagDettApp d WHERE d.Anno = t.Anno AND d.NumReg = t.NumReg) FROM MovMagTes "
                                       "t JOIN MagCausali c ON c.MagCausale = t.MagCausale WHERE t.Anno = ? AND "
                                       "t.NumReg = ?")),
          m_copiaLiv(db, QStringLiteral("INSERT INTO MovMagLiv SELECT * FROM MovMagLivApp WHERE ") + kChiaveLiv),
          m_copiaDett(db, QStringLiteral("INSERT INTO MovMagDett SELECT * FROM MovMagDettApp WHERE ") + kChiaveDett),
          m_togliLiv{Istruzione(db, QStringLiteral("DELETE FROM MovMagLivApp WHERE ") + kChiaveLiv),
                     Istruzione(db, QStringLiteral("DELETE FROM MovMagLiv WHERE ") + kChiaveLiv)},
          m_togliDett{Istruzione(db, QStringLiteral("DELETE FROM MovMagDettApp WHERE ") + kChiaveDett),
                      Istruzione(db, QStringLiteral("DELETE FROM MovMagDett WHERE ") + kChiaveDett)},
          m_copiaMatr(db, QStringLiteral("INSERT INTO MovMagMatr SELECT * FROM MovMagMatrApp WHERE Anno = ? AND "
                                         "NumReg = ?")),
          m_togliMatr(db, QStringLiteral("DELETE FROM MovMagMatrApp WHERE Anno = ? AND NumReg = ?")),
          m_copiaRintr(db, QStringLiteral("INSERT INTO MovMagRintraccia SELECT * FROM MovMagRintracciaApp WHERE "
                                          "Anno = ? AND NumReg = ?")),
          m_togliRintr(db, QStringLiteral("DELETE FROM MovMagRintracciaApp WHERE Anno = ? AND NumReg = ?")),
          m_valoriScarico(db, ValoriScarico()),
          m_prendiGiornale(db, QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, "
                                              "Gestione) VALUES ('M', ?, ?, 'bench', '0', ?, 'M')")),
          m_faseGiornale(db, QStringLiteral("UPDATE LockGest SET Stato = ? WHERE Tipo = 'M' AND Anno = ? AND "
                                            "NumReg = ?")),
          m_lasciaGiornale(db, QStringLiteral("DELETE FROM LockGest WHERE Tipo = 'M' AND Anno = ? AND NumReg = ?"))
    {
        for (const char* tabella : {"MovMagDett", "MovMagLiv", "MovMagMatr", "MovMagRintraccia"})
            m_togliVivi.emplace_back(
                db, QStringLiteral("DELETE FROM %1 WHERE Anno = ? AND NumReg = ?").arg(QLatin1String(tabella)));
    }

    void Riposta(long numero)
    {
        QSqlQuery& testata = m_testata.Esegui({kAnno, qlonglong(numero)});
        testata.next();
        m_data = testata.value(0);
        m_dataReg = Data(m_data);
        m_spese = testata.value(2).toString() == QLatin1String("V") ? testata.value(1).toDouble() : 0.0;
        m_totale = testata.value(3).toDouble();
        // A statement left on its row would hold a read transaction, and the
        // write-ahead log could never be checkpointed; the engine ends its reads too.
        testata.finish();
        const QVariantList movimento{kAnno, qlonglong(numero)};
        m_prendiGiornale.Esegui(movimento + QVariantList{QDateTime::currentDateTime()});
        m_db.transaction();
        m_faseGiornale.Esegui(QVariantList{QStringLiteral("B")} + movimento);
        for (Istruzione& togli : m_togliVivi) togli.Esegui(movimento);
        m_faseGiornale.Esegui(QVariantList{QStringLiteral("3")} + movimento);
        m_db.commit();
        for (const bool livelli : {true, false}) {
            for (const Riga& riga : Righe(livelli, true, numero)) {
                m_db.transaction();
                Effetto(riga, 1);
                const QVariantList chiave = Chiave(riga, numero);
                (livelli ? m_copiaLiv : m_copiaDett).Esegui(chiave);
                (livelli ? m_togliLiv : m_togliDett)[0].Esegui(chiave);
                m_db.commit();
            }
        }
        m_db.transaction();
        m_copiaMatr.Esegui(movimento);
        m_togliMatr.Esegui(movimento);
        m_db.commit();
        m_db.transaction();
        m_copiaRintr.Esegui(movimento);
        m_togliRintr.Esegui(movimento);
        m_db.commit();
        m_db.transaction();
        m_valoriScarico.Esegui(movimento);
        m_db.commit();
        m_lasciaGiornale.Esegui(movimento);
    }

    void Storna(long numero)
    {
        for (const bool livelli : {true, false}) {
            for (const Riga& riga : Righe(livelli, false, numero)) {
                m_db.transaction();
                Effetto(riga, -1);
                (livelli ? m_togliLiv : m_togliDett)[1].Esegui(Chiave(riga, numero));
                m_db.commit();
            }
        }
    }

private:
    static constexpr const char* kChiaveLiv =
        "Anno = ? AND NumReg = ? AND RigLiv = ? AND Livello1 = ? AND Livello2 = ?";
    static constexpr const char* kChiaveDett = "Anno = ? AND NumReg = ? AND RigReg = ?";

    struct Riga {
        QVariantList chiave;
        QString articolo;
        QString livello1;
        QString livello2;
        double qta;
        double valore;
        double valoreLire;
        double unitario;
        QString um;
        double qtaRiga;
        double totaleRiga;
        bool livelliArticolo;
    };

    static QString RigheLivelli(const char* tabella, const char* dettaglio)
    {
        return QStringLiteral(
                   "SELECT l.RigLiv, l.Livello1, l.Livello2, d.Articolo, l.QtaAggMag, l.ValEuro, a.LivGruppo1, "
                   "l.ValUnitario, l.UM, l.Qta, l.ValTotale, l.ValLire "
                   "FROM %1 l JOIN %2 d ON d.Anno = l.Anno AND d.NumReg = l.NumReg AND d.RigLiv = l.RigLiv "
                   "JOIN Articoli a ON a.Articolo = d.Articolo WHERE l.Anno = ? AND l.NumReg = ? "
                   "ORDER BY l.RigLiv, l.Livello1, l.Livello2")
            .arg(QLatin1String(tabella), QLatin1String(dettaglio));
    }
    // The unload value of each live detail row of an article with levels: the
    // average of its level rows' unload values over their quantity (their
    // sum when it is 0), in euro and in lire; 0 without level rows.
    static QString ValoriScarico()
    {
        const auto media = [](const char* colonna, int decimali) {
            return QStringLiteral(
                       "COALESCE((SELECT CASE WHEN SUM(l.QtaAggMag) = 0 THEN SUM(%1) ELSE ROUND(SUM(%1) / "
                       "SUM(l.QtaAggMag), %2) END FROM MovMagLiv l WHERE l.Anno = MovMagDett.Anno AND l.NumReg = "
                       "MovMagDett.NumReg AND l.RigLiv = MovMagDett.RigLiv), 0)")
                .arg(QStringLiteral("CASE WHEN l.QtaAggMag > 0 THEN l.%1 * l.QtaAggMag ELSE l.%1 END")
                         .arg(QLatin1String(colonna)))
                .arg(decimali);
        };
        return QStringLiteral(
                   "UPDATE MovMagDett SET ValScaricoLire = %1, ValScarico = %2 WHERE Anno = ? AND NumReg = "
                   "? AND Articolo IN (SELECT Articolo FROM Articoli WHERE TRIM(LivGruppo1) <> '')")
            .arg(media("ValScaricoLire", 0), media("ValScarico", 2));
    }
    static QString RigheDettaglio(const char* tabella)
    {
        return QStringLiteral(
                   "SELECT d.RigReg, '~ç~', '~ç~', d.Articolo, d.QtaAggMag, d.ValEuro, a.LivGruppo1, "
                   "d.ValUnitario, d.UM, d.Qta, d.ValTotale, d.ValLire FROM "
                   "%1 d JOIN Articoli a ON a.Articolo = d.Articolo WHERE d.Anno = ? AND d.NumReg = ? "
                   "ORDER BY d.RigReg")
            .arg(QLatin1String(tabella));
    }

    // The rows of one table of a movement, staged or live.
    QList<Riga> Righe(bool livelli, bool appoggio, long numero)
    {
        QSqlQuery& q = (livelli ? m_righeLiv : m_righeDett)[appoggio ? 0 : 1].Esegui({kAnno, qlonglong(numero)});
        QList<Riga> righe;
        while (q.next()) {
            Riga r;
            r.chiave = livelli ? QVariantList{q.value(0), q.value(1), q.value(2)} : QVariantList{q.value(0)};
            r.livello1 = q.value(1).toString();
            r.livello2 = q.value(2).toString();
            r.articolo = q.value(3).toString();
            r.qta = q.value(4).toDouble();
            r.valore = q.value(5).toDouble();
            r.livelliArticolo = !q.value(6).toString().trimmed().isEmpty();
            r.unitario = q.value(7).toDouble();
            r.um = q.value(8).toString();
            r.qtaRiga = q.value(9).toDouble();
            r.totaleRiga = q.value(10).toDouble();
            r.valoreLire = q.value(11).toDouble();
            righe << r;
        }
        return righe;
    }

    static QVariantList Chiave(const Riga& r, long numero) { return QVariantList{kAnno, qlonglong(numero)} + r.chiave; }

    // The row added to (or taken from) its summaries; a detail row of an
    // article with levels moves nothing itself.
    void Effetto(const Riga& r, int segno)
    {
        if (r.livelliArticolo && r.chiave.size() == 1) return;
        const double q = segno * r.qta;
        const double v = segno * r.valore;
        const double lire = segno * r.valoreLire;
        const QVariantList prog{q, v, lire, kAnno, r.articolo, r.livello1, r.livello2};
        if (m_aggProg.Cambia(prog) == 0) m_insProg.Esegui(prog);
        const QVariantList chiave{kAnno, r.articolo, r.livello1, r.livello2};
        if (segno < 0) {
            // A reversal takes the row out of the purchases and leaves the weighted average unreliable.
            m_stornaCosti.Esegui(QVariantList{q, v, lire, q, v, lire} + chiave);
            return;
        }
        // Its share of the movement's expenses spread by value, a unit's worth, to the cent.
        const double unitario = Arr(r.unitario);
        const double quota =
            m_spese == 0 || m_totale == 0 || r.qtaRiga == 0 ? 0.0 : Arr(r.totaleRiga / m_totale * m_spese / r.qtaRiga);
        Costi({.q = q,
               .v = v,
               .lire = lire,
               .unitario = unitario,
               .unitarioLire = ArrLire(unitario * kLire),
               .quota = quota},
              chiave);
        // The supplier's last cost, unless a later purchase already set it.
        const QVariantList fornitore{unitario + quota, r.um, m_data, r.articolo, r.livello1, r.livello2};
        if (m_aggFor.Cambia(fornitore + QVariantList{m_data}) == 0) m_insFor.Esegui(fornitore);
    }

    // A posted row's quantity, value in euro and in lire, its unit cost in
    // both, and its share of the movement's expenses a unit.
    struct Carico {
        double q;
        double v;
        double lire;
        double unitario;
        double unitarioLire;
        double quota;
    };

    // The yearly costs of a posted row: purchases, the weighted average over
    // the stock of every warehouse after the row, the last cost (unless a
    // later one is there) and the highest, in euro and in lire.
    void Costi(const Carico& c, const QVariantList& chiave)
    {
        QSqlQuery& letti = m_leggiCosti.Esegui(chiave + chiave);
        letti.next();
        const bool esiste = !letti.value(0).isNull();
        const double giacenza = Arr(letti.value(5).toDouble());
        double medio = letti.value(0).toDouble();
        double medioLire = letti.value(6).toDouble();
        if (giacenza > 0) {
            const double prima = giacenza - c.q;
            medio = Arr((medio * prima + (c.q > 0 ? c.unitario * c.q : c.v)) / giacenza);
            medioLire = ArrLire((medioLire * prima + (c.q > 0 ? c.unitarioLire * c.q : c.lire)) / giacenza);
        }
        if (medio <= 0 || giacenza <= 0) medio = std::max(c.unitario, 0.0);
        if (medioLire <= 0 || giacenza <= 0) medioLire = std::max(c.unitarioLire, 0.0);
        QVariant costoUltimo = esiste ? letti.value(3) : QVariant(0.0);
        QVariant costoUltimoLire = esiste ? letti.value(7) : QVariant(0.0);
        QVariant dataCostoUltimo = letti.value(1);
        QVariant costoPiu = esiste ? letti.value(2) : QVariant(0.0);
        QVariant costoPiuLire = esiste ? letti.value(8) : QVariant(0.0);
        QVariant dataCostoPiu = letti.value(4);
        letti.finish();
        if (c.unitario != 0 && c.q > 0) {
            const QDate ultimo = Data(dataCostoUltimo);
            if (!ultimo.isValid() || m_dataReg >= ultimo) {
                // The expenses go into the last cost in euro only.
                costoUltimo = c.unitario + c.quota;
                costoUltimoLire = c.unitarioLire;
                dataCostoUltimo = m_data;
            }
            if (c.unitario > costoPiu.toDouble()) {
                costoPiu = c.unitario;
                costoPiuLire = c.unitarioLire;
                dataCostoPiu = m_data;
            }
        }
        const QVariantList valori = QVariantList{c.q,
                                                 c.v,
                                                 c.lire,
                                                 c.q,
                                                 c.v,
                                                 c.lire,
                                                 medio,
                                                 medioLire,
                                                 costoUltimo,
                                                 costoUltimoLire,
                                                 dataCostoUltimo,
                                                 costoPiu,
                                                 costoPiuLire,
                                                 dataCostoPiu}
                                    + chiave;
        if (m_aggCosti.Cambia(valori) == 0) m_insCosti.Esegui(valori);
    }

    // Rounded to the cent as the company's prices are.
    static double Arr(double valore) { return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -2); }
    // Rounded to the lira, which has no decimals.
    static double ArrLire(double valore) { return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, 0); }
    static QDate Data(const QVariant& valore) { return QDate::fromString(valore.toString().left(10), Qt::ISODate); }

    QSqlDatabase m_db;
    Istruzione m_righeLiv[2];
    Istruzione m_righeDett[2];
    Istruzione m_aggProg, m_insProg, m_leggiCosti, m_aggCosti, m_insCosti, m_stornaCosti, m_aggFor, m_insFor, m_testata;
    // Of the movement being posted: its registration date, the expenses spread by value and the value they spread on.
    QVariant m_data;
    QDate m_dataReg;
    double m_spese = 0;
    double m_totale = 0;
    Istruzione m_copiaLiv, m_copiaDett;
    Istruzione m_togliLiv[2];
    Istruzione m_togliDett[2];
    Istruzione m_copiaMatr, m_togliMatr, m_copiaRintr, m_togliRintr, m_valoriScarico;
    Istruzione m_prendiGiornale, m_faseGiornale, m_lasciaGiornale;
    std::vector<Istruzione> m_togliVivi;  // the live rows, serials and lots of a movement
};

// The best time of a side over the turns, and the peak memory of its best turn.
// Elapsed and processor time since it was made or started again: on a
// loaded machine the second one moves less with the other processes.
class Cronometro {
public:
    Cronometro() { Riparti(); }
    void Riparti()
    {
        m_tempo.start();
        m_cpu = Cpu();
    }
    double Secondi() const { return m_tempo.elapsed() / 1000.0; }
    double SecondiCpu() const { return Cpu() - m_cpu; }

private:
    static double Cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    QElapsedTimer m_tempo;
    double m_cpu = 0;
};

// The best times of a side over the turns, the peak memory of its best
// turn and the worst of its times.
struct Tempo {
    double secondi = 0;
    double cpu = 0;
    QString memoria;
    double peggiore = 0;
    void Migliore(const Cronometro& t, const PiccoMemoria& picco, int giro)
    {
        if (giro == 0 || t.Secondi() > peggiore) peggiore = t.Secondi();
        if (giro == 0 || t.Secondi() < secondi) {
            secondi = t.Secondi();
            memoria = picco.Testo();
        }
        if (giro == 0 || t.SecondiCpu() < cpu) cpu = t.SecondiCpu();
    }
};

void Stampa(const char* cosa, const Tempo& motore, const Tempo& nudo, double documenti, double obiettivo)
{
    std::printf(
        "%-26s motore %8.3f s   SQL %8.3f s   %s, obiettivo %.1f\n%-26s CPU: motore %.3f s, SQL %.3f s, "
        "rapporto %.2f\n%-26s i peggiori: motore %.3f s, SQL %.3f s\n",
        cosa, motore.secondi, nudo.secondi, qPrintable(TestoRapporto(motore.secondi, nudo.secondi, documenti)),
        obiettivo, "", motore.cpu, nudo.cpu, nudo.cpu > 0 ? motore.cpu / nudo.cpu : 0.0, "", motore.peggiore,
        nudo.peggiore);
    if (!motore.memoria.isEmpty())
        std::printf("%-26s memoria motore: %s; SQL: %s\n", "", qPrintable(motore.memoria), qPrintable(nudo.memoria));
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<long> argomenti{2000, 10000, kGiriBench};
    if (const auto uscita = LeggiArgomentiBench(
            argc, argv, "Movimenti e saldi di magazzino del motore contro l'SQL semplice dello stesso lavoro.",
            {"movimenti", "saldi", "giri"}, argomenti, MotoriBench::Sqlite, 0,
            "aumenta di 1 un progressivo di magazzino che il motore ha scritto"))
        return *uscita;
    QCoreApplication app(argc, argv);
    const int movimenti = int(argomenti[0]);
    const int saldi = int(argomenti[1]);
    const int giri = int(argomenti[2]);
    QTemporaryDir cartella(ModelloCartellaBench(QStringLiteral("bench-stock")));
    const QString base = cartella.filePath(QStringLiteral("base.db"));
    OpzioniMagazzino opzioni;
    opzioni.anno = kAnno;
    opzioni.movimenti = movimenti;
    {
        QFile(base).open(QIODevice::WriteOnly);
        DbAzienda db;
        const QString conn = db.ApriConnessione(base);
        {
            QSqlDatabase sql = db.Database(conn);
            ApplicaSchemaAzienda(sql, Dialetto::Sqlite);
            db.Execute(conn,
                       QStringLiteral(
                           "INSERT INTO Monete (Moneta, NumDec, NumDecGest, Operatore) VALUES ('Euro', 2, 2, '/')"));
            ScriviAnagraficheMagazzinoDemo(sql, Dialetto::Sqlite, opzioni);
            ScriviMovimentiDemo(sql, Dialetto::Sqlite, opzioni);
        }
        db.ChiudiConnessione(conn);
    }
    giNumDecQta = 2;
    giDecPrezziEuro = 2;
    giDecImportiEuro = 2;
    gsMonetaDitta = QStringLiteral("Euro");
    gsGesArtFor = QStringLiteral("S");
    MessaggiConsole messaggi(RispNo);
    ImpostaServizioMessaggi(&messaggi);
    MenuBench menu;
    ggMenuClient = &menu;

    const IdentitaLotto lotto{QStringLiteral("MG00001"), QStringLiteral("08"), QStringLiteral("01"),
                              QStringLiteral("000002"),  QStringLiteral("L1"), 1};
    // Engine and plain SQL run in turn on fresh copies: the best time of each side counts.
    Tempo motorePosta, motoreStorno, motoreSaldi, nudoPosta, nudoStorno, nudoSaldi;
    ConfrontoCopie dopoRiposta(QStringLiteral("riposta del motore al primo giro"));
    ConfrontoCopie dopoStorno(QStringLiteral("storno del motore al primo giro"));
    double totale = 0;
    const QString file = cartella.filePath(QStringLiteral("copia.db"));
    for (int giro = 0; giro < giri; ++giro) {
        const QString giroTesto = QStringLiteral("giro %1").arg(giro + 1);
        {
            QFile::remove(file);
            QFile::copy(base, file);
            DbAzienda db;
            const QString conn = db.ApriConnessione(file);
            std::optional<AziendaInstallata> installata(std::in_place, db, conn);
            const ContestoAzienda contesto{&db, conn, db.DialettoConn(conn), &menu};
            AvanzamentoNullo avanzamento;
            PiccoMemoria picco;
            Cronometro t;
            for (long n = 1; n <= movimenti; ++n) {
                Blocco blocco;
                blocco.stato = QStringLiteral("0");
                blocco.tipo = QStringLiteral("M");
                blocco.anno = kAnno;
                blocco.numReg = n;
                blocco.nomeRs = QStringLiteral("LockBench");
                blocco.descrizione = QStringLiteral("Il movimento");
                blocco.gestione = QStringLiteral("M");
                BloccaDocumento(contesto, blocco);
                if (AggMovMagDaApp(contesto, avanzamento, kAnno, n, true, false, blocco.nomeRs, false) != 0)
                    std::fprintf(stderr, "movimento %ld non aggiornato\n", n);
                SbloccaDocumento(blocco.nomeRs, true);
            }
            motorePosta.Migliore(t, picco, giro);
            GuastaImportoDiProva(db, conn, QStringLiteral("ArticoliProg"), QStringLiteral("ValCarico"),
                                 QStringLiteral("ValCarico <> 0"));
            dopoRiposta.Confronta(giroTesto + QStringLiteral(", riposta del motore"), db, conn);
            picco.Azzera();
            t.Riparti();
            for (long n = 1; n <= movimenti; ++n) {
                RecDat recDat;
                QString testata;
                for (const char* tipo : {"L", "D"}) {
                    QString righe;
                    int modo = 0;
                    DisaggMovimenti(contesto, avanzamento, kAnno, n, recDat, righe, QLatin1String(tipo), true, testata,
                                    true, QStringLiteral("2"), modo);
                }
            }
            motoreStorno.Migliore(t, picco, giro);
            dopoStorno.Confronta(giroTesto + QStringLiteral(", storno del motore"), db, conn);
            picco.Azzera();
            t.Riparti();
            for (int i = 0; i < saldi; ++i) {
                SaldiLotto s;
                SaldoLotto(contesto, QStringLiteral("01"), lotto, s, QString(), 0, 0, 0, QString());
            }
            motoreSaldi.Migliore(t, picco, giro);
            // The bare balance query, prepared once and its values bound, on the same copy.
            picco.Azzera();
            t.Riparti();
            const auto [testo, valori] = SqlSaldoLotto(QStringLiteral("01"), lotto, QString(), 0, 0, 0, QString());
            Istruzione saldo(db.Database(conn), testo);
            totale = 0;
            for (int i = 0; i < saldi; ++i) {
                QSqlQuery& q = saldo.Esegui(valori);
                q.next();
                for (int parte = 0; parte < 12; parte += 2)
                    totale += q.value(parte).toDouble() - q.value(parte + 1).toDouble();
            }
            nudoSaldi.Migliore(t, picco, giro);
            installata.reset();
            db.ChiudiConnessione(conn);
        }
        {
            QFile::remove(file);
            QFile::copy(base, file);
            DbAzienda db;
            const QString conn = db.ApriConnessione(file);
            PiccoMemoria picco;
            Cronometro t;
            SqlNudo sqlNudo(db.Database(conn));
            for (long n = 1; n <= movimenti; ++n) sqlNudo.Riposta(n);
            nudoPosta.Migliore(t, picco, giro);
            dopoRiposta.Confronta(giroTesto + QStringLiteral(", riposta dell'SQL"), db, conn);
            picco.Azzera();
            t.Riparti();
            for (long n = 1; n <= movimenti; ++n) sqlNudo.Storna(n);
            nudoStorno.Migliore(t, picco, giro);
            dopoStorno.Confronta(giroTesto + QStringLiteral(", storno dell'SQL"), db, conn);
        }
    }
    QFile::remove(file);

    std::printf(
        "Magazzino: %d movimenti di 10 righe (un terzo con righe dei livelli), %d saldi di lotto, "
        "il migliore e il peggiore di %d giri\n",
        movimenti, saldi, giri);
    Stampa("riposta da appoggio", motorePosta, nudoPosta, movimenti, 2);
    Stampa("storno con cancellazione", motoreStorno, nudoStorno, movimenti, 2);
    Stampa("riposta e storno",
           {.secondi = motorePosta.secondi + motoreStorno.secondi,
            .cpu = motorePosta.cpu + motoreStorno.cpu,
            .memoria = {},
            .peggiore = motorePosta.peggiore + motoreStorno.peggiore},
           {.secondi = nudoPosta.secondi + nudoStorno.secondi,
            .cpu = nudoPosta.cpu + nudoStorno.cpu,
            .memoria = {},
            .peggiore = nudoPosta.peggiore + nudoStorno.peggiore},
           movimenti, 2);
    std::printf(
        "%-26s motore %8.3f s   SQL %8.3f s   rapporto %.2f (%.0f e %.0f saldi/s), obiettivo 1.2; i peggiori "
        "%.3f e %.3f s\n",
        "saldi di lotto", motoreSaldi.secondi, nudoSaldi.secondi,
        nudoSaldi.secondi > 0 ? motoreSaldi.secondi / nudoSaldi.secondi : 0.0,
        DocumentiAlSecondo(saldi, motoreSaldi.secondi), DocumentiAlSecondo(saldi, nudoSaldi.secondi),
        motoreSaldi.peggiore, nudoSaldi.peggiore);
    std::printf("(controllo %g)\n", totale);
    ImpostaServizioMessaggi(nullptr);
    ggMenuClient = nullptr;
    return EsitoBench();
}
