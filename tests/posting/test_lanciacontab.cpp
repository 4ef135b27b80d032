#include "engines/ledger/scdecontabfat.h"
#include "frame/locks/fasi.h"
#include "platform/progress/avanzamento.h"
#include "tests/posting/aziendacontab.h"
#include "tests/support/contaconferme.h"
#include "tests/support/contafiletemporanei.h"
#include "tests/support/istantanea.h"
#include "tests/support/messaggi_scriptati.h"

#include <QSqlQuery>

class LanciaContab : public SuContab {
protected:
    void SetUp() override
    {
        SuContab::SetUp();
        if (IsSkipped()) return;
        Parametro("CauCon.CausFatt", "V");
        Parametro("CauCon.CausNC", "NC");
        m_menu.utente = QStringLiteral("mario");
    }

    // A normal run up to the end of 2024.
    void Lancia(const QString& modo, const QString& scadenze = QStringLiteral("N"))
    {
        Parametro("Fat.ContFatt", modo);
        Parametro("Fat.FattCreaScad", scadenze);
        scContabFat run(Azienda());
        run.otFinoAData = QDate(2024, 12, 31);
        AvanzamentoNullo avanzamento;
        run.LanciaContab(avanzamento);
    }
    void Riprendi(int numRif, const QString& da)
    {
        scContabFat run(Azienda());
        run.obRipri = true;
        run.oiAnnoFat = 2024;
        run.olNumRifFat = numRif;
        run.osRiprendiDa = da;
        AvanzamentoNullo avanzamento;
        run.LanciaContab(avanzamento);
    }
    QString Fat(int numRif)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT Stato, AnnoCont, NumCont FROM FatTest WHERE Anno = 2024 AND NumRif = %1")
                   .arg(numRif));
        q.next();
        return q.value(0).toString() + u' ' + QString::number(q.value(1).toInt()) + u' '
               + QString::number(q.value(2).toLongLong());
    }
    // Headers of the invoice in transit and in the ledger, and its open items.
    QString Conti(int numRif)
    {
        const QString dove = QStringLiteral(" WHERE AnnoFat = 2024 AND NumRifFat = %1").arg(numRif);
        return QStringLiteral("transito %1 libro %2 scadenze %3")
            .arg(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt") + dove))
            .arg(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTes") + dove))
            .arg(Conta(QStringLiteral("SELECT COUNT(*) FROM Scadenze WHERE NumProt = %1 AND Tipo = '3'").arg(numRif)));
    }
    // The ledger year and number of the invoice's main registration.
    QString Principale(int numRif)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT Anno, NumReg FROM MovPnTes WHERE AnnoFat = 2024 AND NumRifFat = %1 AND "
                              "IvaPerCassa IS NOT NULL")
                   .arg(numRif));
        return q.next() ? q.value(0).toString() + u' ' + q.value(1).toString() : QString();
    }
    long Lock() { return Conta(QStringLiteral("SELECT COUNT(*) FROM LockGest")); }
    void LockA(int numRif, const QString& fase)
    {
        Inserisci(QStringLiteral("LockGest"), {{"Tipo", "F"},
                                               {"Anno", 2024},
                                               {"NumReg", numRif},
                                               {"Utente", "mario"},
                                               {"Stato", fase},
                                               {"Gestione", "4"}});
    }

    MessaggiScriptati m_msg;
};

// Each posting mode does its own steps and ends every invoice posted, its
// journal row gone. In mode "D" the invoice keeps the ledger number of its
// own main registration, not of the last registration moved.
TEST_P(LanciaContab, OgniModoFaISuoiPassi)
{
    const struct {
        const char* modo;
        const char* scadenze;
        const char* conti;  // for the invoice with a gift registration
        bool numeroLibro;
    } casi[] = {
        {"N", "N", "transito 0 libro 0 scadenze 0", false}, {"N", "S", "transito 0 libro 0 scadenze 1", false},
        {"A", "N", "transito 2 libro 0 scadenze 0", false}, {"A", "S", "transito 2 libro 0 scadenze 1", false},
        {"D", "N", "transito 0 libro 2 scadenze 1", true},  {"X", "S", "transito 2 libro 0 scadenze 0", false},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo);
        Fattura(++numRif, {{"Acconto", 20.0}});
        Fattura(++numRif);
        Lancia(QString::fromLatin1(caso.modo), QString::fromLatin1(caso.scadenze));
        EXPECT_EQ(Conti(numRif - 1), QString::fromLatin1(caso.conti));
        for (int n : {numRif - 1, numRif})
            EXPECT_EQ(Fat(n), caso.numeroLibro ? QStringLiteral("C ") + Principale(n) : QStringLiteral("C 0 0"));
        EXPECT_EQ(Lock(), 0);
        EXPECT_EQ(Sbilanciate(numRif - 1), QStringList());
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
    }
}

