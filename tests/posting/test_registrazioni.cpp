#include "tests/posting/aziendacontab.h"

#include <QSqlQuery>

class Registrazioni : public SuContab {
protected:
    long Transito()
    {
        return Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt"))
               + Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnDettFatt"))
               + Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnIvaFatt"));
    }
};

// An invoice with every registration: a fault injected into each of them in
// turn leaves no row of the invoice, and the error line names it.
TEST_P(Registrazioni, UnGuastoInOgniRegistrazioneNonLasciaNulla)
{
    Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FC"}, {"Segno", "+"}});
    Personale("TiskenCont", "FattCommerc", "FC");
    Fattura(1, {{"FattDocumento", "FC"}, {"Pagamento", "RIM"}, {"Acconto", 30.0}, {"Abbuono", 2.0}}, {100.0});
    Riga(1, 2, QStringLiteral("22"), 10.0, {{"Omaggio", "S"}, {"SoggRitAcc", "N"}});
    auto piede = Calcola(1);
    piede->odRitAcc = C(10);
    piede->odTotPagare = piede->odTotPagare - C(10);
    const struct {
        const char* dove;
        const char* tabella;
        const char* condizione;
    } guasti[] = {
        {"testata principale", "MovPnTesFatt", "NEW.Causale = 'V'"},
        {"righe IVA", "MovPnIvaFatt", "NEW.RigaIva = 1"},
        {"riga cliente", "MovPnDettFatt", "NEW.RigReg = 1 AND NEW.TipoPartita = '3' AND NEW.TipoCPartita IS NULL"},
        {"riga conto IVA", "MovPnDettFatt", "NEW.Forzatura = 'I'"},
        {"omaggi", "MovPnTesFatt", "NEW.Causale = 'OMA'"},
        {"acconto", "MovPnDettFatt", "NEW.GruppoPartita = '06' AND NEW.MastroPartita = '05'"},
        {"abbuono", "MovPnDettFatt", "NEW.GruppoPartita = '07' AND NEW.MastroPartita = '03'"},
        {"ritenuta", "MovPnDettFatt", "NEW.GruppoPartita = '06' AND NEW.MastroPartita = '07'"},
        {"incasso", "MovPnTesFatt", "NEW.Causale = 'INC'"},
        {"diritti di commissione", "MovPnDettFatt", "NEW.GruppoPartita = '08' AND NEW.MastroPartita = '02'"},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.dove);
        Guasto(QString::fromLatin1(g.tabella), QString::fromLatin1(g.condizione));
        const Esito e = Registra(1, QStringLiteral("V"), *piede, *piede, QStringLiteral("Euro"), 1, 0);
        EXPECT_EQ(e.nerr, 1);
        EXPECT_TRUE(e.err.startsWith(QStringLiteral("(creaMovpnFatt) Err. n°"))) << e.err.toStdString();
        EXPECT_FALSE(e.err.contains(u'\n'));
        EXPECT_EQ(Transito(), 0);
        TogliGuasti();
    }
    const Esito e = Registra(1, QStringLiteral("V"), *piede, *piede, QStringLiteral("Euro"), 1, 0);
    EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt")), 7);
    EXPECT_EQ(Sbilanciate(1), QStringList());
}

// Inside the caller's transaction a failure undoes nothing: the rows written
// so far stay for the caller to confirm or undo.
TEST_P(Registrazioni, TransazioneEsternaLasciaLeRigheAlChiamante)
{
    Fattura(1, {{"Pagamento", "RIM"}});
    Guasto(QStringLiteral("MovPnTesFatt"), QStringLiteral("NEW.Causale = 'INC'"));
    auto piede = Calcola(1);
    m_contab->LeggiImpostazioni();
    ASSERT_TRUE(m_contab->ApriFattura(2024, 1));
    const CampiCausale c = m_contab->LeggiCausale(QStringLiteral("V"));
    QString err;
    int nerr = 0;
    bool mancaCaus = true, mancaConto = true, split = false;
    Db().BeginTrans(Conn());
    m_contab->CreaMovPnFatt(*piede, *piede, QStringLiteral("V"), c.InValuta, QStringLiteral("Euro"), 1,
                            QStringLiteral("Euro"), 1, 0, c.IvaGruppo, c.IvaMastro, c.IvaConto, err, nerr, mancaCaus,
                            mancaConto, c.NotaVar, split, true);
    EXPECT_EQ(nerr, 1);
    EXPECT_FALSE(mancaCaus);
    EXPECT_FALSE(mancaConto);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnTesFatt")), 1);
    Db().Rollback(Conn());
    EXPECT_EQ(Transito(), 0);
}

