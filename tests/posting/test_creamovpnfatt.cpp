/*
 * Runs a table of invoice cases through the posting and checks the registrations each one gives. A
 * case's setup writes parameters and one invoice, the posting then runs on that invoice with the
 * case's causal, and the result must be free of errors, balanced and equal to what is expected
 * under the case's name. The cases share one company, so they are kept apart by invoice number and
 * by settings put back before each setup.
 */
#include "tests/posting/aziendacontab.h"

// Empty because the fixture does the work; the separate type gives these tests a suite name of
// their own to instantiate.
class CreaMovPnFatt : public SuContab {};

TEST_P(CreaMovPnFatt, OgniCasoScriveLaSuaRegistrazioneEBilancia)
{
    struct Caso {
        QString nome, causale;
        // Receives the invoice number to create and runs after the loop's resets, so what it sets
        // holds for its own posting.
        std::function<void(int)> prepara;
        bool erroriAttesi = false;
    };
    const QList<Caso> casi = {
        {"fattura", "V",
         [this](int n) {
             Fattura(n, {{"RifCli", QString(45, u'R')}}, {100.0, 50.0});
         }},
        {"descrizione_aggiuntiva", "V",
         [this](int n) {
             Personale("Fatture", "DescAgg", "S");
             // Joins apostrophes with length: 19 characters plus 30 nines make a reference of 49.
             Fattura(n, {{"RifCli", QStringLiteral("Ordine 'urgente' n.") + QString(30, u'9')}});
         }},
        {"nota_credito_originale", "NC",
         [this](int n) {
             Personale("Fatture", "CopiaOrigInDoc", "S");
             Fattura(n, {{"FattDocumento", "NC"},
                         {"PreDocOrig", "B"},
                         {"NumDocOrig", "0125"},
                         {"DataDocOrig", QDate(2024, 1, 10)}});
         }},
        {"nota_credito_senza_prefisso", "NC",
         [this](int n) {
             Personale("Fatture", "CopiaOrigInDoc", "S");
             // Unlike the case before, the original document has no prefix and its number no
             // leading zero.
             Fattura(n, {{"FattDocumento", "NC"}, {"NumDocOrig", "125"}, {"DataDocOrig", QDate(2024, 1, 10)}});
         }},
        {"dettaglio", "V",
         [this](int n) {
             Fattura(n, {{"FattAccomp", "d"}}, {100.0, 200.0});
         }},
        {"split_payment", "VS", [this](int n) { Fattura(n); }},
        {"iva_per_cassa", "V",
         [this](int n) {
             Parametro("CoGe.IvaCassaAttiva", "A");
             Fattura(n);
         }},
        {"iva_per_cassa_senza_partita_iva", "V",
         [this](int n) {
             Parametro("CoGe.IvaCassaAttiva", "A");
             // Only the customer differs from the previous case.
             Fattura(n, {{"ContoCli", "000002"}});
         }},
        {"iva_per_cassa_reverse_charge", "VR",
         [this](int n) {
             Parametro("CoGe.IvaCassaAttiva", "A");
             Fattura(n);
         }},
        {"omaggi_acconto_abbuono", "V",
         [this](int n) {
             Fattura(n, {{"Acconto", 30.0}, {"Abbuono", 2.0}}, {100.0});
             Riga(n, 2, QStringLiteral("22"), 10.0, {{"Omaggio", "S"}, {"SoggRitAcc", "N"}});
         }},
        {"incasso", "V",
         [this](int n) {
             Fattura(n, {{"Pagamento", "RIM"}, {"CentroDiCosto", "CDC1"}});
         }},
        {"incasso_split_payment", "VS",
         [this](int n) {
             Fattura(n, {{"Pagamento", "RIM"}});
         }},
        {"commissioni", "V",
         [this](int n) {
             // The loop does not undo this document type or the setting below, so both remain for
             // the later cases.
             Inserisci(QStringLiteral("FattDocumenti"), {{"FattDocumento", "FC"}, {"Segno", "+"}});
             Personale("TiskenCont", "FattCommerc", "fc");
             Fattura(n, {{"FattDocumento", "FC"}, {"Peso", 100.0}}, {1000.0});
             Riga(n, 2, QStringLiteral("E2"), 200.0, {{"SoggRitAcc", "N"}});
         }},
        {"trasportatore_novembre_trimestrale", "VT",
         [this](int n) {
             Fattura(n, {{"DataDoc", QDate(2024, 11, 15)}, {"PreDoc", "T"}});
         }},
        {"trasportatore_marzo_mensile", "VT",
         [this](int n) {
             Fattura(n, {{"DataDoc", QDate(2024, 3, 20)}});
         }},
        {"periodo_proprio", "VT",
         [this](int n) {
             Fattura(n, {{"PeriodoIva", 5}, {"AnnoIva", 2024}});
         }},
    };
    int numRif = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome.toStdString());
        // Without these resets the "S" set by the second case would still hold in the third, and
        // the "A" of the iva_per_cassa cases in omaggi_acconto_abbuono.
        m_menu.parametri.remove(QStringLiteral("Personal.Fatture.§DescAgg"));
        m_menu.parametri.remove(QStringLiteral("Personal.Fatture.§CopiaOrigInDoc"));
        Parametro("CoGe.IvaCassaAttiva", "N");
        // Numbers follow the table, 1 for "fattura" to 16 for "periodo_proprio"; a case inserted
        // midway shifts those after it.
        caso.prepara(++numRif);
        const Esito e = Registra(numRif, caso.causale);
        EXPECT_EQ(e.nerr, 0) << e.err.toStdString();
        EXPECT_EQ(Sbilanciate(numRif), QStringList());
        ConfrontaAtteso(caso.nome, Movimenti(numRif));
    }
}

ISTANZIA_SU_MOTORE(CreaMovPnFatt);