// An interrupted invoice resumed from the point its stored phase maps to
// ("1"/"2"/"3" -> "1", "4"/"5" -> "5", "6" -> "6", none -> first step) ends
// as an uninterrupted posting: nothing doubled, nothing missing.
TEST_P(LanciaContab, RipresaDaOgniFaseSenzaDoppioni)
{
    const struct {
        const char* modo;
        const char* scadenze;
        const char* fase;      // stored phase
        const char* riprendi;  // resume point
        bool entrataFatta;     // the transit entry was committed before the stop
        bool trasferita;       // and transferred
        bool scadenzeFatte;    // the open items were committed (in mode "D" with the transfer)
        const char* conti;
    } casi[] = {
        {"A", "S", "1", "1", false, false, false, "transito 1 libro 0 scadenze 1"},
        {"A", "S", "2", "1", true, false, false, "transito 1 libro 0 scadenze 1"},
        {"A", "S", "5", "5", true, false, false, "transito 1 libro 0 scadenze 1"},
        {"A", "S", "6", "6", true, false, true, "transito 1 libro 0 scadenze 1"},
        {"A", "S", "0", "", false, false, false, "transito 1 libro 0 scadenze 1"},
        {"D", "N", "2", "1", true, false, false, "transito 0 libro 1 scadenze 1"},
        {"D", "N", "3", "1", true, true, true, "transito 0 libro 1 scadenze 1"},
        {"D", "N", "4", "5", true, true, true, "transito 0 libro 1 scadenze 1"},
        {"N", "S", "5", "5", false, false, true, "transito 0 libro 0 scadenze 1"},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.modo) + " fase " + caso.fase);
        Fattura(++numRif);
        Parametro("Fat.ContFatt", QString::fromLatin1(caso.modo));
        Parametro("Fat.FattCreaScad", QString::fromLatin1(caso.scadenze));
        if (caso.entrataFatta || caso.scadenzeFatte) {
            // What the interrupted run had committed: the same run up to the
            // step reached (an entry not yet transferred: mode "A"), the invoice back at "S".
            const bool soloEntrata = QString::fromLatin1(caso.modo) == u"D" && !caso.trasferita;
            Lancia(soloEntrata ? QStringLiteral("A") : QString::fromLatin1(caso.modo),
                   QString::fromLatin1(caso.scadenze));
            if (!caso.scadenzeFatte) Esegui(QStringLiteral("DELETE FROM Scadenze WHERE NumProt = %1").arg(numRif));
            Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'S', AnnoCont = 0, NumCont = 0 WHERE NumRif = %1")
                       .arg(numRif));
            Parametro("Fat.ContFatt", QString::fromLatin1(caso.modo));
            Parametro("Fat.FattCreaScad", QString::fromLatin1(caso.scadenze));
        }
        LockA(numRif, QString::fromLatin1(caso.fase));
        Riprendi(numRif, QString::fromLatin1(caso.riprendi));
        EXPECT_EQ(Conti(numRif), QString::fromLatin1(caso.conti));
        EXPECT_EQ(Fat(numRif).left(1), QStringLiteral("C"));
        if (QString::fromLatin1(caso.modo) == u"D") {
            EXPECT_EQ(Fat(numRif), QStringLiteral("C ") + Principale(numRif));
        }
        EXPECT_EQ(Lock(), 0);
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
    }
}