// VAT on the invoice and no VAT account: the registration could not balance,
// so the invoice is refused with the account named and nothing written.
TEST_P(Registrazioni, SenzaContoIvaLaFatturaERifiutata)
{
    Fattura(1);
    auto piede = Calcola(1);
    m_contab->LeggiImpostazioni();
    ASSERT_TRUE(m_contab->ApriFattura(2024, 1));
    QString err = QStringLiteral("prima; ");
    int nerr = 2;
    bool mancaCaus = false, mancaConto = false, split = false;
    m_contab->CreaMovPnFatt(*piede, *piede, QStringLiteral("V"), QStringLiteral("N"), QStringLiteral("Euro"), 1,
                            QStringLiteral("Euro"), 1, 0, QString(), QString(), QString(), err, nerr, mancaCaus,
                            mancaConto, QStringLiteral("N"), split);
    EXPECT_EQ(nerr, 3);
    EXPECT_EQ(err.toStdString(),
              "prima; (creaMovpnFatt) Err. n°1002 : Manca il conto IVA vendite della causale V: indicarlo nella "
              "causale o nei conti comuni (CauCon.GruppoIvaVen, CauCon.MastroIvaVen, CauCon.ContoIvaVen)");
    EXPECT_EQ(Transito(), 0);
}

// The main header's number taken meanwhile: the header takes the next one
// and every row of the main registration carries it.
TEST_P(Registrazioni, NumeroPresoNelFrattempoPassaAlSuccessivo)
{
    Fattura(1);
    // While the header with number 1 is stored, another workstation's header takes 1.
    if (GetParam() == Motore::Sqlite) {
        Esegui(
            QStringLiteral("CREATE TRIGGER occupa BEFORE INSERT ON MovPnTesFatt WHEN NEW.NumReg = 1 AND "
                           "NEW.Causale = 'V' BEGIN INSERT INTO MovPnTesFatt (Anno, NumReg, Causale) VALUES "
                           "(2024, 1, 'ALTRA'); END"));
    } else {
        Esegui(
            QStringLiteral("CREATE FUNCTION occupa() RETURNS trigger AS $$ BEGIN IF NEW.NumReg = 1 AND "
                           "NEW.Causale = 'V' THEN INSERT INTO MovPnTesFatt (Anno, NumReg, Causale) VALUES "
                           "(2024, 1, 'ALTRA'); END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        Esegui(QStringLiteral(
            "CREATE TRIGGER occupa BEFORE INSERT ON MovPnTesFatt FOR EACH ROW EXECUTE FUNCTION occupa()"));
    }
    const Esito e = Registra(1);
    EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
    EXPECT_EQ(e.numRegPrinc, 2);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnDettFatt WHERE NumReg = 2")), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnIvaFatt WHERE NumReg = 2")), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM MovPnDettFatt WHERE NumReg <> 2")), 0);
}

