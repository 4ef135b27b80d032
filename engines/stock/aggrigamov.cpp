#include "engines/stock/effettoriga.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "platform/data/dbazienda.h"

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
        chiave += QStringLiteral(" AND RigLiv = ") + Lit(Val(riga, QStringLiteral("RigLiv")), TipoLungo)
                  + QStringLiteral(" AND Livello1 = ") + LitTesto(Txt(riga, QStringLiteral("Livello1")))
                  + QStringLiteral(" AND Livello2 = ") + LitTesto(Txt(riga, QStringLiteral("Livello2")));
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
    QString operatore = r.operatoreMoneta;
    if (operatore.isEmpty()) LeggiMoneta(moneta, nullptr, nullptr, &operatore);
    double lire = 0;
    double euro = 0;
    double inMoneta = 0;
    ConvertiValuta(Val(r.riga, QStringLiteral("ValUnitario")), Val(r.tes, QStringLiteral("Cambio")), operatore, moneta,
                   lire, euro, inMoneta, -1, -1, -1, giDecPrezziLire, giDecPrezziEuro, std::nullopt, 0, 0,
                   QStringLiteral("E"), QStringLiteral("E"), 0);
    v.gdValUnitLireMov = lire;
    v.gdValUnitEuroMov = euro;
}

Livelli LivelliCosti(const RigaInLavoro& r)
{
    const int livelli = Int(r.riga, QStringLiteral("FlagLivLis"));
    return r.Livello() ? LivelliCerca(livelli, Val(r.riga, QStringLiteral("Livello1")),
                                      Val(r.riga, QStringLiteral("Livello2")), false, false)
                       : LivelliCerca(livelli, QString(), QString(), true, false);
}

// The records the row's effect starts from, read together.
struct Letture {
    RecCosti costi;
    Prelettura prog;
    Prelettura fornitore;
};

// The columns the row's effect reads from each record, named with the
// record's alias in the join, the first telling whether the record is there.
// A column the effect only writes is not read: the update writes the columns
// it changed, and a column left out reads as 0, so a column read by the
// effect must be listed here.
struct ColonneLette {
    QString elenco;  // ", c.Anno, c.MedioPonderale ..."
    int numero = 0;
};

ColonneLette Elenco(const QString& alias, const QStringList& colonne)
{
    ColonneLette lette;
    for (const QString& colonna : colonne) lette.elenco += QStringLiteral(", ") + alias + u'.' + colonna;
    lette.numero = int(colonne.size());
    return lette;
}

const ColonneLette& ColonneCosti()
{
    static const ColonneLette colonne =
        Elenco(QStringLiteral("c"),
               {QStringLiteral("Anno"), QStringLiteral("MedioPonderale"), QStringLiteral("MedioPonderaleLire"),
                QStringLiteral("CostoUltimo"), QStringLiteral("CostoUltimoLire"), QStringLiteral("DataCostoUltimo"),
                QStringLiteral("CostoPiu"), QStringLiteral("QtaAcquisti"), QStringLiteral("ValAcquisti"),
                QStringLiteral("ValAcquistiLire"), QStringLiteral("QtaVenduto"), QStringLiteral("ValVenduto"),
                QStringLiteral("ValVendutoLire"), QStringLiteral("QtaMedioC"), QStringLiteral("ValMedioC"),
                QStringLiteral("ValMedioCLire")});
    return colonne;
}

const ColonneLette& ColonneProg()
{
    static const ColonneLette colonne =
        Elenco(QStringLiteral("p"),
               {QStringLiteral("Anno"), QStringLiteral("QtaIniziale"), QStringLiteral("QtaCarico"),
                QStringLiteral("QtaScarico"), QStringLiteral("ValIniziale"), QStringLiteral("ValCarico"),
                QStringLiteral("ValScarico"), QStringLiteral("ValScaUC"), QStringLiteral("ValInizialeLire"),
                QStringLiteral("ValCaricoLire"), QStringLiteral("ValScaricoLire"), QStringLiteral("ValScaUCLire"),
                QStringLiteral("DataUltCarico"), QStringLiteral("DataUltScarico"), QStringLiteral("ProgrQta1"),
                QStringLiteral("ProgrQta2"), QStringLiteral("ProgrQta3"), QStringLiteral("ProgrQta4"),
                QStringLiteral("ProgrQta5")});
    return colonne;
}

const ColonneLette& ColonneFor()
{
    static const ColonneLette colonne =
        Elenco(QStringLiteral("f"), {QStringLiteral("Articolo"), QStringLiteral("DataUltAcq")});
    return colonne;
}

