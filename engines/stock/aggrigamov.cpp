#include "engines/stock/effettoriga.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "platform/data/dbazienda.h"

#include <QStringBuilder>
#include <vector>

using namespace Mag;

TestataMov::TestataMov(const Riga& tes)
    : anno(Val(tes, QStringLiteral("Anno"))),
      dataReg(UtilComuni::ConvData(Val(tes, QStringLiteral("DataReg")))),
      tipoMov(Txt(tes, QStringLiteral("TipoMov"))),
      carScar(Txt(tes, QStringLiteral("CarScar"))),
      segno(Txt(tes, QStringLiteral("Segno"))),
      prov(Txt(tes, QStringLiteral("Prov"))),
      dest(Txt(tes, QStringLiteral("Dest"))),
      magazzinoProv(Txt(tes, QStringLiteral("MagazzinoProv"))),
      magazzinoDest(Txt(tes, QStringLiteral("MagazzinoDest"))),
      valorizzScarico(Txt(tes, QStringLiteral("ValorizzScarico"))),
      acqVen(Txt(tes, QStringLiteral("AcqVen"))),
      moneta(Txt(tes, QStringLiteral("Moneta"))),
      cambio(Val(tes, QStringLiteral("Cambio"))),
      aggMedioPon(Uguale(Txt(tes, QStringLiteral("AggMedioPon")), "S")),
      aggCostoUlt(Uguale(Txt(tes, QStringLiteral("AggCostoUlt")), "S")),
      aggMedioCar(Uguale(Txt(tes, QStringLiteral("AggMedioCar")), "S")),
      qualeProgrQtaNullo(Nullo(tes, QStringLiteral("QualeProgrQta"))),
      qualeProgrQta(Int(tes, QStringLiteral("QualeProgrQta")))
{
}

QString RigaInLavoro::Chiave() const
{
    QString chiave =
        ChiaveMov(contesto, Int(riga, QStringLiteral("Anno")), Val(riga, QStringLiteral("NumReg")).toLongLong());
    if (Livello()) {
        chiave += QStringLiteral(" AND RigLiv = ") + contesto.Lit(Val(riga, QStringLiteral("RigLiv")), TipoLungo)
                  + QStringLiteral(" AND Livello1 = ") + contesto.Lit(Txt(riga, QStringLiteral("Livello1")), TipoTesto)
                  + QStringLiteral(" AND Livello2 = ") + contesto.Lit(Txt(riga, QStringLiteral("Livello2")), TipoTesto);
    } else {
        chiave += QStringLiteral(" AND RigReg = ") + contesto.Lit(Val(riga, QStringLiteral("RigReg")), TipoLungo);
    }
    return chiave;
}

struct LetturaArticolo {
    QString testo;
    QList<ParteRiga> parti;
};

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
    const QString& moneta = r.testata.moneta;
    QString operatore = r.operatoreMoneta;
    if (operatore.isEmpty()) LeggiMoneta(r.contesto, moneta, nullptr, nullptr, &operatore);
    double lire = 0;
    double euro = 0;
    double inMoneta = 0;
    ConvertiValuta(r.contesto, Val(r.riga, QStringLiteral("ValUnitario")), r.testata.cambio, operatore, moneta, lire,
                   euro, inMoneta, -1, -1, -1, giDecPrezziLire, giDecPrezziEuro, std::nullopt, 0, 0,
                   QStringLiteral("E"), QStringLiteral("E"), 0);
    v.gdValUnitLireMov = lire;
    v.gdValUnitEuroMov = euro;
}

Livelli LivelliCosti(const RigaInLavoro& r)
{
    const int livelli = Int(r.riga, QStringLiteral("FlagLivLis"));
    return r.Livello() ? LivelliCerca(r.contesto, livelli, Val(r.riga, QStringLiteral("Livello1")),
                                      Val(r.riga, QStringLiteral("Livello2")), false, false)
                       : LivelliCerca(r.contesto, livelli, QString(), QString(), true, false);
}

// The records the row's effect starts from, read together.
struct Letture {
    RecCosti costi;
    Prelettura prog;
    Prelettura fornitore;
};

// The columns the row's effect reads from each record, named with the
// record's alias in the join, the first telling whether the record is there.
// The effect reads only some groups of columns, as the movement's causal
// chooses; a column it only writes is not read (the update writes the columns
// it changed). A column left out reads as 0: a column the effect reads under
// a causal must be in a group that causal selects.
struct ColonneLette {
    QString elenco;           // ", c.Anno, c.MedioPonderale ..."
    QList<NomeColonna> nomi;  // "Anno", "MedioPonderale" ...
};

