// Every printed invoice of a generated company, posted in each mode that
// writes registrations or open items: each registration of the invoice
// balances, and what the customer owes after the invoice's registrations is
// what its open items ask for, the amount to pay of its footer.

#include "engines/footer/sccalcpiedefat.h"
#include "engines/ledger/convpiedevaluta.h"
#include "engines/posting/sccontabfat.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"
#include "tests/posting/aziendacontab.h"
#include "tests/support/aziendainstallata.h"
#include "tests/support/menuprova.h"
#include "tests/support/messaggi_scriptati.h"
#include "tests/support/suazienda.h"
#include "tools/demogen/generatore.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <numeric>
#include <optional>

namespace {

constexpr int kAnno = 2024;

// What the test knows of one printed invoice before the run.
struct Fattura {
    int numRif = 0;
    QString documento;  // PreDoc/NumDoc/DataDoc, the key of its open items
    QString cliente;    // group|ledger|account
    QString moneta;
    double cambio = 1;
    QString operatore;
    bool nota = false;     // credit note
    bool split = false;    // split payment
    bool incasso = false;  // collected automatically
    int rateSalvate = 0;   // instalments stored when it was printed
    QString tipo;          // its kinds, for the report
};

// The two amount columns of journal rows, summed.
struct Saldo {
    Currency importo;
    Currency importoMon;
};

// What the run left for one invoice.
struct Esito {
    QStringList sbilanciate;  // registrations whose sides differ
    int registrazioni = 0;
    Saldo cliente;  // debit less credit on the customer over its registrations
    int scadenze = 0;
    QStringList monete;       // currencies of its open items
    Currency scadenzeTotale;  // incoming less outgoing
};

class ProprietaContab : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped()) return;
        QSqlDatabase sql = Db().Database(Conn());
        OpzioniDemo opzioni;
        opzioni.azienda = Prova().NomeDb();
        opzioni.documenti = 800;
        opzioni.anno = kAnno;
        GeneraAziendaDemo(sql, DialettoDb(), opzioni);
        // The demo leaves jobs interrupted; this run starts from none.
        Esegui(QStringLiteral("DELETE FROM LockGest"));
        m_azienda.emplace(Prova());
        ggMenuClient = &m_menu;
        giDecImportiDitta = 2;
        gsMonetaDitta = gsCodEuro = QStringLiteral("EUR");
        Parametri();
        Varieta();
    }

    void TearDown() override
    {
        ggMenuClient = nullptr;
        gsMonetaDitta = gsCodEuro = QStringLiteral("Euro");
        giDecImportiDitta = 0;
        m_azienda.reset();
        SuAzienda::TearDown();
    }

    void Esegui(const QString& sql)
    {
        QSqlQuery q(Db().Database(Conn()));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << "\n" << q.lastError().text().toStdString();
    }

    void Parametri()
    {
        const QList<QPair<QString, QString>> parametri = {
            {"CoGe.AnnoCorr", "2024"},
            {"CoGe.DataInizCont", "01/01/2024"},
            {"CoGe.DataFineCont", "31/12/2024"},
            {"CoGe.ApertoPrec", "N"},
            {"CoGe.IvaCassaAttiva", "N"},
            {"Mag.GesTaglie", "S"},
            {"Fat.CodIvaFattDett", "22"},
            {"CauCon.CausFatt", "FV"},
            {"CauCon.CausNC", "NC"},
            {"CauCon.GruppoVen", "60"},
            {"CauCon.MastroVen", "01"},
            {"CauCon.ContoVen", "0001"},
            {"CauCon.GruppoIvaVen", "25"},
            {"CauCon.MastroIvaVen", "01"},
            {"CauCon.ContoIvaVen", "0001"},
            {"CauCon.GruppoIvaSplit", "25"},
            {"CauCon.MastroIvaSplit", "01"},
            {"CauCon.ContoIvaSplit", "0002"},
            {"CauCon.GruppoArr", "60"},
            {"CauCon.MastroArr", "07"},
            {"CauCon.ContoArr", "0001"},
            {"CauCon.GruppoOmaggi", "65"},
            {"CauCon.MastroOmaggi", "02"},
            {"CauCon.ContoOmaggi", "0001"},
            {"CauCon.CausOmaggi", "OMA"},
            {"CauCon.GruppoAnt", "14"},
            {"CauCon.MastroAnt", "05"},
            {"CauCon.ContoAnt", "0001"},
            {"CauCon.CausAnticipi", "ANT"},
            {"CauCon.GruppoAbbPass", "65"},
            {"CauCon.MastroAbbPass", "03"},
            {"CauCon.ContoAbbPass", "0001"},
            {"CauCon.CausRit", "RIT"},
            {"CauCon.GruppoRitAccVen", "14"},
            {"CauCon.MastroRitAccVen", "07"},
            {"CauCon.ContoRitAccVen", "0001"},
            {"CauCon.GruppoCassaCont", "18"},
            {"CauCon.MastroCassaCont", "05"},
            {"CauCon.ContoCassaCont", "0001"},
            {"CauCon.CausIncasso", "INC"},
            {"Personal.Tutti.§CassaPrevNoImpon", "S"},
        };
        for (const auto& [chiave, valore] : parametri) m_menu.parametri.insert(chiave, valore);
        m_menu.utente = QStringLiteral("prova");
    }

    // The kinds the posting handles, spread over the printed invoices (the
    // unprinted ones of the demo printed too). An invoice whose figures
    // change loses its stored instalments, which the printing would write
    // again.
    void Varieta()
    {
        // Causals of split payment (the credit notes' without a VAT account:
        // the parameters' is taken), in currency, and of the secondary
        // registrations, kept in the invoice's currency when it is.
        const QStringList causali = {
            "('VS', 'V', 'V', 'N', 'N', 'S', 'D', '25', '01', '0001', NULL, NULL, NULL, NULL)",
            "('NS', 'V', 'V', 'N', 'S', 'S', 'A', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "('VD', 'V', 'V', 'S', 'N', 'N', 'D', '25', '01', '0001', 'RIT', NULL, NULL, NULL)",
            "('NDV', 'V', 'V', 'S', 'S', 'N', 'A', '25', '01', '0001', NULL, NULL, NULL, NULL)",
            "('OMA', NULL, NULL, 'S', 'N', 'N', 'D', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "('ANT', NULL, NULL, 'S', 'N', 'N', 'A', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "('INC', NULL, NULL, 'S', 'N', 'N', 'D', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "('RIT', NULL, NULL, 'S', 'N', 'N', 'D', NULL, NULL, NULL, NULL, '14', '07', '0002')",
        };
        for (const QString& c : causali)
            Esegui(QStringLiteral("INSERT INTO Causali (Causale, TipoCausale, TipoReg, InValuta, NotaVar, SplitPay, "
                                  "SegnoPrinc, IvaGruppo, IvaMastro, IvaConto, CausRit, PartGruppo, PartMastro, "
                                  "PartConto) VALUES ")
                   + c);
        // The invoices' causal names its withholding causal; the credit notes
        // take it from the parameters, and the ledger transfer then counts
        // that registration with the other credits to the customer.
        Esegui(QStringLiteral("UPDATE Causali SET CausRit = 'RIT' WHERE Causale = 'FV'"));
        const struct {
            const char* documento;
            const char* segno;
            const char* causale;
        } documenti[] = {{"FS", "+", "VS"}, {"NS", "-", "NS"}, {"FD", "+", "VD"}, {"ND", "-", "NDV"}};
        for (const auto& d : documenti)
            Esegui(QStringLiteral("INSERT INTO FattDocumenti (FattDocumento, Tipo, Interno, Segno, RegimeMargine, "
                                  "Causale) VALUES ('%1', 'F', 'N', '%2', 'N', '%3')")
                       .arg(QLatin1String(d.documento), QLatin1String(d.segno), QLatin1String(d.causale)));
        Esegui(
            QStringLiteral("INSERT INTO PagTipi (PagTipo, TipoEffetto, AddBolli, RegIncAut, Gruppo, Mastro, Conto, "
                           "Causale) VALUES ('RI', 'RD', 'N', 'S', '18', '05', '0001', 'INC')"));
        Esegui(
            QStringLiteral("INSERT INTO Pagamenti (Pagamento, PagTipo, Periodicita, NumScad, NumGGMM) VALUES "
                           "('RIM', 'RI', 'G', 1, 0)"));
        // Two payments keep the open items of an invoice in currency in its currency.
        Esegui(QStringLiteral("UPDATE Pagamenti SET ScadValuta = 'S' WHERE Pagamento IN ('RB306090', 'BB5050')"));
        Esegui(
            QStringLiteral("INSERT INTO Spese (Spesa, Descrizione, Gruppo, Mastro, Conto, TipoAddebito, Percentuale, "
                           "Iva) VALUES ('CPR', 'Contributo cassa previdenza', '14', '08', '0001', 'P', 4, '22')"));

        const QString stampate = QStringLiteral(" WHERE Anno = 2024 AND Stato = 'S'");
        const QString fatture = QStringLiteral(" AND NumRif IN (SELECT NumRif FROM FatTest") + stampate;
        Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'S' WHERE Anno = 2024 AND Stato IS NULL"));
        // More invoices in dollars, with VAT, and half of those in dollars
        // credit notes, so that each kind of them has a few.
        Esegui(QStringLiteral("UPDATE FatTest SET Moneta = 'USD', Cambio = 1.0825") + stampate
               + QStringLiteral(" AND Moneta = 'EUR' AND NumRif % 10 = 7"));
        Esegui(QStringLiteral("UPDATE FatTest SET FattDocumento = 'NC'") + stampate
               + QStringLiteral(" AND Moneta = 'USD' AND NumRif % 4 IN (1, 2)"));
        Esegui(QStringLiteral("UPDATE FatTest SET FattDocumento = 'FS'") + stampate
               + QStringLiteral(" AND Moneta = 'EUR' AND FattDocumento = 'FV' AND NumRif % 9 = 6"));
        Esegui(QStringLiteral("UPDATE FatTest SET FattDocumento = 'NS'") + stampate
               + QStringLiteral(" AND Moneta = 'EUR' AND FattDocumento = 'NC' AND NumRif % 3 = 0"));
        Esegui(QStringLiteral("UPDATE FatTest SET FattDocumento = CASE FattDocumento WHEN 'FV' THEN 'FD' ELSE 'ND' END")
               + stampate + QStringLiteral(" AND Moneta = 'USD' AND NumRif % 3 = 0"));
        // Withholding tax on every row, and a pension-fund contribution on the rows subject to it.
        Esegui(QStringLiteral("UPDATE FatTest SET PercRitAcc = 20") + stampate + QStringLiteral(" AND NumRif % 7 = 1"));
        Esegui(QStringLiteral("UPDATE FatDett SET SoggRitAcc = 'S' WHERE Anno = 2024 AND NumRif % 7 = 1") + fatture
               + QStringLiteral(")"));
        Esegui(QStringLiteral("INSERT INTO FatSpese (Anno, NumRif, Riga, Spesa, Iva, Percentuale, Importo, ImportoMin, "
                              "ImportoMax, SoggRitAcc, CassaPrev, TipoAddebito, Gruppo, Mastro, Conto) SELECT Anno, "
                              "NumRif, 9, 'CPR', '22', 4, 0, 0, 0, 'N', 'S', 'P', '14', '08', '0001' FROM FatTest")
               + stampate + QStringLiteral(" AND NumRif % 11 = 2"));
        Esegui(QStringLiteral("UPDATE FatDett SET SoggRitAcc = 'S' WHERE Anno = 2024 AND NumRif % 11 = 2") + fatture
               + QStringLiteral(")"));
        // Gifts of the first row: goods and VAT, or the goods only.
        Esegui(QStringLiteral("UPDATE FatDett SET Omaggio = 'S' WHERE Anno = 2024 AND RigDet = 1 AND NumRif % 10 = 3")
               + fatture + QStringLiteral(")"));
        Esegui(QStringLiteral("UPDATE FatDett SET Omaggio = 'I' WHERE Anno = 2024 AND RigDet = 1 AND NumRif % 10 = 8")
               + fatture + QStringLiteral(")"));
        Esegui(QStringLiteral("UPDATE FatTest SET Acconto = 10") + stampate + QStringLiteral(" AND NumRif % 6 = 4"));
        Esegui(QStringLiteral("UPDATE FatTest SET Abbuono = 1.5") + stampate + QStringLiteral(" AND NumRif % 8 = 5"));
        Esegui(QStringLiteral("UPDATE FatTest SET Pagamento = 'RIM'") + stampate
               + QStringLiteral(" AND NumRif % 13 = 0"));
        Esegui(QStringLiteral("DELETE FROM FatScadenze WHERE Anno = 2024") + fatture
               + QStringLiteral(
                   " AND (NumRif % 7 = 1 OR NumRif % 11 = 2 OR NumRif % 10 IN (3, 8) OR NumRif % 6 = 4 "
                   "OR NumRif % 8 = 5 OR NumRif % 13 = 0 OR FattDocumento IN ('FS', 'NS') OR Cambio = 1.0825))"));
    }

    // The printed invoices, before the run.
    QList<Fattura> Stampate()
    {
        QSqlQuery q(Db().Database(Conn()));
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT f.NumRif, f.PreDoc, f.NumDoc, f.DataDoc, f.GruppoCli, f.MastroCli, f.ContoCli, f.Moneta, f.Cambio, "
            "m.Operatore, d.Segno, f.FattDocumento, f.Pagamento, f.PercRitAcc, f.Acconto, f.Abbuono, "
            "(SELECT COUNT(*) FROM FatSpese s WHERE s.Anno = f.Anno AND s.NumRif = f.NumRif AND s.CassaPrev = 'S'), "
            "(SELECT COUNT(*) FROM FatDett r WHERE r.Anno = f.Anno AND r.NumRif = f.NumRif AND r.Omaggio <> 'N'), "
            "(SELECT COUNT(*) FROM FatScadenze r WHERE r.Anno = f.Anno AND r.NumRif = f.NumRif) "
            "FROM FatTest f "
            "JOIN FattDocumenti d ON d.FattDocumento = f.FattDocumento JOIN Monete m ON m.Moneta = f.Moneta "
            "WHERE f.Anno = 2024 AND f.Stato = 'S' ORDER BY f.NumRif")));
        QList<Fattura> elenco;
        while (q.next()) {
            Fattura f;
            f.numRif = q.value(0).toInt();
            f.documento = q.value(1).toString() + u'/' + q.value(2).toString() + u'/'
                          + UtilComuni::ConvData(q.value(3)).toString(Qt::ISODate);
            f.cliente = q.value(4).toString() + u'|' + q.value(5).toString() + u'|' + q.value(6).toString();
            f.moneta = q.value(7).toString();
            f.cambio = q.value(8).toDouble();
            f.operatore = q.value(9).toString();
            f.nota = q.value(10).toString() == u"-";
            const QString documento = q.value(11).toString();
            f.split = documento == u"FS" || documento == u"NS";
            f.incasso = q.value(12).toString() == u"RIM";
            f.tipo = documento + u' ' + f.moneta;
            if (q.value(13).toDouble() > 0) f.tipo += QStringLiteral(" ritenuta");
            if (q.value(16).toInt() > 0) f.tipo += QStringLiteral(" cassa");
            if (q.value(17).toInt() > 0) f.tipo += QStringLiteral(" omaggio");
            if (q.value(14).toDouble() > 0) f.tipo += QStringLiteral(" acconto");
            if (q.value(15).toDouble() > 0) f.tipo += QStringLiteral(" abbuono");
            if (f.incasso) f.tipo += QStringLiteral(" incasso");
            f.rateSalvate = q.value(18).toInt();
            elenco << f;
        }
        return elenco;
    }

    // The registrations of the invoices in transit and in the ledger, and their open items.
    QMap<int, Esito> Esiti(const QList<Fattura>& fatture)
    {
        QMap<int, const Fattura*> perNumero;
        QMap<QString, int> perDocumento;
        for (const Fattura& f : fatture) {
            perNumero.insert(f.numRif, &f);
            perDocumento.insert(f.documento, f.numRif);
        }
        QMap<int, Esito> esiti;
        QSqlQuery q(Db().Database(Conn()));
        q.setForwardOnly(true);
        for (const char* insieme : {"Fatt", ""}) {
            const QString suffisso = QString::fromLatin1(insieme);
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT t.NumRifFat, t.NumReg, d.TipoPartita, d.GruppoPartita, "
                                              "d.MastroPartita, d.ContoPartita, d.DareAvere, d.Importo, d.ImportoMon "
                                              "FROM MovPnTes%1 t JOIN MovPnDett%1 d ON d.Anno = t.Anno AND d.NumReg = "
                                              "t.NumReg WHERE t.AnnoFat = 2024 ORDER BY t.NumReg")
                                   .arg(suffisso)));
            QMap<QPair<int, long>, Saldo> registrazioni;
            while (q.next()) {
                const int numRif = q.value(0).toInt();
                if (!perNumero.contains(numRif)) continue;
                const long numReg = q.value(1).toLongLong();
                const bool dare = q.value(6).toString() == u"D";
                const Currency importo = Currency::fromVariant(q.value(7));
                const Currency importoMon = Currency::fromVariant(q.value(8));
                Saldo& reg = registrazioni[{numRif, numReg}];
                reg.importo += dare ? importo : -importo;
                reg.importoMon += dare ? importoMon : -importoMon;
                const QString conto =
                    q.value(3).toString() + u'|' + q.value(4).toString() + u'|' + q.value(5).toString();
                if (q.value(2).toString() == u"3" && conto == perNumero.value(numRif)->cliente) {
                    Saldo& cliente = esiti[numRif].cliente;
                    cliente.importo += dare ? importo : -importo;
                    cliente.importoMon += dare ? importoMon : -importoMon;
                }
            }
            for (auto it = registrazioni.cbegin(); it != registrazioni.cend(); ++it) {
                Esito& e = esiti[it.key().first];
                ++e.registrazioni;
                if (!it.value().importo.isZero() || !it.value().importoMon.isZero())
                    e.sbilanciate << QStringLiteral("%1 %2: %3/%4")
                                         .arg(suffisso.isEmpty() ? QStringLiteral("libro") : QStringLiteral("transito"))
                                         .arg(it.key().second)
                                         .arg(it.value().importo.toString(), it.value().importoMon.toString());
            }
        }
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT PreProt, NumProt, DataProt, Moneta, EntrataUscita, ImportoScad FROM "
                                  "Scadenze WHERE Tipo = '3' AND AnnoReg = 2024")));
        while (q.next()) {
            const QString documento = q.value(0).toString() + u'/' + q.value(1).toString() + u'/'
                                      + UtilComuni::ConvData(q.value(2)).toString(Qt::ISODate);
            if (!perDocumento.contains(documento)) continue;
            Esito& e = esiti[perDocumento.value(documento)];
            ++e.scadenze;
            if (!e.monete.contains(q.value(3).toString())) e.monete << q.value(3).toString();
            const Currency importo = Currency::fromDouble(q.value(5).toDouble());
            e.scadenzeTotale += q.value(4).toString() == u"E" ? importo : -importo;
        }
        return esiti;
    }

    // The amount to pay of the invoice in the currency of its open items,
    // from its footer: the total less withholding tax, a pension-fund
    // contribution that is not taxable, gifts, advance and allowance, and,
    // under split payment, less the VAT; with its document sign.
    Currency DaPagare(const Fattura& f, bool inValuta)
    {
        const ContestoAzienda azienda = Prova().Contesto(&m_menu);
        scCalcPiedeFat documento(azienda);
        documento.osTabTesta = QStringLiteral("FatTest");
        documento.osTabDett = QStringLiteral("FatDett");
        documento.osTabLiv = QStringLiteral("FatLiv");
        documento.osTabSpese = QStringLiteral("FatSpese");
        documento.CalcPiedeFat(kAnno, f.numRif, false, -1);
        scCalcPiedeFat convertito(azienda);
        scCalcPiedeFat* piede = &convertito;
        double differenza = 0;
        if (inValuta) {
            piede = &documento;
        } else {
            ConvPiedeValuta(azienda, documento, piede, f.moneta, f.cambio, f.operatore, differenza);
        }
        Currency importo =
            piede->odTotFattura - piede->odRitAcc - piede->odTotOmaggi - piede->odAcconto - piede->odAbbuono;
        if (piede->obCassaPrevNoImpon) importo -= piede->ouTotCassaPrev;
        if (f.split) importo -= piede->odTotIva;
        return f.nota ? -importo : importo;
    }

    // Posts every printed invoice in the mode and checks each one: the lines
    // of the invoices that break the property.
    QStringList ContabilizzaEVerifica(const QString& modo, const QString& scadenze)
    {
        m_menu.parametri.insert(QStringLiteral("Fat.ContFatt"), modo);
        m_menu.parametri.insert(QStringLiteral("Fat.FattCreaScad"), scadenze);
        const QList<Fattura> fatture = Stampate();
        EXPECT_GT(fatture.size(), 200);
        // Each kind on a few invoices at least.
        const QString tipi = std::accumulate(fatture.cbegin(), fatture.cend(), QString(),
                                             [](const QString& t, const Fattura& f) { return t + f.tipo + u' '; });
        for (const char* tipo : {"FV EUR", "NC EUR", "FS", "NS", "FV USD", "NC USD", "FD", "ND", "ritenuta", "cassa",
                                 "omaggio", "acconto", "abbuono", "incasso"})
            EXPECT_GE(tipi.count(QLatin1String(tipo)), 3) << tipo;
        MessaggiScriptati messaggi;
        scContabFat run(Prova().Contesto(&m_menu));
        run.otFinoAData = QDate(kAnno, 12, 31);
        AvanzamentoNullo avanzamento;
        run.LanciaContab(avanzamento);
        EXPECT_TRUE(messaggi.Testi().isEmpty()) << messaggi.Testi().join(u'|').toStdString();
        EXPECT_TRUE(Stampate().isEmpty());

        const bool registrazioni = modo != u"N";
        const QMap<int, Esito> esiti = Esiti(fatture);
        QStringList difetti;
        for (const Fattura& f : fatture) {
            const Esito e = esiti.value(f.numRif);
            QStringList errori;
            if (!e.sbilanciate.isEmpty()) errori << QStringLiteral("sbilanciate ") + e.sbilanciate.join(u", ");
            if (registrazioni ? e.registrazioni == 0 : e.registrazioni > 0)
                errori << QStringLiteral("%1 registrazioni").arg(e.registrazioni);
            if (e.monete.size() > 1) errori << QStringLiteral("scadenze in ") + e.monete.join(u',');
            // Open items in the invoice's own foreign currency, or in the company's.
            const bool inValuta = !e.monete.isEmpty() && e.monete.first() == f.moneta && f.moneta != gsMonetaDitta;
            const Currency saldo = inValuta ? e.cliente.importoMon : e.cliente.importo;
            const Currency atteso = f.incasso ? Currency() : DaPagare(f, inValuta);
            // The euro instalments stored with a foreign invoice were converted
            // one by one when it was printed: each may be a cent away from the
            // converted total, and the open items take them as stored.
            const bool rateConvertite = !inValuta && f.moneta != gsMonetaDitta && f.rateSalvate > 0;
            const Currency scarto = Currency::fromDouble(rateConvertite ? 0.01 * f.rateSalvate : 0);
            const auto pari = [&scarto](Currency a, Currency b) { return a - b <= scarto && b - a <= scarto; };
            if (f.incasso && e.scadenze > 0)
                errori << QStringLiteral("%1 scadenze con incasso automatico").arg(e.scadenze);
            if (!pari(e.scadenzeTotale, atteso))
                errori << QStringLiteral("scadenze %1 attese %2").arg(e.scadenzeTotale.toString(), atteso.toString());
            if (registrazioni && !pari(saldo, e.scadenzeTotale))
                errori << QStringLiteral("saldo cliente %1 (in %2) scadenze %3")
                              .arg(saldo.toString(), inValuta ? f.moneta : gsMonetaDitta, e.scadenzeTotale.toString());
            if (registrazioni && f.incasso && !e.cliente.importoMon.isZero())
                errori << QStringLiteral("saldo cliente in valuta %1").arg(e.cliente.importoMon.toString());
            if (!errori.isEmpty())
                difetti << QStringLiteral("rif %1 (%2): %3").arg(f.numRif).arg(f.tipo, errori.join(u"; "));
        }
        return difetti;
    }

    MenuProva m_menu;
    std::optional<AziendaInstallata> m_azienda;
};