// The yearly cost record, and when asked the progressive of `magazzino` and
// the supplier's record, in one query: each is looked up by its own key as
// its update would look it up (a record that is not there reads as none).
// The article's master row carries the join; without it each is read alone.
Letture LeggiArticolo(const RigaInLavoro& r, const std::optional<QString>& magazzino, bool fornitore)
{
    Letture letture;
    letture.costi.livelli = LivelliCosti(r);
    const QString anno = Lit(Val(r.tes, QStringLiteral("Anno")), TipoIntero);
    const QString articolo = LitTesto(Txt(r.riga, QStringLiteral("Articolo")));
    QString colonne = ColonneCosti().elenco;
    QString join = QStringLiteral(" Left Join ArticoliCosti c On c.Anno = ") + anno
                   + QStringLiteral(" And c.Articolo = ") + articolo
                   + letture.costi.livelli.Filtro(QStringLiteral("c."));
    QList<int> parti{ColonneCosti().numero};
    if (magazzino) {
        colonne += ColonneProg().elenco;
        join += QStringLiteral(" Left Join ArticoliProg p On p.Anno = ") + anno + QStringLiteral(" And p.Magazzino = ")
                + LitTesto(*magazzino) + QStringLiteral(" And p.Articolo = ") + articolo
                + LivelliProg(r).Filtro(QStringLiteral("p."));
        parti << ColonneProg().numero;
    }
    if (fornitore) {
        colonne += ColonneFor().elenco;
        join += QStringLiteral(" Left Join ArticoliFor f On ")
                + CondizioneFor(r, letture.costi.livelli, QStringLiteral("f."));
        parti << ColonneFor().numero;
    }
    const auto righe = LeggiRigaInParti(QStringLiteral("Select ") + colonne.mid(2) + QStringLiteral(" From Articoli a")
                                            + join + QStringLiteral(" Where a.Articolo = ") + articolo,
                                        parti);
    auto presente = [](const Riga& riga, const char* chiave) { return !Nullo(riga, QLatin1String(chiave)); };
    if (righe) {
        if (presente(righe->at(0), "Anno")) {
            letture.costi.esiste = true;
            letture.costi.valori = righe->at(0);
        }
        int parte = 1;
        if (magazzino) {
            letture.prog.letta = true;
            if (presente(righe->at(parte), "Anno")) letture.prog.riga = righe->at(parte);
            ++parte;
        }
        if (fornitore) {
            letture.fornitore.letta = true;
            if (presente(righe->at(parte), "Articolo")) letture.fornitore.riga = righe->at(parte);
        }
        return letture;
    }
    const auto trovata = LeggiRiga(QStringLiteral("Select * from ArticoliCosti Where Anno = ") + anno
                                   + QStringLiteral(" And Articolo = ") + articolo + letture.costi.livelli.Filtro());
    if (trovata) {
        letture.costi.esiste = true;
        letture.costi.valori = *trovata;
    }
    return letture;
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

    const QString prov = Txt(r.tes, QStringLiteral("Prov"));
    const QString dest = Txt(r.tes, QStringLiteral("Dest"));
    const QString carScar = Txt(r.tes, QStringLiteral("CarScar"));
    const bool costiDaAggiornare = pbAggCosti
                                   && (Int(r.tes, QStringLiteral("QualeProgrQta")) == 0 || !Uguale(tipoMov, "V"))
                                   && !Uguale(carScar, "N") && !Uguale(tipoMov, "I");
    const bool fornitore = costiDaAggiornare && psModo == QLatin1String("A") && Uguale(gsGesArtFor, "S")
                           && (Uguale(prov, "F") || Uguale(dest, "F")) && Num(r.riga, QStringLiteral("ValUnitario")) > 0
                           && Num(r.riga, QStringLiteral("QtaAggMag")) >= 0;
    // The first warehouse's progressive is read with the costs; a second one
    // (a transfer) is read after the first is written, as it may be the same.
    std::optional<QString> magazzino;
    if (pbAggProg && Uguale(prov, "M"))
        magazzino = Txt(r.tes, QStringLiteral("MagazzinoProv"));
    else if (pbAggProg && Uguale(dest, "M"))
        magazzino = Txt(r.tes, QStringLiteral("MagazzinoDest"));
    Letture letture = LeggiArticolo(r, magazzino, fornitore);
    RecCosti& costi = letture.costi;
    double deltaGiac = 0;
    int dirMedio = 0;
    if (pbAggProg) {
        if (Uguale(prov, "M")) {
            AggArticoliProg(Txt(r.tes, QStringLiteral("MagazzinoProv")), false, psModo, r, costi, deltaGiac, dirMedio,
                            pbAggForArt, piRitValScar, pdValScarLire, pdValScarEuro, letture.prog);
        }
        if (Uguale(dest, "M")) {
            AggArticoliProg(Txt(r.tes, QStringLiteral("MagazzinoDest")), Uguale(prov, "M"), psModo, r, costi, deltaGiac,
                            dirMedio, pbAggForArt, piRitValScar, pdValScarLire, pdValScarEuro,
                            Uguale(prov, "M") ? Prelettura() : letture.prog);
        }
    }

    if (!costiDaAggiornare) return 0;
    if (pdBaseRipart == -1) {
        psMetodoRipart.clear();
        pdBaseRipart = 0;
    }
    AggArticoliCosti(psModo, r, costi, deltaGiac, dirMedio, pdBaseRipart, psMetodoRipart);
    if (psModo == QLatin1String("A") && Uguale(gsGesArtFor, "S") && (Uguale(prov, "F") || Uguale(dest, "F")))
        return AggArticoliFor(r, pdBaseRipart, psMetodoRipart, letture.fornitore);
    return 0;
}
