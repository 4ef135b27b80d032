/*
 * Supplies the table names of a document family, either from three fixed sets or from the
 * program's globals, and can put a set back into those globals. Corrente and RendiCorrente are the
 * two directions of one copy over the same fourteen fields. A caller can therefore keep the result
 * of Corrente, make another family current, and later call RendiCorrente on the kept value to
 * return to the first.
 */
#include "frame/core/famigliadocumento.h"

#include "frame/core/tabelledocumento.h"

FamigliaDocumento FamigliaDocumento::Ddt()
{
    // Designated initialisers must follow the order in which the fields are declared. The three Fe
    // fields are not named here and stay at their defaults.
    return {.Testata = QStringLiteral("DdtTest"),
            .Dettagli = QStringLiteral("DdtDett"),
            .DettagliApp = QStringLiteral("DdtDettApp"),
            .Livelli = QStringLiteral("DdtLiv"),
            .LivelliApp = QStringLiteral("DdtLivApp"),
            .Spese = QStringLiteral("DdtSpese"),
            .Numerazione = QStringLiteral("NumerDdt"),
            .Matricole = QStringLiteral("DdtMatr"),
            .MatricoleApp = QStringLiteral("DdtMatrApp"),
            .Rintraccia = QStringLiteral("DdtRintraccia"),
            .RintracciaApp = QStringLiteral("DdtRintracciaApp")};
}

// The only fixed set that fills the Fe fields. Its numbering table is the one Ddt names too, and
// its tracing tables start with "Fatt", not "Fat" like the others.
FamigliaDocumento FamigliaDocumento::Fatture()
{
    return {.Testata = QStringLiteral("FatTest"),
            .Dettagli = QStringLiteral("FatDett"),
            .DettagliApp = QStringLiteral("FatDettApp"),
            .Livelli = QStringLiteral("FatLiv"),
            .LivelliApp = QStringLiteral("FatLivApp"),
            .Spese = QStringLiteral("FatSpese"),
            .Numerazione = QStringLiteral("NumerDdt"),
            .Matricole = QStringLiteral("FatMatr"),
            .MatricoleApp = QStringLiteral("FatMatrApp"),
            .Rintraccia = QStringLiteral("FattRintraccia"),
            .RintracciaApp = QStringLiteral("FattRintracciaApp"),
            .TestataFe = QStringLiteral("FatTestFe"),
            .DettagliFe = QStringLiteral("FatDetFe"),
            .DettagliFeApp = QStringLiteral("FatDetFeApp")};
}

FamigliaDocumento FamigliaDocumento::MovimentiMagazzino()
{
    // This family names no Spese, no Numerazione and no Fe tables, so code that works on any
    // family has to allow for those fields being unset.
    return {.Testata = QStringLiteral("MovMagTes"),
            .Dettagli = QStringLiteral("MovMagDett"),
            .DettagliApp = QStringLiteral("MovMagDettApp"),
            .Livelli = QStringLiteral("MovMagLiv"),
            .LivelliApp = QStringLiteral("MovMagLivApp"),
            .Matricole = QStringLiteral("MovMagMatr"),
            .MatricoleApp = QStringLiteral("MovMagMatrApp"),
            .Rintraccia = QStringLiteral("MovMagRintraccia"),
            .RintracciaApp = QStringLiteral("MovMagRintracciaApp")};
}

FamigliaDocumento FamigliaDocumento::Corrente()
{
    // A field added to the family must be added both here and in RendiCorrente, or a saved and
    // restored family would lose it.
    return {.Testata = gsTabTesta,
            .Dettagli = gsTabDett,
            .DettagliApp = gsTabDettApp,
            .Livelli = gsTabLiv,
            .LivelliApp = gsTabLivApp,
            .Spese = gsTabSpese,
            .Numerazione = gsTabNumer,
            .Matricole = gsTabMatr,
            .MatricoleApp = gsTabMatrApp,
            .Rintraccia = gsTabRintraccia,
            .RintracciaApp = gsTabRintracciaApp,
            .TestataFe = gsTabTestFe,
            .DettagliFe = gsTabDetFe,
            .DettagliFeApp = gsTabDetFeApp};
}

void FamigliaDocumento::RendiCorrente() const
{
    // Fields the family leaves unset are copied as well, so no name of the previous family
    // lingers: going from Fatture to MovimentiMagazzino, gsTabTestFe stops naming "FatTestFe".
    gsTabTesta = Testata;
    gsTabDett = Dettagli;
    gsTabDettApp = DettagliApp;
    gsTabLiv = Livelli;
    gsTabLivApp = LivelliApp;
    gsTabSpese = Spese;
    gsTabNumer = Numerazione;
    gsTabMatr = Matricole;
    gsTabMatrApp = MatricoleApp;
    gsTabRintraccia = Rintraccia;
    gsTabRintracciaApp = RintracciaApp;
    gsTabTestFe = TestataFe;
    gsTabDetFe = DettagliFe;
    gsTabDetFeApp = DettagliFeApp;
}