std::string Riassunto(const QStringList& difetti)
{
    return QStringLiteral("%1 fatture:\n").arg(difetti.size()).toStdString()
           + difetti.mid(0, 25).join(u'\n').toStdString();
}

// Mode "A" with the run's open items: the entries stay in transit.
TEST_P(ProprietaContab, InTransitoConScadenzeDelLancio)
{
    const QStringList difetti = ContabilizzaEVerifica(QStringLiteral("A"), QStringLiteral("S"));
    EXPECT_TRUE(difetti.isEmpty()) << Riassunto(difetti);
}

// Mode "D": the entries move into the ledger, whose transfer writes the open items.
TEST_P(ProprietaContab, InContabilitaConScadenzeDelTrasferimento)
{
    const QStringList difetti = ContabilizzaEVerifica(QStringLiteral("D"), QStringLiteral("N"));
    EXPECT_TRUE(difetti.isEmpty()) << Riassunto(difetti);
}

// Mode "N" writes no registration: the open items alone ask for the amount to pay.
TEST_P(ProprietaContab, SoloScadenze)
{
    const QStringList difetti = ContabilizzaEVerifica(QStringLiteral("N"), QStringLiteral("S"));
    EXPECT_TRUE(difetti.isEmpty()) << Riassunto(difetti);
}