// The selection is read when the run starts: an invoice that another
// workstation posted meanwhile is found posted once locked, and left alone.
TEST_P(LanciaContab, FatturaContabilizzataAltroveNonERipetuta)
{
    Fattura(1);
    Fattura(2);
    m_menu.allaLettura = [this](const QString& chiave) {
        if (chiave == u"CauCon.CausFatt")
            Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'C', AnnoCont = 2024, NumCont = 99 WHERE NumRif = 2"));
    };
    Lancia(QStringLiteral("A"));
    m_menu.allaLettura = nullptr;
    EXPECT_EQ(Conti(1), QStringLiteral("transito 1 libro 0 scadenze 0"));
    EXPECT_EQ(Conti(2), QStringLiteral("transito 0 libro 0 scadenze 0"));
    EXPECT_EQ(Fat(2), QStringLiteral("C 2024 99"));
    EXPECT_EQ(Lock(), 0);
    EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
}

// The invoices' rows are read a page at a time: across pages every invoice
// is posted once, in the selection's order (by date, here the reverse of the
// numbers), each with its own main registration. An invoice posted elsewhere
// before its page is read is missing from the page; one posted after is found
// posted under its lock: both are left alone.
TEST_P(LanciaContab, OltreUnaPaginaOgniFatturaUnaVoltaNellOrdineDellaSelezione)
{
    constexpr int kFatture = 53;
    const int primaPagina = 40, secondaPagina = 2;
    for (int n = 1; n <= kFatture; ++n) Fattura(n, {{"DataDoc", QDate(2024, 6, 30).addDays(-n)}});
    m_menu.allaLettura = [this](const QString& chiave) {
        if (chiave == u"CauCon.CausFatt")
            Esegui(QStringLiteral("UPDATE FatTest SET Stato = 'C', AnnoCont = 2024, NumCont = 99 WHERE NumRif IN "
                                  "(%1, %2) AND Stato = 'S'")
                       .arg(primaPagina)
                       .arg(secondaPagina));
    };
    Lancia(QStringLiteral("D"));
    m_menu.allaLettura = nullptr;
    long precedente = 0;
    for (int n = kFatture; n >= 1; --n) {
        SCOPED_TRACE(n);
        if (n == primaPagina || n == secondaPagina) {
            EXPECT_EQ(Fat(n), QStringLiteral("C 2024 99"));
            EXPECT_EQ(Conti(n), QStringLiteral("transito 0 libro 0 scadenze 0"));
            continue;
        }
        const QString principale = Principale(n);
        EXPECT_EQ(Fat(n), QStringLiteral("C ") + principale);
        EXPECT_EQ(Conti(n), QStringLiteral("transito 0 libro 1 scadenze 1"));
        const long numero = principale.section(u' ', 1).toLong();
        EXPECT_GT(numero, precedente);
        precedente = numero;
    }
    EXPECT_EQ(Lock(), 0);
    EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
}