enum GruppoLetto : unsigned {
    // ArticoliCosti
    MedioPonderale = 1u << 0,   // the weighted average (AggMedioPon, or unloads valued at it)
    DataCostoUltimo = 1u << 1,  // the date of the last cost (AggCostoUlt)
    CostoPiu = 1u << 2,         // the highest cost (any of the cost updates)
    CostoUltimo = 1u << 3,      // the last cost (unloads valued at it)
    Acquisti = 1u << 4,         // the purchase totals (AcqVen "A")
    Venduto = 1u << 5,          // the sales totals (AcqVen "V")
    MedioCarichi = 1u << 6,     // the average of the loads (AggMedioCar, or unloads valued at it)
    // ArticoliProg
    Carichi = 1u << 7,         // loads (CarScar "C") and opening values (TipoMov "V")
    Scarichi = 1u << 8,        // unloads (CarScar "S")
    ScarichiACosto = 1u << 9,  // the unloads at cost (ValorizzScarico other than "N")
    Contatore = 1u << 10,      // the quantity counter of QualeProgrQta (1 to 5), its number in bits 11 to 13
};

unsigned GruppiLetti(const TestataMov& tes)
{
    const QString& valorizza = tes.valorizzScarico;
    const bool medioPon = tes.aggMedioPon;
    const bool costoUlt = tes.aggCostoUlt;
    const bool medioCar = tes.aggMedioCar;
    const QString& acqVen = tes.acqVen;
    const QString& carScar = tes.carScar;
    unsigned gruppi = 0;
    if (medioPon || Uguale(valorizza, "P")) gruppi |= MedioPonderale;
    if (costoUlt) gruppi |= DataCostoUltimo;
    if (medioPon || costoUlt || medioCar) gruppi |= CostoPiu;
    if (Uguale(valorizza, "U")) gruppi |= CostoUltimo;
    if (Uguale(acqVen, "A")) gruppi |= Acquisti;
    if (Uguale(acqVen, "V")) gruppi |= Venduto;
    if (medioCar || Uguale(valorizza, "C")) gruppi |= MedioCarichi;
    if (Uguale(carScar, "C") || Uguale(tes.tipoMov, "V")) gruppi |= Carichi;
    if (Uguale(carScar, "S")) gruppi |= Scarichi;
    if (!Uguale(valorizza, "N")) gruppi |= ScarichiACosto;
    const int contatore = tes.qualeProgrQta;
    if (contatore >= 1 && contatore <= 5) gruppi |= Contatore | unsigned(contatore) << 11;
    return gruppi;
}

// The columns of the groups, by record: "c" ArticoliCosti, "p" ArticoliProg.
ColonneLette Elenco(char alias, unsigned gruppi)
{
    struct Voce {
        char alias;
        unsigned gruppo;  // 0: always read; else read when the causal selects any of these groups
        ColonneLette colonne;
    };
    // The columns of each group, as the select list names them and as the row names them.
    static const std::vector<Voce> voci = [] {
        const struct {
            char alias;
            unsigned gruppo;
            const char* colonne;
        } tabella[] = {
            {'c', 0, "Anno"},
            {'c', MedioPonderale, "MedioPonderale MedioPonderaleLire"},
            {'c', DataCostoUltimo, "DataCostoUltimo"},
            {'c', CostoPiu, "CostoPiu"},
            {'c', CostoUltimo, "CostoUltimo CostoUltimoLire"},
            {'c', Acquisti, "QtaAcquisti ValAcquisti ValAcquistiLire"},
            {'c', Venduto, "QtaVenduto ValVenduto ValVendutoLire"},
            {'c', MedioCarichi, "QtaMedioC ValMedioC ValMedioCLire"},
            {'p', 0, "Anno QtaIniziale QtaCarico QtaScarico"},
            // The opening values: replaced by an opening-values movement, or the unit cost of an unload without one.
            {'p', Carichi | ScarichiACosto, "ValIniziale ValInizialeLire"},
            {'p', Carichi, "ValCarico ValCaricoLire DataUltCarico"},
            {'p', Scarichi, "ValScarico ValScaricoLire DataUltScarico"},
            {'p', ScarichiACosto, "ValScaUC ValScaUCLire"},
        };
        std::vector<Voce> fatte;
        for (const auto& voce : tabella) {
            Voce fatta{voce.alias, voce.gruppo, {}};
            for (const QString& colonna : QString::fromLatin1(voce.colonne).split(u' ')) {
                fatta.colonne.elenco += QStringLiteral(", ") + QChar::fromLatin1(voce.alias) + u'.' + colonna;
                fatta.colonne.nomi << NomeColonna(colonna);
            }
            fatte.push_back(std::move(fatta));
        }
        return fatte;
    }();
    ColonneLette lette;
    lette.elenco.reserve(400);
    lette.nomi.reserve(24);
    for (const Voce& voce : voci) {
        if (voce.alias != alias || (voce.gruppo && !(gruppi & voce.gruppo))) continue;
        lette.elenco += voce.colonne.elenco;
        lette.nomi += voce.colonne.nomi;
    }
    if (alias == 'p' && (gruppi & Contatore)) {
        const QString colonna = QStringLiteral("ProgrQta") + QString::number(gruppi >> 11 & 7u);
        lette.elenco += QStringLiteral(", p.") + colonna;
        lette.nomi << NomeColonna(colonna);
    }
    return lette;
}