ISTANZIA_SU_MOTORE(ProprietaContab);

// One invoice of the posting tests' company for each fault that the property
// found: 100.00 with 22.00 VAT, paid at sight.
class ScadenzeContab : public SuContab {
protected:
    void SetUp() override
    {
        SuContab::SetUp();
        if (IsSkipped()) return;
        Parametro("CauCon.CausNC", "NC");
        Esegui(QStringLiteral("UPDATE Monete SET Operatore = '/' WHERE Moneta = 'USD'"));
        m_menu.utente = QStringLiteral("mario");
    }

    void Posta(const QString& modo, const QString& scadenze)
    {
        Parametro("Fat.ContFatt", modo);
        Parametro("Fat.FattCreaScad", scadenze);
        scContabFat run(Azienda());
        run.otFinoAData = QDate(kAnno, 12, 31);
        AvanzamentoNullo avanzamento;
        run.LanciaContab(avanzamento);
        EXPECT_TRUE(m_messaggi.Testi().isEmpty()) << m_messaggi.Testi().join(u'|').toStdString();
    }
    // The invoice's open items, "currency amount" each, joined by "|".
    std::string Scadenze(int numRif)
    {
        QSqlQuery q(Db().Database(Conn()));
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT Moneta, ImportoScad FROM Scadenze WHERE Tipo = '3' AND NumProt = %1 ORDER BY Rata")
                .arg(numRif)));
        QStringList righe;
        while (q.next()) righe << q.value(0).toString() + u' ' + Currency::fromDouble(q.value(1).toDouble()).toString();
        return righe.join(u'|').toStdString();
    }
    // Debit less credit on the customer over the invoice's transit registrations.
    QString SaldoCliente(int numRif)
    {
        QSqlQuery q(Db().Database(Conn()));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT SUM(CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE -d.Importo END) "
                                          "FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = "
                                          "d.NumReg WHERE t.NumRifFat = %1 AND d.TipoPartita = '3'")
                               .arg(numRif)));
        return q.next() ? Currency::fromVariant(q.value(0)).toString() : QString();
    }

    MessaggiScriptati m_messaggi;
};