// What the run tells the user, text by text.
TEST_P(LanciaContab, Messaggi)
{
    Lancia(QStringLiteral("A"));
    EXPECT_EQ(m_msg.Ultimo().testo, QStringLiteral("Non ci sono fatture da elaborare"));

    Esegui(QStringLiteral("UPDATE TaBolli SET CodEseBollo = NULL, ContoBol = ''"));
    Fattura(1);
    Lancia(QStringLiteral("A"));
    EXPECT_EQ(m_msg.Ultimo().testo, QStringLiteral("Tabella Bolli: Manca codice esenzione per bolli e  conto bolli"));
    EXPECT_EQ(Fat(1), QStringLiteral("S 0 0"));
    Esegui(QStringLiteral("UPDATE TaBolli SET CodEseBollo = 'E15', ContoBol = '000010'"));

    // Withholding without a causal or account of its own: both warnings at the end.
    Parametro("CauCon.ContoRitAccVen", QString());
    Fattura(2, {{"PercRitAcc", 20.0}});
    Esegui(QStringLiteral("UPDATE FatDett SET SoggRitAcc = 'S' WHERE NumRif = 2"));
    Lancia(QStringLiteral("A"));
    const QStringList testi = m_msg.Testi().mid(m_msg.Testi().size() - 2);
    EXPECT_EQ(testi, (QStringList{"Manca la causale per la ritenuta d'acconto: usata quella per gli acconti clienti\r\n"
                                  "Si consiglia di correggere i movimenti delle ritenute d'acconto\r\n"
                                  "e di inserire la causale nella tabella causali comuni",
                                  "Manca il conto per la ritenuta d'acconto: usata quella per gli acconti clienti\r\n"
                                  "Si consiglia di correggere i movimenti delle ritenute d'acconto\r\n"
                                  "e di inserire il conto nella tabella conti comuni"}));
    EXPECT_EQ(Fat(2).left(1), QStringLiteral("C"));

    // A foreign invoice without its rate is left alone, named.
    Fattura(3, {{"Moneta", "USD"}, {"Cambio", 0.0}});
    Lancia(QStringLiteral("A"));
    EXPECT_EQ(m_msg.Ultimo().testo, QStringLiteral("Fattura in USD senza cambio, non contabilizzata: rif.2024/3"));
    EXPECT_EQ(Fat(3), QStringLiteral("S 0 0"));
    Esegui(QStringLiteral("UPDATE FatTest SET Cambio = 1.1 WHERE NumRif = 3"));

    // A journal row held by another user: "Esci" ends the run with the error count set.
    LockA(3, QStringLiteral("0"));
    Esegui(QStringLiteral("UPDATE LockGest SET Utente = 'giulia'"));
    m_msg.Rispondi(2);
    Lancia(QStringLiteral("A"));
    EXPECT_EQ(m_msg.Testi().mid(m_msg.Testi().size() - 2),
              (QStringList{"Fattura in uso da giulia", "(contab. fatt.) Errori: "}));
    EXPECT_EQ(Fat(3), QStringLiteral("S 0 0"));
    EXPECT_EQ(Lock(), 1);
}

// A posting writes only the tables of its mode; un-posting the invoices
// afterwards gives back every table as it was before the posting, except
// the progressives the posting created, which stay at zero.
TEST_P(LanciaContab, ScriveSoloLeSueTabelleELoStornoRiportaTuttoComePrima)
{
    const struct {
        const char* modo;
        const char* scadenze;
        const char* cambiate;
    } casi[] = {
        {"N", "N", "fattest"},
        {"N", "S", "fattest scadenze"},
        {"A", "N", "fattest movpndettfatt movpnivafatt movpntesfatt"},
        {"A", "S", "fattest movpndettfatt movpnivafatt movpntesfatt scadenze"},
        {"D", "N", "fattest movpndett movpniva movpntes pdcprog scadenze"},
        {"X", "S", "fattest movpndettfatt movpnivafatt movpntesfatt"},
        {"D", "S", "fattest movpndett movpniva movpntes pdcprog scadenze"},
    };
    // Each case posts every printed invoice (those of the earlier cases, back
    // to printed, again) and takes them all back.
    // The progressives as they stand: account and year -> "dare/avere", all other columns included.
    const auto progressivi = [](const QStringList& righe) {
        QMap<QString, QString> conti;
        for (const QString& riga : righe) {
            QStringList chiave, importi;
            for (const QString& colonna : riga.split(u'|'))
                (colonna.startsWith(u"progr") ? importi : chiave) << colonna;
            conti.insert(chiave.join(u'|'), importi.join(u'|'));
        }
        return conti;
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo + std::string(" ") + caso.scadenze);
        // Printed invoices carry no ledger reference (0), which is what the un-posting writes back.
        const Valori nonContabilizzata{{"AnnoCont", 0}, {"NumCont", 0}};
        Fattura(++numRif, Valori{{"Acconto", 20.0}} + nonContabilizzata);
        Fattura(++numRif, Valori{{"Pagamento", "RIM"}} + nonContabilizzata);
        Fattura(++numRif, nonContabilizzata, {100.0, 250.0, 30.5});
        const Istantanea prima = FotografaTabelle(Db(), Conn());
        Lancia(QString::fromLatin1(caso.modo), QString::fromLatin1(caso.scadenze));
        const Istantanea contabilizzate = FotografaTabelle(Db(), Conn());
        EXPECT_EQ(TabelleCambiate(prima, contabilizzate).join(u' ').toStdString(), caso.cambiate);
        for (int n = numRif - 2; n <= numRif; ++n) EXPECT_EQ(Fat(n).left(1), QStringLiteral("C"));

        AvanzamentoNullo avanzamento;
        scDeContabFat storno(avanzamento, Azienda());
        storno.oiAnno = 2024;
        storno.olNumRifA = numRif;
        storno.LanciaDeContab();
        EXPECT_FALSE(storno.obErrore || storno.obWarning) << storno.osErrori.toStdString();
        const Istantanea dopo = FotografaTabelle(Db(), Conn());
        QStringList cambiate = TabelleCambiate(prima, dopo);
        if (cambiate.removeAll(QStringLiteral("pdcprog")) > 0) {
            const auto daPrima = progressivi(prima.value(QStringLiteral("pdcprog")));
            const auto daDopo = progressivi(dopo.value(QStringLiteral("pdcprog")));
            for (auto it = daDopo.cbegin(); it != daDopo.cend(); ++it) {
                if (daPrima.contains(it.key())) {
                    EXPECT_EQ(it.value().toStdString(), daPrima.value(it.key()).toStdString())
                        << it.key().toStdString();
                } else {
                    EXPECT_EQ(it.value().toStdString(), "progrdare=0|progravere=0") << it.key().toStdString();
                }
            }
            EXPECT_GE(daDopo.size(), daPrima.size());
        }
        EXPECT_EQ(cambiate.join(u' ').toStdString(), "");
        for (const QString& tabella : cambiate) {
            QStringList diverse;
            for (const QString& riga : dopo.value(tabella))
                if (!prima.value(tabella).contains(riga)) diverse << QStringLiteral("+ ") + riga;
            for (const QString& riga : prima.value(tabella))
                if (!dopo.value(tabella).contains(riga)) diverse << QStringLiteral("- ") + riga;
            ADD_FAILURE() << tabella.toStdString() << "\n" << diverse.mid(0, 6).join(u'\n').toStdString();
        }
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
    }
}

