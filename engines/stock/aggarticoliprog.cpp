#include "engines/stock/effettoriga.h"
#include "frame/arith/impostazioni_arith.h"

#include <QDate>

using namespace Mag;

namespace {

// The values of the ArticoliProg row as they are being changed.
class RigaProg {
public:
    RigaProg(const ContestoAzienda& contesto, Riga valori) : m_contesto(contesto), m_valori(std::move(valori)) {}
    double Num(const QString& colonna) const { return Mag::Num(m_valori, colonna); }
    QVariant Val(const QString& colonna) const { return Mag::Val(m_valori, colonna); }
    void Imposta(const QString& colonna, double valore)
    {
        m_valori.insert(colonna, valore);
        Segna(colonna, LitNum(m_contesto, valore));
    }
    void ImpostaData(const QString& colonna, const QDate& data)
    {
        m_valori.insert(colonna, data);
        Segna(colonna, Lit(m_contesto, data, TipoData));
    }
    const Valori& Modifiche() const { return m_modifiche; }

private:
    void Segna(const QString& colonna, const QString& letterale)
    {
        for (auto& voce : m_modifiche) {
            if (voce.first == colonna) {
                voce.second = letterale;
                return;
            }
        }
        m_modifiche.append({colonna, letterale});
    }

    const ContestoAzienda& m_contesto;
    Riga m_valori;
    Valori m_modifiche;
};

// A date moves forward only; an empty stored date stays empty.
void AvanzaData(RigaProg& prog, const QString& colonna, const QDate& dataReg)
{
    const QDate memorizzata = UtilComuni::ConvData(prog.Val(colonna));
    if (memorizzata == UtilComuni::DataVuota() || !dataReg.isValid()) return;
    if (dataReg > memorizzata) prog.ImpostaData(colonna, dataReg);
}

// Unit costs of an unload at the cost the causal chooses (posting).
void CostiScarico(const QString& valorizza, const RecCosti& costi, const RigaProg& prog, double& lire, double& euro)
{
    const Riga& c = costi.valori;
    lire = 0;
    euro = 0;
    if (Uguale(valorizza, "C")) {
        const double qta = Num(c, QStringLiteral("QtaMedioC"));
        if (qta != 0) {
            lire = Num(c, QStringLiteral("ValMedioCLire")) / qta;
            euro = Num(c, QStringLiteral("ValMedioC")) / qta;
        }
    } else if (Uguale(valorizza, "P")) {
        lire = Num(c, QStringLiteral("MedioPonderaleLire"));
        euro = Num(c, QStringLiteral("MedioPonderale"));
    } else if (Uguale(valorizza, "U")) {
        lire = Num(c, QStringLiteral("CostoUltimoLire"));
        euro = Num(c, QStringLiteral("CostoUltimo"));
    }
    const double qtaIniziale = prog.Num(QStringLiteral("QtaIniziale"));
    if (euro == 0 && qtaIniziale != 0) {
        lire = prog.Num(QStringLiteral("ValInizialeLire")) / qtaIniziale;
        euro = prog.Num(QStringLiteral("ValIniziale")) / qtaIniziale;
    }
    lire = Arr(lire, giDecPrezziLire);
    euro = Arr(euro, giDecPrezziEuro);
}

}  // namespace

Livelli LivelliProg(const RigaInLavoro& r)
{
    return r.Livello() ? LivelliCerca(r.contesto, 0, Val(r.riga, QStringLiteral("Livello1")),
                                      Val(r.riga, QStringLiteral("Livello2")), false, true)
                       : LivelliCerca(r.contesto, 0, QString(), QString(), true, false);
}