const ColonneLette& ColonneFor()
{
    static const ColonneLette colonne{
        QStringLiteral(", f.Articolo, f.DataUltAcq"),
        {NomeColonna(QStringLiteral("Articolo")), NomeColonna(QStringLiteral("DataUltAcq"))}};
    return colonne;
}

// The text of LeggiArticolo's query for the columns read from the cost
// record and, when given, the progressive, and the records asked for, with a
// placeholder for each value (see LeggiArticolo for their order).
QString TestoArticolo(const ColonneLette& costi, const ColonneLette* prog, bool fornitore)
{
    QString sql;
    sql.reserve(costi.elenco.size() + (prog ? prog->elenco.size() : 0) + 600);
    sql += QLatin1String("Select ");
    sql += QStringView(costi.elenco).mid(2);
    if (prog) sql += prog->elenco;
    if (fornitore) sql += ColonneFor().elenco;
    sql += QStringLiteral(
        " From Articoli a Left Join ArticoliCosti c On c.Anno = ? And c.Articolo = ? And c.Livello1 = ? And "
        "c.Livello2 = ?");
    if (prog) {
        sql += QStringLiteral(
            " Left Join ArticoliProg p On p.Anno = ? And p.Magazzino = ? And p.Articolo = ? And p.Livello1 = ? And "
            "p.Livello2 = ?");
    }
    if (fornitore) {
        sql += QStringLiteral(
            " Left Join ArticoliFor f On f.Articolo = ? And f.Livello1 = ? And f.Livello2 = ? And f.GruppoFor = ? "
            "And f.MastroFor = ? And f.ContoFor = ?");
    }
    sql += QStringLiteral(" Where a.Articolo = ?");
    return sql;
}

// The read of the run's rows, with or without the progressive and the
// supplier's record: the columns of the groups the header's causal selects.
const LetturaArticolo& LetturaPerTestata(const TestataMov& testata, bool progressivo, bool fornitore)
{
    std::shared_ptr<const LetturaArticolo>& tenuta = testata.letture[(progressivo ? 1 : 0) | (fornitore ? 2 : 0)];
    if (!tenuta) {
        const unsigned gruppi = GruppiLetti(testata);
        const ColonneLette colonneCosti = Elenco('c', gruppi);
        const ColonneLette colonneProg = progressivo ? Elenco('p', gruppi) : ColonneLette();
        auto lettura = std::make_shared<LetturaArticolo>();
        lettura->testo = TestoArticolo(colonneCosti, progressivo ? &colonneProg : nullptr, fornitore);
        lettura->parti.append({colonneCosti.nomi});
        if (progressivo) lettura->parti.append({colonneProg.nomi});
        if (fornitore) lettura->parti.append({ColonneFor().nomi});
        tenuta = std::move(lettura);
    }
    return *tenuta;
}