// A foreign invoice whose causal keeps the currency gets its open items in
// that currency, in mode "A" from the run and in mode "D" from the transfer.
TEST_P(LanciaContab, ScadenzeInValuta)
{
    Parametro("CauCon.CausFatt", "VD");
    Esegui(QStringLiteral("UPDATE Monete SET Operatore = '/' WHERE Moneta = 'USD'"));
    const struct {
        const char* modo;
        const char* scadenze;
    } casi[] = {{"A", "S"}, {"D", "N"}};
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo);
        // 100 USD and 22 of VAT at 1.1.
        Fattura(++numRif, {{"Moneta", "USD"}, {"Cambio", 1.1}, {"Pagamento", "RD"}});
        Lancia(QString::fromLatin1(caso.modo), QString::fromLatin1(caso.scadenze));
        QSqlQuery q(Db().Database(Conn()));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Moneta, Cambio, ImportoScad, ImportoScadEuro FROM Scadenze WHERE "
                                          "Tipo = '3' AND NumProt = %1")
                               .arg(numRif)));
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString() + u' ' + QString::number(q.value(1).toDouble()) + u' '
                         + Currency::fromVariant(q.value(2)).toString() + u' '
                         + Currency::fromVariant(q.value(3)).toString();
        EXPECT_EQ(righe, QStringList{QStringLiteral("USD 1.1 122 110.91")});
        EXPECT_EQ(Fat(numRif).left(1), QStringLiteral("C"));
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
    }
}