int AggArticoliProg(const QString& psMagazzino, bool pbInvertiCarScar, const QString& psModo, RigaInLavoro& r,
                    const RecCosti& costi, double& pdDeltaGiac, int& piDirMedio, bool pbAggForArt, int piRitValScar,
                    double& pdValScarLire, double& pdValScarEuro, const Prelettura& letta)
{
    const Riga& tes = r.tes;
    const int s = psModo == QLatin1String("D") ? -1 : 1;
    piDirMedio = 0;
    QString carScar = r.testata.carScar;
    if (pbInvertiCarScar) {
        if (Uguale(carScar, "C"))
            carScar = QStringLiteral("S");
        else if (Uguale(carScar, "S"))
            carScar = QStringLiteral("C");
    }

    const Livelli livelli = LivelliProg(r);
    const QVariant& anno = r.testata.anno;
    const QString articolo = Txt(r.riga, QStringLiteral("Articolo"));
    const QString condizione = QStringLiteral("Anno = ") + Lit(r.contesto, anno, TipoIntero)
                               + QStringLiteral(" And Magazzino = ") + LitTesto(r.contesto, psMagazzino)
                               + QStringLiteral(" And Articolo = ") + LitTesto(r.contesto, articolo)
                               + livelli.Filtro(r.contesto);
    const auto trovata = letta.letta
                             ? letta.riga
                             : LeggiRiga(r.contesto, QStringLiteral("Select * from ArticoliProg Where ") + condizione);
    if (!trovata && psModo == QLatin1String("D")) return 0;
    const bool nuova = !trovata;
    RigaProg prog(r.contesto, trovata.value_or(Riga()));
    const double giacenzaPrima = nuova ? 0
                                       : prog.Num(QStringLiteral("QtaIniziale")) + prog.Num(QStringLiteral("QtaCarico"))
                                             - prog.Num(QStringLiteral("QtaScarico"));

    ValoriMov& v = r.valori;
    const QString& tipoMov = r.testata.tipoMov;
    const QString& segno = r.testata.segno;
    const bool aggMedio = r.testata.aggMedioCar;
    const QDate& dataReg = r.testata.dataReg;
    if (!Uguale(carScar, "N")) {
        int vs = 0;
        if (Uguale(tipoMov, "V")) {
            if (!r.testata.qualeProgrQtaNullo && r.testata.qualeProgrQta == 0) {
                if (aggMedio) piDirMedio = 1;
                v.gdQtaInizialePrec = prog.Num(QStringLiteral("QtaIniziale"));
                v.gdValInizialePrec = prog.Num(QStringLiteral("ValIniziale"));
                v.gdValInizialeLirePrec = prog.Num(QStringLiteral("ValInizialeLire"));
                prog.Imposta(QStringLiteral("QtaIniziale"), Arr(v.gdQtaMov, giNumDecQta));
                prog.Imposta(QStringLiteral("ValInizialeLire"), Arr(v.gdValLireMov, giDecImportiLire));
                prog.Imposta(QStringLiteral("ValIniziale"), Arr(v.gdValEuroMov, giDecImportiEuro));
                AvanzaData(prog, QStringLiteral("DataUltCarico"), dataReg);
            }
        } else {
            int qs = s;
            vs = s;
            auto aggiungi = [&](const char* qta, const char* lire, const char* euro) {
                prog.Imposta(QLatin1String(qta), Arr(prog.Num(QLatin1String(qta)) + qs * v.gdQtaMov, giNumDecQta));
                prog.Imposta(QLatin1String(lire),
                             Arr(prog.Num(QLatin1String(lire)) + qs * v.gdValLireMov, giDecImportiLire));
                prog.Imposta(QLatin1String(euro),
                             Arr(prog.Num(QLatin1String(euro)) + qs * v.gdValEuroMov, giDecImportiEuro));
            };
            if (Uguale(carScar, "C")) {
                if (segno == QLatin1String("-"))
                    qs = -s;
                else
                    vs = -s;
                aggiungi("QtaCarico", "ValCaricoLire", "ValCarico");
                if (aggMedio) piDirMedio = qs;
                AvanzaData(prog, QStringLiteral("DataUltCarico"), dataReg);
            } else if (Uguale(carScar, "S")) {
                if (segno == QLatin1String("-")) {
                    qs = -s;
                    vs = -s;
                }
                aggiungi("QtaScarico", "ValScaricoLire", "ValScarico");
                if (aggMedio) piDirMedio = -qs;
                AvanzaData(prog, QStringLiteral("DataUltScarico"), dataReg);
            }
        }

        const QString& valorizza = r.testata.valorizzScarico;
        if (vs != 0 && !Uguale(valorizza, "N")) {
            double lire = 0;
            double euro = 0;
            if (psModo == QLatin1String("D")) {
                lire = Num(r.riga, QStringLiteral("ValScaricoLire"));
                euro = Num(r.riga, QStringLiteral("ValScarico"));
            } else {
                CostiScarico(valorizza, costi, prog, lire, euro);
            }
            prog.Imposta(QStringLiteral("ValScaUCLire"),
                         Arr(prog.Num(QStringLiteral("ValScaUCLire")) + vs * lire * v.gdQtaMov, giDecImportiLire));
            prog.Imposta(QStringLiteral("ValScaUC"),
                         Arr(prog.Num(QStringLiteral("ValScaUC")) + vs * euro * v.gdQtaMov, giDecImportiEuro));
            if (psModo == QLatin1String("A")) {
                if (piRitValScar != 1) {
                    Aggiorna(r.contesto, r.tabella,
                             {{QStringLiteral("ValScaricoLire"), LitNum(r.contesto, lire)},
                              {QStringLiteral("ValScarico"), LitNum(r.contesto, euro)}},
                             r.Chiave());
                    r.riga.insert(QStringLiteral("valscaricolire"), lire);
                    r.riga.insert(QStringLiteral("valscarico"), euro);
                } else {
                    pdValScarLire = lire;
                    pdValScarEuro = euro;
                }
            }
        }

        if (Uguale(r.testata.prov, "F") || Uguale(r.testata.dest, "F")) {
            if (pbAggForArt && Uguale(Parametro(r.contesto, QStringLiteral("Mag.AggForArt")), "S")) {
                Aggiorna(
                    r.contesto, QStringLiteral("Articoli"),
                    {{QStringLiteral("GruppoForAb"), LitTesto(r.contesto, Txt(tes, QStringLiteral("GruppoCliFor")))},
                     {QStringLiteral("MastroForAb"), LitTesto(r.contesto, Txt(tes, QStringLiteral("MastroCliFor")))},
                     {QStringLiteral("ContoForAb"), LitTesto(r.contesto, Txt(tes, QStringLiteral("ContoCliFor")))}},
                    QStringLiteral("Articolo = ") + LitTesto(r.contesto, articolo));
            }
        }
    }

    const int contatore = r.testata.qualeProgrQta;
    if (contatore > 0) {
        const QString n = QString::number(contatore);
        if (Uguale(tipoMov, "V")) {
            prog.Imposta(QStringLiteral("ProgrQtaIniz") + n, v.gdQtaMov);
        } else {
            const bool provM = Uguale(r.testata.prov, "M");
            int ps = s;
            if ((Uguale(carScar, "C") && segno == QLatin1String("-"))
                || (Uguale(carScar, "S") && segno == QLatin1String("+"))
                || (!Uguale(carScar, "C") && !Uguale(carScar, "S")
                    && ((provM && segno == QLatin1String("+")) || (!provM && segno == QLatin1String("-")))))
                ps = -s;
            const QString colonna = QStringLiteral("ProgrQta") + n;
            prog.Imposta(colonna, Arr(prog.Num(colonna) + ps * v.gdQtaMov, giNumDecQta));
        }
    }

    pdDeltaGiac = Arr(prog.Num(QStringLiteral("QtaIniziale")) + prog.Num(QStringLiteral("QtaCarico"))
                          - prog.Num(QStringLiteral("QtaScarico")) - giacenzaPrima,
                      giNumDecQta);
    if (nuova) {
        Valori valori{{QStringLiteral("Anno"), Lit(r.contesto, anno, TipoIntero)},
                      {QStringLiteral("Magazzino"), LitTesto(r.contesto, psMagazzino)},
                      {QStringLiteral("Articolo"), LitTesto(r.contesto, articolo)},
                      {QStringLiteral("Livello1"), LitTesto(r.contesto, livelli.l1)},
                      {QStringLiteral("Livello2"), LitTesto(r.contesto, livelli.l2)}};
        valori << prog.Modifiche();
        Inserisci(r.contesto, QStringLiteral("ArticoliProg"), valori);
    } else {
        Aggiorna(r.contesto, QStringLiteral("ArticoliProg"), prog.Modifiche(), condizione);
    }
    return 0;
}
