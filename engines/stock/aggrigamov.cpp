#include "engines/stock/effettoriga.h"

#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "frame/startup/globaliavvio.h"

using namespace Mag;

ValoriMov& ValoriCorrenti()
{
    static ValoriMov valori;
    return valori;
}

QString RigaInLavoro::Chiave() const
{
    QString chiave = ChiaveMov(Int(riga, QStringLiteral("Anno")), Val(riga, QStringLiteral("NumReg")).toLongLong());
    if (Livello()) {
        chiave += QStringLiteral(" AND RigLiv = ") + Lit(Val(riga, QStringLiteral("RigLiv")), TipoLungo) +
                  QStringLiteral(" AND Livello1 = ") + LitTesto(Txt(riga, QStringLiteral("Livello1"))) +
                  QStringLiteral(" AND Livello2 = ") + LitTesto(Txt(riga, QStringLiteral("Livello2")));
    } else {
        chiave += QStringLiteral(" AND RigReg = ") + Lit(Val(riga, QStringLiteral("RigReg")), TipoLungo);
    }
    return chiave;
}

namespace {

// Unit values per stock unit: from the totals when the row counts in another
// unit, else from the row's unit value converted from the movement's currency.
void ValoriUnitari(const RigaInLavoro& r, ValoriMov& v)
{
    const double qta = Num(r.riga, QStringLiteral("Qta"));
    const double qtaAggMag = Num(r.riga, QStringLiteral("QtaAggMag"));
    if (v.gdQtaMov != 0 && qta != qtaAggMag) {
        v.gdValUnitLireMov = Arr(v.gdValLireMov / v.gdQtaMov, giDecPrezziLire);
        v.gdValUnitEuroMov = Arr(v.gdValEuroMov / v.gdQtaMov, giDecPrezziEuro);
        return;
    }
    const QString moneta = Txt(r.tes, QStringLiteral("Moneta"));
    QString operatore;
    LeggiMoneta(moneta, nullptr, nullptr, &operatore);
    double lire = 0;
    double euro = 0;
    double inMoneta = 0;
    ConvertiValuta(Val(r.riga, QStringLiteral("ValUnitario")), Val(r.tes, QStringLiteral("Cambio")), operatore, moneta,
                   lire, euro, inMoneta, -1, -1, -1, giDecPrezziLire, giDecPrezziEuro, std::nullopt, 0, 0,
                   QStringLiteral("E"), QStringLiteral("E"), 0);
    v.gdValUnitLireMov = lire;
    v.gdValUnitEuroMov = euro;
}

RecCosti LeggiCosti(const RigaInLavoro& r)
{
    RecCosti costi;
    const int livelli = Int(r.riga, QStringLiteral("FlagLivLis"));
    costi.livelli = r.Livello()
                        ? LivelliCerca(livelli, Val(r.riga, QStringLiteral("Livello1")),
                                       Val(r.riga, QStringLiteral("Livello2")), false, false)
                        : LivelliCerca(livelli, QString(), QString(), true, false);
    const auto trovata = LeggiRiga(QStringLiteral("Select * from ArticoliCosti Where Anno = ") +
                                   Lit(Val(r.tes, QStringLiteral("Anno")), TipoIntero) + QStringLiteral(" And Articolo = ") +
                                   LitTesto(Txt(r.riga, QStringLiteral("Articolo"))) + costi.livelli.Filtro());
    if (trovata) {
        costi.esiste = true;
        costi.valori = *trovata;
    }
    return costi;
}

}  // namespace

int AggRigaMov(const QString& psModo, RigaInLavoro& r, bool pbAggForArt, int piRitValScar, double& pdValScarLire,
               double& pdValScarEuro, bool pbAggProg, bool pbAggCosti, double& pdBaseRipart, QString& psMetodoRipart)
{
    const QString artMag = Txt(r.riga, QStringLiteral("ArtMag"));
    if (!artMag.isEmpty() && !Uguale(artMag, "S")) return 0;
    const QString tipoMov = Txt(r.tes, QStringLiteral("TipoMov"));
    if (Uguale(tipoMov, "O") || Uguale(tipoMov, "D")) return 0;
    if (!UtilComuni::Vuoto(Txt(r.riga, QStringLiteral("LivGruppo1"))) && !r.Livello()) return 0;

    ValoriMov& v = ValoriCorrenti();
    v.gdQtaMov = Arr(Num(r.riga, QStringLiteral("QtaAggMag")), giNumDecQta);
    v.gdValLireMov = Num(r.riga, QStringLiteral("ValLire"));
    v.gdValEuroMov = Num(r.riga, QStringLiteral("ValEuro"));
    ValoriUnitari(r, v);

    RecCosti costi = LeggiCosti(r);
    double deltaGiac = 0;
    int dirMedio = 0;
    const QString prov = Txt(r.tes, QStringLiteral("Prov"));
    const QString dest = Txt(r.tes, QStringLiteral("Dest"));
    if (pbAggProg) {
        if (Uguale(prov, "M")) {
            AggArticoliProg(Txt(r.tes, QStringLiteral("MagazzinoProv")), false, psModo, r, costi, deltaGiac, dirMedio,
                            pbAggForArt, piRitValScar, pdValScarLire, pdValScarEuro);
        }
        if (Uguale(dest, "M")) {
            AggArticoliProg(Txt(r.tes, QStringLiteral("MagazzinoDest")), Uguale(prov, "M"), psModo, r, costi, deltaGiac,
                            dirMedio, pbAggForArt, piRitValScar, pdValScarLire, pdValScarEuro);
        }
    }

    const QString carScar = Txt(r.tes, QStringLiteral("CarScar"));
    const bool costiDaAggiornare = pbAggCosti &&
                                   (Int(r.tes, QStringLiteral("QualeProgrQta")) == 0 || !Uguale(tipoMov, "V")) &&
                                   !Uguale(carScar, "N") && !Uguale(tipoMov, "I");
    if (!costiDaAggiornare) return 0;
    if (pdBaseRipart == -1) {
        psMetodoRipart.clear();
        pdBaseRipart = 0;
    }
    AggArticoliCosti(psModo, r, costi, deltaGiac, dirMedio, pdBaseRipart, psMetodoRipart);
    if (psModo == QLatin1String("A") && Uguale(gsGesArtFor, "S") && (Uguale(prov, "F") || Uguale(dest, "F")))
        return AggArticoliFor(r, pdBaseRipart, psMetodoRipart);
    return 0;
}