// An invoice posted in mode "A" with its open items keeps them when a later
// run in mode "D" transfers its transit entry: they get its ledger number and
// are not made again, so the customer owes once and the un-posting removes
// them all.
TEST_P(LanciaContab, LeScadenzeNonRaddoppianoQuandoCambiaIlModo)
{
    // "rata numReg" of the invoice's open items.
    const auto scadenze = [&](int numRif) {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT Rata, NumReg FROM Scadenze WHERE NumProt = %1 ORDER BY Rata").arg(numRif));
        QStringList righe;
        while (q.next()) righe << q.value(0).toString() + u' ' + q.value(1).toString();
        return righe;
    };
    // The main registration of the invoice in `tabella`.
    const auto registrazione = [&](const QString& tabella, int numRif) {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT NumReg FROM %1 WHERE NumRifFat = %2 AND IvaPerCassa IS NOT NULL")
                   .arg(tabella)
                   .arg(numRif));
        return q.next() ? q.value(0).toString() : QString();
    };
    // One open item per instalment, each with the registration number given.
    const auto rate = [](qsizetype quante, const QString& numReg) {
        QStringList righe;
        for (qsizetype rata = 1; rata <= quante; ++rata) righe << QString::number(rata) + u' ' + numReg;
        return righe;
    };
    Fattura(1, {{"Pagamento", "TR2"}});
    Lancia(QStringLiteral("A"), QStringLiteral("S"));
    const QString transito = registrazione(QStringLiteral("MovPnTesFatt"), 1);
    ASSERT_FALSE(transito.isEmpty());
    const qsizetype quante = scadenze(1).size();
    ASSERT_GT(quante, 0);
    EXPECT_EQ(scadenze(1), rate(quante, u'-' + transito));

    Fattura(2, {{"Pagamento", "TR2"}});
    Lancia(QStringLiteral("D"), QStringLiteral("S"));
    const QString prima = registrazione(QStringLiteral("MovPnTes"), 1);
    ASSERT_FALSE(prima.isEmpty());
    EXPECT_EQ(scadenze(1), rate(quante, prima));
    EXPECT_EQ(scadenze(2), rate(quante, registrazione(QStringLiteral("MovPnTes"), 2)));
    EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();

    AvanzamentoNullo avanzamento;
    scDeContabFat storno(avanzamento, Azienda());
    storno.oiAnno = 2024;
    storno.LanciaDeContab();
    EXPECT_FALSE(storno.obErrore || storno.obWarning) << storno.osErrori.toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM Scadenze")), 0);
    EXPECT_EQ(Fat(1).left(1), QStringLiteral("S"));
    EXPECT_EQ(Fat(2).left(1), QStringLiteral("S"));
}

// A phase that cannot be written stops the posting at its invoice, with the
// error: the step it belongs to is undone with it, the journal row keeps the
// phase the steps before committed and their work, the invoices after it are
// left alone, and once the fault is gone a resume from that phase finishes
// the invoice.
TEST_P(LanciaContab, UnaFaseNonScrittaFermaLaContabilizzazione)
{
    const struct {
        const char* fase;      // the phase that cannot be written
        const char* rimasta;   // the phase the journal row keeps
        const char* riprendi;  // the resume point of that phase
        const char* conti;     // the invoice after the stop
    } casi[] = {
        {"1", "0", "", "transito 0 libro 0 scadenze 0"},
        {"2", "0", "", "transito 0 libro 0 scadenze 0"},
        {"6", "2", "1", "transito 1 libro 0 scadenze 0"},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.fase);
        const int ferma = ++numRif;
        const int dopo = ++numRif;
        Fattura(ferma);
        Fattura(dopo);
        Guasto(QStringLiteral("LockGest"), QStringLiteral("NEW.Stato = '%1'").arg(QLatin1String(caso.fase)),
               QStringLiteral("UPDATE"));
        Lancia(QStringLiteral("A"), QStringLiteral("S"));
        TogliGuasti();

        const QString errore = m_msg.Ultimo().testo;
        EXPECT_TRUE(errore.startsWith(QStringLiteral("(contab. fatt.) Errori: Fattura n.rif %1 anno 2024: Fase %2 "
                                                     "non scritta nel giornale: errore n°")
                                          .arg(ferma)
                                          .arg(QLatin1String(caso.fase))))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QStringLiteral("guasto iniettato"))) << errore.toStdString();
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM LockGest WHERE NumReg = %1 AND Stato = '%2'")
                            .arg(ferma)
                            .arg(QLatin1String(caso.rimasta))),
                  1);
        EXPECT_EQ(Lock(), 1);
        EXPECT_EQ(Conti(ferma), QString::fromLatin1(caso.conti));
        EXPECT_EQ(Fat(ferma), QStringLiteral("S 0 0"));
        EXPECT_EQ(Conti(dopo), QStringLiteral("transito 0 libro 0 scadenze 0"));
        EXPECT_EQ(Fat(dopo), QStringLiteral("S 0 0"));

        Riprendi(ferma, QString::fromLatin1(caso.riprendi));
        EXPECT_EQ(Conti(ferma), QStringLiteral("transito 1 libro 0 scadenze 1"));
        EXPECT_EQ(Fat(ferma), QStringLiteral("C 0 0"));
        Lancia(QStringLiteral("A"), QStringLiteral("S"));
        EXPECT_EQ(Fat(dopo), QStringLiteral("C 0 0"));
        EXPECT_EQ(Lock(), 0);
    }
}