// Withholding tax and a non-taxable pension-fund contribution move off the
// customer; the causal and account fall back as the parameters allow.
TEST_P(Registrazioni, RitenutaECassaPrevidenza)
{
    const struct Caso {
        const char* nome;
        const char* causale;
        double ritenuta, cassa;
        bool noImpon;
        const char* parametroVuoto;  // a parameter emptied for the case
        QStringList righe;           // of the registration after the main one
        bool mancaCaus, mancaConto;
    } casi[] = {
        {"ritenuta dalla causale",
         "VW",
         10,
         0,
         false,
         "",
         {"1 1 06.08.000001 D 10/10 c 06.01.000001", "2 3 06.01.000001 A 10/10 c 06.08.000001"},
         false,
         false},
        {"ritenuta e cassa",
         "VW",
         10,
         40,
         true,
         "",
         {"1 1 06.08.000001 D 10/10 c 06.01.000001", "2 1 06.10.000001 D 40/40 c 06.01.000001",
          "3 3 06.01.000001 A 50/50"},
         false,
         false},
        {"sola cassa",
         "VW",
         0,
         40,
         true,
         "",
         {"1 1 06.10.000001 D 40/40 c 06.01.000001", "2 3 06.01.000001 A 40/40 c 06.10.000001"},
         false,
         false},
        {"cassa imponibile", "VW", 0, 40, false, "", {}, false, false},
        {"causale degli acconti",
         "V",
         10,
         0,
         false,
         "",
         {"1 3 06.01.000001 A 10/10 c 06.07.000001", "2 1 06.07.000001 D 10/10 c 06.01.000001"},
         true,
         false},
        {"conto degli acconti",
         "V",
         10,
         0,
         false,
         "CauCon.ContoRitAccVen",
         {"1 3 06.01.000001 A 10/10 c 06.05.000001", "2 1 06.05.000001 D 10/10 c 06.01.000001"},
         true,
         true},
        {"nessuna causale", "V", 10, 0, false, "CauCon.CausAnticipi", {}, true, false},
        {"ritenuta negativa e cassa",
         "VW",
         -5,
         40,
         true,
         "",
         {"1 1 06.10.000001 D 40/40 c 06.01.000001", "2 3 06.01.000001 A 40/40 c 06.10.000001"},
         false,
         false},
    };
    int numRif = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const QString vuoto = QString::fromLatin1(caso.parametroVuoto);
        const QVariant prima = m_menu.parametri.value(vuoto);
        if (!vuoto.isEmpty()) Parametro(vuoto, QString());
        // Without the advances causal the gifts, advance and discount have none either: none here.
        Fattura(++numRif);
        auto piede = Calcola(numRif);
        piede->odRitAcc = C(caso.ritenuta);
        piede->ouTotCassaPrev = C(caso.cassa);
        piede->obCassaPrevNoImpon = caso.noImpon;
        piede->osCassaPrevGruppo = QStringLiteral("06");
        piede->osCassaPrevMastro = QStringLiteral("10");
        piede->osCassaPrevConto = QStringLiteral("000001");
        const Esito e =
            Registra(numRif, QString::fromLatin1(caso.causale), *piede, *piede, QStringLiteral("Euro"), 1, 0);
        EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
        EXPECT_EQ(e.mancaCaus, caso.mancaCaus);
        EXPECT_EQ(e.mancaConto, caso.mancaConto);
        EXPECT_EQ(Righe(numRif, 1), caso.righe);
        EXPECT_EQ(Sbilanciate(numRif), QStringList());
        if (!vuoto.isEmpty()) Parametro(vuoto, prima);
    }
}

// A credit note mirrors every side of the secondary registrations; the
// rows on the causal's principal side come first.
TEST_P(Registrazioni, NotaDiCreditoRovesciaILati)
{
    Fattura(1, {{"FattDocumento", "NC"}, {"Pagamento", "RIM"}, {"Acconto", 30.0}});
    auto piede = Calcola(1);
    piede->odRitAcc = C(10);
    const Esito e = Registra(1, QStringLiteral("NC"), *piede, *piede, QStringLiteral("Euro"), 1, 0);
    EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
    // Advance: causal "ANT" (side "A") agrees with a credit note, so its own account comes first.
    EXPECT_EQ(Righe(1, 1),
              (QStringList{"1 1 06.05.000001 A 30/30 c 06.01.000001", "2 3 06.01.000001 D 30/30 c 06.05.000001"}));
    // Withholding: the advances causal again ("CauCon.CausRit" empty), row A first.
    EXPECT_EQ(Righe(1, 2),
              (QStringList{"1 1 06.07.000001 A 10/10 c 06.01.000001", "2 3 06.01.000001 D 10/10 c 06.07.000001"}));
    // Collection: "INC" (side "D") disagrees with a credit note, the customer's row comes first.
    EXPECT_EQ(Righe(1, 3), (QStringList{"1 3 06.01.000001 D " + piede->odTotPagare.toString() + "/"
                                            + piede->odTotPagare.toString() + " c 05.02.000001",
                                        "2 1 05.02.000001 A " + piede->odTotPagare.toString() + "/"
                                            + piede->odTotPagare.toString() + " c 06.01.000001"}));
    EXPECT_EQ(Sbilanciate(1), QStringList());
}

ISTANZIA_SU_MOTORE(Registrazioni);