// The yearly cost record, and when asked the progressive of `magazzino` and
// the supplier's record, in one query: each is looked up by its own key as
// its update would look it up (a record that is not there reads as none).
// The article's master row carries the join; without it each is read alone.
Letture LeggiArticolo(const RigaInLavoro& r, const std::optional<QString>& magazzino, bool fornitore)
{
    Letture letture;
    letture.costi.livelli = LivelliCosti(r);
    const QVariant anno =
        Nullo(r.tes, QStringLiteral("Anno")) ? QVariant() : QVariant(Int(r.tes, QStringLiteral("Anno")));
    const QString articolo = Txt(r.riga, QStringLiteral("Articolo"));
    // The values in the order of the text: the cost record's key, the
    // progressive's, the supplier record's, then the article.
    const Livelli& livelli = letture.costi.livelli;
    QList<QVariant> valori{anno, TestoLegato(articolo), TestoLegato(livelli.l1), TestoLegato(livelli.l2)};
    if (magazzino) {
        const Livelli& prog = LivelliProg(r);
        valori << anno << TestoLegato(*magazzino) << TestoLegato(articolo) << TestoLegato(prog.l1)
               << TestoLegato(prog.l2);
    }
    if (fornitore) {
        valori << TestoLegato(articolo) << TestoLegato(livelli.l1) << TestoLegato(livelli.l2)
               << TestoLegato(Txt(r.tes, QStringLiteral("GruppoCliFor")))
               << TestoLegato(Txt(r.tes, QStringLiteral("MastroCliFor")))
               << TestoLegato(Txt(r.tes, QStringLiteral("ContoCliFor")));
    }
    valori << TestoLegato(articolo);
    const LetturaArticolo& lettura = LetturaPerTestata(r.testata, magazzino.has_value(), fornitore);
    const auto righe = LeggiRigaInParti(r.contesto, lettura.testo, valori, lettura.parti);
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
    const auto trovata =
        LeggiRiga(r.contesto, QStringLiteral("Select * from ArticoliCosti Where Anno = ")
                                  + r.contesto.Lit(anno, TipoIntero) + QStringLiteral(" And Articolo = ")
                                  + r.contesto.Lit(articolo, TipoTesto) + letture.costi.livelli.Filtro(r.contesto));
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
    const QString& tipoMov = r.testata.tipoMov;
    if (Uguale(tipoMov, "O") || Uguale(tipoMov, "D")) return 0;
    if (!UtilComuni::Vuoto(Txt(r.riga, QStringLiteral("LivGruppo1"))) && !r.Livello()) return 0;

    r.valori = ValoriMov();
    ValoriMov& v = r.valori;
    v.gdQtaMov = Arr(Num(r.riga, QStringLiteral("QtaAggMag")), giNumDecQta);
    v.gdValLireMov = Num(r.riga, QStringLiteral("ValLire"));
    v.gdValEuroMov = Num(r.riga, QStringLiteral("ValEuro"));
    ValoriUnitari(r, v);

    const QString& prov = r.testata.prov;
    const QString& dest = r.testata.dest;
    const QString& carScar = r.testata.carScar;
    const bool costiDaAggiornare = pbAggCosti && (r.testata.qualeProgrQta == 0 || !Uguale(tipoMov, "V"))
                                   && !Uguale(carScar, "N") && !Uguale(tipoMov, "I");
    const bool fornitore = costiDaAggiornare && psModo == QLatin1String("A") && Uguale(gsGesArtFor, "S")
                           && (Uguale(prov, "F") || Uguale(dest, "F")) && Num(r.riga, QStringLiteral("ValUnitario")) > 0
                           && Num(r.riga, QStringLiteral("QtaAggMag")) >= 0;
    // The first warehouse's progressive is read with the costs; a second one
    // (a transfer) is read after the first is written, as it may be the same.
    std::optional<QString> magazzino;
    if (pbAggProg && Uguale(prov, "M"))
        magazzino = r.testata.magazzinoProv;
    else if (pbAggProg && Uguale(dest, "M"))
        magazzino = r.testata.magazzinoDest;
    Letture letture = LeggiArticolo(r, magazzino, fornitore);
    RecCosti& costi = letture.costi;
    double deltaGiac = 0;
    int dirMedio = 0;
    if (pbAggProg) {
        if (Uguale(prov, "M")) {
            AggArticoliProg(r.testata.magazzinoProv, false, psModo, r, costi, deltaGiac, dirMedio, pbAggForArt,
                            piRitValScar, pdValScarLire, pdValScarEuro, letture.prog);
        }
        if (Uguale(dest, "M")) {
            AggArticoliProg(r.testata.magazzinoDest, Uguale(prov, "M"), psModo, r, costi, deltaGiac, dirMedio,
                            pbAggForArt, piRitValScar, pdValScarLire, pdValScarEuro,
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
