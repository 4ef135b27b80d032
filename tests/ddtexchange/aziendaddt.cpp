/*
 * Builds the DDT company on top of the export company and can empty it again to play the receiving
 * side. SetUp first adds the extra columns, then inserts the masters, then each document as a
 * header followed by its expenses, rows and levels. The documents differ in state, date, lock and
 * transfer mark, so that an export has a reason to take or leave each of them.
 */
#include "tests/ddtexchange/aziendaddt.h"

#include "platform/util/utilcomuni.h"

#include <QDate>
#include <QDateTime>

void SuDdt::SetUp()
{
    SuEsportazioni::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the
    // statements below would run on a company that was not prepared.
    if (IsSkipped()) return;
    Esegui("ALTER TABLE DdtSpese ADD COLUMN NotaSpesa VARCHAR");
    Esegui("ALTER TABLE DdtLiv ADD COLUMN Lotto VARCHAR");
    Esegui("ALTER TABLE DdtLivApp ADD COLUMN Lotto VARCHAR");
    Inserisci("Articoli",
              {{"Articolo", "ART1"}, {"Descrizione", "Maglia"}, {"LivGruppo1", "TG"}, {"LivGruppo2", "CO"}});
    for (const char* l : {"S", "M", "L"}) Inserisci("LivComp", {{"LivGruppo", "TG"}, {"Livello", l}});
    for (const char* l : {"ROSSO", "BLU"}) Inserisci("LivComp", {{"LivGruppo", "CO"}, {"Livello", l}});
    Inserisci("ArtUnitaMisura", {{"ArtUM", "PZ"}});
    Inserisci("Spese", {{"Spesa", "TR"}, {"Descrizione", "Trasporto"}});

    const auto testata = [&](int anno, int numRif, QDate data, const QVariant& stato, const QVariant& trasferito) {
        // The totals are the same for each header, 100 plus 22% VAT giving 122, and do not follow
        // the rows: those of 2024/1 add up to 95.25.
        Inserisci("DdtTest",
                  {{"Anno", anno},      {"NumRif", numRif},     {"DataRif", data},   {"FattDocumento", "FT"},
                   {"NumDoc", numRif},  {"DataDoc", data},      {"Stato", stato},    {"GruppoCli", "06"},
                   {"MastroCli", "01"}, {"ContoCli", "000001"}, {"Tipo", "3"},       {"Iva", "22"},
                   {"Moneta", "Euro"},  {"Cambio", 1.0},        {"Acconto", -12.5},  {"Colli", 3},
                   {"Peso", 10.25},     {"TotMerce", 100.0},    {"TotDocum", 122.0}, {"Trasferito", trasferito}});
    };
    const auto riga = [&](int anno, int numRif, int rigDet, const ValoriRiga& altro) {
        // RigLiv repeats RigDet, and it is the number by which the level rows point to their
        // detail row.
        ValoriRiga v{{"Anno", anno}, {"NumRif", numRif}, {"RigDet", rigDet}, {"RigLiv", rigDet}};
        v += altro;
        Inserisci("DdtDett", v);
    };
    testata(2024, 1, QDate(2024, 3, 15), "S", QVariant());
    // The condition has no year, so it relies on 2024/1 being the only document with number 1.
    Db().Execute(Conn(), QStringLiteral("UPDATE DdtTest SET Nota = ")
                             + UtilComuni::ValoreSql(QString::fromUtf8("Consegna € 5\r\npiano § 2"), TipoTesto)
                             + QStringLiteral(" WHERE NumRif = 1"));
    // Riga 2 goes in before Riga 1, so a reader that relies on insertion order gets them reversed.
    Inserisci("DdtSpese", {{"Anno", 2024},
                           {"NumRif", 1},
                           {"Riga", 2},
                           {"Spesa", "TR"},
                           {"Iva", "22"},
                           {"Importo", 7.5},
                           {"NotaSpesa", "urgente"}});
    Inserisci("DdtSpese", {{"Anno", 2024},
                           {"NumRif", 1},
                           {"Riga", 1},
                           {"Spesa", "TR"},
                           {"Iva", "22"},
                           {"Percentuale", 0.00001},
                           {"Importo", 2.0}});
    // The total is stored, not computed: 3 × 33.3333 would give 99.9999 and not 100.
    riga(2024, 1, 1,
         {{"TipoRiga", "A"},
          {"Articolo", "ART1"},
          {"Descrizione", "Maglia"},
          {"UM", "PZ"},
          {"Qta", 3.0},
          {"FatCon", 1.0},
          {"ValUnitario", 33.3333},
          {"ValTotale", 100.0},
          {"Iva", "22"},
          {"Colli", 3}});
    // The level quantities 1.0, 1.5 and 0.5 add up to the 3.0 of the row.
    for (const auto& [l1, l2, q] :
         {std::tuple{"L", "BLU", 1.0}, std::tuple{"M", "ROSSO", 1.5}, std::tuple{"S", "BLU", 0.5}}) {
        Inserisci("DdtLiv", {{"Anno", 2024},
                             {"NumRif", 1},
                             {"RigLiv", 1},
                             {"Livello1", l1},
                             {"Livello2", l2},
                             {"Qta", q},
                             {"Lotto", "LT9"}});
    }
    riga(2024, 1, 2, {{"TipoRiga", "D"}, {"Descrizione", "Sconto reso"}, {"ValTotale", -4.75}});
    testata(2024, 2, QDate(2024, 3, 16), "S", QVariant());
    Inserisci("DdtSpese", {{"Anno", 2024}, {"NumRif", 2}, {"Riga", 1}, {"Spesa", "TR"}, {"Importo", 1.0}});
    testata(2024, 3, QDate(2024, 3, 17), "S", QVariant());
    riga(2024, 3, 1, {{"TipoRiga", "D"}, {"Descrizione", "tre"}});
    Inserisci("LockGest", {{"Tipo", "D"}, {"Anno", 2024}, {"NumReg", 3}, {"Stato", "0"}, {"Gestione", "D"}});
    // The null state means not printed, and the April date keeps this document out of an export
    // that ends on 31/03/2024.
    testata(2024, 4, QDate(2024, 4, 20), QVariant(), QVariant());
    riga(2024, 4, 1, {{"TipoRiga", "D"}, {"Descrizione", "quattro"}});
    testata(2023, 9, QDate(2023, 12, 10), "E", "S");
    riga(2023, 9, 1, {{"TipoRiga", "D"}, {"Descrizione", "nove"}});
}

void SuDdt::SvuotaDdt()
{
    // DdtCaricati is emptied too, because documents recorded there as loaded would be skipped when
    // their file is imported.
    for (const char* t : {"DdtTest", "DdtSpese", "DdtDett", "DdtLiv", "DdtDettApp", "DdtLivApp", "DdtMatr",
                          "DdtMatrApp", "LockGest", "DdtCaricati"}) {
        Esegui(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }
}