// A payment type that collects the invoice on its date leaves nothing open:
// the run writes no open items, as the ledger transfer does not.
TEST_P(ScadenzeContab, IncassoAutomaticoSenzaScadenze)
{
    Parametro("CauCon.CausFatt", "V");
    int numRif = 0;
    for (const char* modo : {"A", "N"}) {
        SCOPED_TRACE(modo);
        Fattura(++numRif, {{"Pagamento", "RIM"}});
        Posta(QString::fromLatin1(modo), QStringLiteral("S"));
        EXPECT_EQ(Scadenze(numRif), "");
    }
    EXPECT_EQ(SaldoCliente(1), QStringLiteral("0"));
}

// The instalments stored with a foreign invoice give its open items in their
// currency: the dollars when the causal keeps the invoice in dollars, else
// their euro value, whatever the payment's own currency flag says.
TEST_P(ScadenzeContab, RateSalvateNellaValutaDelleScadenze)
{
    const struct {
        const char* causale;
        const char* scadValuta;
        const char* modo;
        const char* scadenze;
        const char* attese;
    } casi[] = {
        {"VD", "N", "A", "S", "USD 122"},
        {"V", "S", "A", "S", "Euro 110.91"},
        {"V", "S", "D", "N", "Euro 110.91"},
        {"VD", "N", "D", "N", "Euro 110.91"},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.causale) + " " + caso.modo);
        Parametro("CauCon.CausFatt", QString::fromLatin1(caso.causale));
        Esegui(QStringLiteral("UPDATE Pagamenti SET ScadValuta = '%1' WHERE Pagamento = 'RD'")
                   .arg(QLatin1String(caso.scadValuta)));
        Fattura(++numRif, {{"Moneta", "USD"}, {"Cambio", 1.1}});
        Inserisci(QStringLiteral("FatScadenze"), {{"Anno", kAnno},
                                                  {"NumRif", numRif},
                                                  {"Rata", 1},
                                                  {"DataScad", QDate(kAnno, 4, 15)},
                                                  {"Importo", 122.0},
                                                  {"ImportoEuro", 110.91},
                                                  {"PagTipo", "BO"}});
        Posta(QString::fromLatin1(caso.modo), QString::fromLatin1(caso.scadenze));
        EXPECT_EQ(Scadenze(numRif), caso.attese);
    }
}

// Open items without any registration follow the split payment of the
// invoice's causal too: the customer pays the taxable amount only.
TEST_P(ScadenzeContab, SplitPaymentAncheSoloScadenze)
{
    Parametro("CauCon.CausFatt", "VS");
    int numRif = 0;
    for (const char* modo : {"N", "A"}) {
        SCOPED_TRACE(modo);
        Fattura(++numRif);
        Posta(QString::fromLatin1(modo), QStringLiteral("S"));
        EXPECT_EQ(Scadenze(numRif), "Euro 100");
    }
}

ISTANZIA_SU_MOTORE(ScadenzeContab);

}  // namespace