// The phase observer hears the phases of an invoice's posting, in their order.
TEST_P(LanciaContab, LOsservatoreSenteLeFasiDiUnaContabilizzazioneInOrdine)
{
    Fattura(1);
    QStringList fasi;
    OsservatoreFasi = [&fasi](const QString& tipo, int anno, long numReg, const QString& fase) {
        fasi << QStringLiteral("%1 %2/%3 %4").arg(tipo).arg(anno).arg(numReg).arg(fase);
    };
    Lancia(QStringLiteral("A"), QStringLiteral("S"));
    OsservatoreFasi = nullptr;
    EXPECT_EQ(fasi, QStringList({"F 2024/1 0", "F 2024/1 1", "F 2024/1 2", "F 2024/1 5", "F 2024/1 6"}));
    EXPECT_EQ(Fat(1), QStringLiteral("C 0 0"));
}

// What one posted invoice commits, whatever its registrations: its journal
// row taken, then each step in one transaction with the phases around it, the
// final update and the row's deletion in the last one. A resume tells apart
// only the states these commits leave: nothing written, transit entry
// written, done.
TEST_P(LanciaContab, OgniFatturaConfermaSoloDoveUnaRipresaDistingueDueStati)
{
    ContaConferme conferme(Db(), Conn());
    if (!conferme.Attivo()) GTEST_SKIP() << "i commit si contano su SQLite";
    const struct {
        const char* modo;
        const char* scadenze;
        long perFattura;
    } casi[] = {
        {"N", "N", 2}, {"N", "S", 2}, {"A", "N", 2}, {"A", "S", 3}, {"D", "N", 3},
    };
    int numRif = 0;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.modo + std::string(caso.scadenze));
        Fattura(++numRif, {{"Acconto", 20.0}});
        Fattura(++numRif);
        conferme.Azzera();
        Lancia(QString::fromLatin1(caso.modo), QString::fromLatin1(caso.scadenze));
        EXPECT_EQ(conferme.Numero(), 2 * caso.perFattura);
        EXPECT_EQ(Lock(), 0);
        EXPECT_EQ(Fat(numRif).left(1), QStringLiteral("C"));
        EXPECT_TRUE(m_msg.Testi().isEmpty()) << m_msg.Testi().join(u'|').toStdString();
    }
}

ISTANZIA_SU_MOTORE(LanciaContab);

// The company's connection opened while SQLite's temporary files are counted.
class LanciaContabFileTemporanei : public LanciaContab {
protected:
    ContaFileTemporanei m_temporanei;
};

// A run that posts invoice after invoice creates no temporary file for any of
// them: each step's savepoints keep their journal in memory.
TEST_P(LanciaContabFileTemporanei, NessunFileTemporaneoPerFattura)
{
    if (DialettoDb() != Dialetto::Sqlite) GTEST_SKIP() << "i file temporanei sono di SQLite";
    for (int numRif = 1; numRif <= 30; ++numRif) Fattura(numRif, {{"Acconto", 20.0}}, {100.0, 250.5, -40.0});
    Lancia(QStringLiteral("D"), QStringLiteral("S"));
    EXPECT_EQ(Fat(30).left(1), QStringLiteral("C"));
    EXPECT_EQ(Lock(), 0);
    EXPECT_EQ(m_temporanei.Tutti(), 0);
}

ISTANZIA_SU_MOTORE(LanciaContabFileTemporanei);
