/*
 * Posts a movement row to the yearly progressive row of its article, warehouse and levels in
 * ArticoliProg, or takes it off again when the mode is "D". AggArticoliProg reads the row into a
 * RigaProg, which collects the changed columns in memory, so that later steps read the new values.
 * Opening, load and unload totals come first, then the unload cost from CostiScarico, then the
 * numbered counters. One insert or one update through ScriviProg ends the work. The caller gets
 * back the change in stock and the direction for the average cost.
 */
#include "engines/stock/effettoriga.h"
#include "frame/arith/impostazioni_arith.h"
#include "platform/data/dbazienda.h"

#include <QDate>

using namespace Mag;

namespace {

// The values of the ArticoliProg row as they are being changed: the row as
// read, and the columns changed with their new values.
class RigaProg {
public:
    explicit RigaProg(Riga valori) : m_valori(std::move(valori)) {}
    // Goes through Val, so repeated additions to one column build on each other before anything is
    // written.
    double Num(const QString& colonna) const { return UtilComuni::ConvDouble(Val(colonna)); }
    // A changed column reads its new value; the row read stays as it was read.
    QVariant Val(const QString& colonna) const
    {
        for (const Modifica& modifica : m_modifiche) {
            if (Uguale(modifica.colonna, colonna)) return modifica.valore;
        }
        return Mag::Val(m_valori, colonna);
    }
    // The null literal marks the value as a number; Letterali and ScriviProg both tell numbers
    // from dates by it.
    void Imposta(const QString& colonna, double valore) { Segna(colonna, valore, QString()); }
    void ImpostaData(const ContestoAzienda& contesto, const QString& colonna, const QDate& data)
    {
        Segna(colonna, data, contesto.Lit(data, TipoData));
    }
    // The changed columns with their literals, for a statement written out.
    CampiLetterali Letterali(const ContestoAzienda& contesto) const
    {
        CampiLetterali letterali;
        letterali.reserve(m_modifiche.size());
        for (const Modifica& modifica : m_modifiche) {
            letterali.append({modifica.colonna, modifica.letterale.isNull()
                                                    ? contesto.Lit(modifica.valore.toDouble(), TipoDouble)
                                                    : modifica.letterale});
        }
        return letterali;
    }
    // A changed column: its new value (a number, or a date with its literal).
    struct Modifica {
        QString colonna;
        QVariant valore;
        QString letterale;
    };
    const QList<Modifica>& Modifiche() const { return m_modifiche; }

private:
    void Segna(const QString& colonna, const QVariant& valore, const QString& letterale)
    {
        // A column already changed is overwritten in place, so it appears once in the Set list or
        // the insert, with its last value.
        for (Modifica& modifica : m_modifiche) {
            if (Uguale(modifica.colonna, colonna)) {
                modifica.valore = valore;
                modifica.letterale = letterale;
                return;
            }
        }
        m_modifiche.append({colonna, valore, letterale});
    }

    Riga m_valori;
    QList<Modifica> m_modifiche;
};

// The update of the changed columns of the row found by `condizione`. On
// SQLite the numbers are bound and the key too (the year, warehouse, article
// and levels in `chiave`): the row's statement is the same for every row of
// the run, and what it writes is what the literals would write, the column
// types turning a whole number the same way either way; a date stays a literal.
// Elsewhere the statement is written out with its literals, as before.
void ScriviProg(const ContestoAzienda& contesto, const RigaProg& prog, const QString& condizione,
                const QList<QVariant>& chiave)
{
    const auto& modifiche = prog.Modifiche();
    if (modifiche.isEmpty()) return;
    // Outside SQLite only `condizione` picks the row and `chiave` is ignored; on SQLite it is the
    // reverse, and the caller passes an empty condition.
    if (contesto.dialetto != Dialetto::Sqlite) {
        Aggiorna(contesto, QStringLiteral("ArticoliProg"), prog.Letterali(contesto), condizione);
        return;
    }
    QString sql;
    sql.reserve(60 + 32 * modifiche.size() + 100);
    sql += QLatin1String("Update ArticoliProg Set ");
    QList<QVariant> valori;
    valori.reserve(modifiche.size() + chiave.size());
    for (qsizetype i = 0; i < modifiche.size(); ++i) {
        const RigaProg::Modifica& modifica = modifiche[i];
        if (i > 0) sql += QLatin1String(", ");
        sql += modifica.colonna;
        // Only numbers take a placeholder. A date adds its literal to the text and nothing to
        // `valori`, which keeps the values in step with the question marks.
        if (modifica.letterale.isNull()) {
            sql += QLatin1String(" = ?");
            // A zero is written as a plain zero, never as a negative one.
            const double numero = modifica.valore.toDouble();
            valori.append(numero == 0 ? 0.0 : numero);
        } else {
            sql += QLatin1String(" = ") + modifica.letterale;
        }
    }
    // The order of these five columns must be that of `chiave` as AggArticoliProg builds it; the
    // values are bound by position, after those of the Set list.
    sql += QLatin1String(" Where Anno = ? And Magazzino = ? And Articolo = ? And Livello1 = ? And Livello2 = ?");
    valori += chiave;
    contesto.db->EseguiConValori(contesto.connessione, sql, valori);
}

// A date moves forward only; an empty stored date stays empty.
void AvanzaData(const ContestoAzienda& contesto, RigaProg& prog, const QString& colonna, const QDate& dataReg)
{
    // With 10 March stored, a movement of 5 March changes nothing and one of 12 March moves the
    // date on. Deleting a movement never brings the date back.
    const QDate memorizzata = UtilComuni::ConvData(prog.Val(colonna));
    if (memorizzata == UtilComuni::DataVuota() || !dataReg.isValid()) return;
    if (dataReg > memorizzata) prog.ImpostaData(contesto, colonna, dataReg);
}

// Unit costs of an unload at the cost the causal chooses (posting).
void CostiScarico(const QString& valorizza, const RecCosti& costi, const RigaProg& prog, double& lire, double& euro)
{
    const Riga& c = costi.valori;
    lire = 0;
    euro = 0;
    // "C" divides a total by its quantity: a value of 250 over 100 pieces gives 2.5. "P" and "U"
    // take unit costs that are ready made, and any other choice leaves both at zero for the
    // fallback below.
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
    // Only the euro cost decides on the fallback, but both currencies are then replaced, so they
    // come from the same source. An opening value of 300 for 120 pieces gives 2.5; with no opening
    // quantity the costs stay as they are.
    if (euro == 0 && qtaIniziale != 0) {
        lire = prog.Num(QStringLiteral("ValInizialeLire")) / qtaIniziale;
        euro = prog.Num(QStringLiteral("ValIniziale")) / qtaIniziale;
    }
    lire = Arr(lire, giDecPrezziLire);
    euro = Arr(euro, giDecPrezziEuro);
}

}  // namespace

const Livelli& LivelliProg(const RigaInLavoro& r)
{
    // The levels are worked out on the first call and kept in r, so a later change to Livello1 or
    // Livello2 in the row is not seen while the stored value remains. The reference returned
    // points into r and must not outlive it.
    if (!r.livelliProg) {
        r.livelliProg = r.Livello() ? LivelliCerca(r.contesto, 0, Val(r.riga, QStringLiteral("Livello1")),
                                                   Val(r.riga, QStringLiteral("Livello2")), false, true)
                                    : LivelliCerca(r.contesto, 0, QString(), QString(), true, false);
    }
    return *r.livelliProg;
}

int AggArticoliProg(const QString& psMagazzino, bool pbInvertiCarScar, const QString& psModo, RigaInLavoro& r,
                    const RecCosti& costi, double& pdDeltaGiac, int& piDirMedio, bool pbAggForArt, int piRitValScar,
                    double& pdValScarLire, double& pdValScarEuro, const Prelettura& letta)
{
    const Riga& tes = r.tes;
    // The sign for the whole posting: 1 adds the movement, -1 takes it off. The signs below are
    // all derived from it.
    const int s = psModo == QLatin1String("D") ? -1 : 1;
    piDirMedio = 0;
    QString carScar = r.testata.carScar;
    // The swap works on a local copy, so r.testata keeps its own direction for other calls on the
    // same row. Values other than "C" and "S" are unaffected.
    if (pbInvertiCarScar) {
        if (Uguale(carScar, "C"))
            carScar = QStringLiteral("S");
        else if (Uguale(carScar, "S"))
            carScar = QStringLiteral("C");
    }

    const Livelli& livelli = LivelliProg(r);
    const QVariant& anno = r.testata.anno;
    const QString articolo = Txt(r.riga, QStringLiteral("Articolo"));
    // The row's key written out, for a statement that takes it so.
    const auto condizione = [&] {
        return QStringLiteral("Anno = ") + r.contesto.Lit(anno, TipoIntero) + QStringLiteral(" And Magazzino = ")
               + r.contesto.Lit(psMagazzino, TipoTesto) + QStringLiteral(" And Articolo = ")
               + r.contesto.Lit(articolo, TipoTesto) + livelli.Filtro(r.contesto);
    };
    const auto trovata =
        letta.letta ? letta.riga
                    : LeggiRiga(r.contesto, QStringLiteral("Select * from ArticoliProg Where ") + condizione());
    // With no row there is nothing to take off. pdDeltaGiac is not assigned on this path, so the
    // caller must give it a value beforehand.
    if (!trovata && psModo == QLatin1String("D")) return 0;
    const bool nuova = !trovata;
    RigaProg prog(trovata.value_or(Riga()));
    // Stock is opening plus loads minus unloads. It has to be taken here, before the first
    // Imposta, because prog would then return the new quantities.
    const double giacenzaPrima = nuova ? 0
                                       : prog.Num(QStringLiteral("QtaIniziale")) + prog.Num(QStringLiteral("QtaCarico"))
                                             - prog.Num(QStringLiteral("QtaScarico"));

    ValoriMov& v = r.valori;
    const QString& tipoMov = r.testata.tipoMov;
    const QString& segno = r.testata.segno;
    const bool aggMedio = r.testata.aggMedioCar;
    const QDate& dataReg = r.testata.dataReg;
    // "N" skips the totals, the unload cost and the supplier update, but not the numbered counters
    // further down.
    if (!Uguale(carScar, "N")) {
        int vs = 0;
        if (Uguale(tipoMov, "V")) {
            // An opening movement touches these columns only when its counter is given and is 0; a
            // counter above 0 goes to its own ProgrQtaIniz column below.
            if (!r.testata.qualeProgrQtaNullo && r.testata.qualeProgrQta == 0) {
                if (aggMedio) piDirMedio = 1;
                // The old opening figures are saved in r.valori before they are overwritten,
                // because the movement replaces them instead of adding to them.
                v.gdQtaInizialePrec = prog.Num(QStringLiteral("QtaIniziale"));
                v.gdValInizialePrec = prog.Num(QStringLiteral("ValIniziale"));
                v.gdValInizialeLirePrec = prog.Num(QStringLiteral("ValInizialeLire"));
                prog.Imposta(QStringLiteral("QtaIniziale"), Arr(v.gdQtaMov, giNumDecQta));
                prog.Imposta(QStringLiteral("ValInizialeLire"), Arr(v.gdValLireMov, giDecImportiLire));
                prog.Imposta(QStringLiteral("ValIniziale"), Arr(v.gdValEuroMov, giDecImportiEuro));
                AvanzaData(r.contesto, prog, QStringLiteral("DataUltCarico"), dataReg);
            }
        } else {
            // qs is the sign for the load or unload totals and vs the sign for the value at unload
            // cost. For an opening movement vs stays 0, which skips that value. The lambda
            // captures qs by reference, so the sign must be settled before the call.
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
                // When posting 10 pieces at cost 2.5 with a sign other than "-", qs is 1 and vs is
                // -1: QtaCarico rises by 10 and ValScaUC falls by 25. With "-", both turn round:
                // QtaCarico falls by 10 and ValScaUC rises by 25.
                if (segno == QLatin1String("-"))
                    qs = -s;
                else
                    vs = -s;
                aggiungi("QtaCarico", "ValCaricoLire", "ValCarico");
                if (aggMedio) piDirMedio = qs;
                AvanzaData(r.contesto, prog, QStringLiteral("DataUltCarico"), dataReg);
            } else if (Uguale(carScar, "S")) {
                // On an unload the two signs agree, since the quantity unloaded and its cost move
                // together.
                if (segno == QLatin1String("-")) {
                    qs = -s;
                    vs = -s;
                }
                aggiungi("QtaScarico", "ValScaricoLire", "ValScarico");
                // The direction follows the stock, so it is opposite to the unload sign: 1 when
                // goods come in, -1 when they go out.
                if (aggMedio) piDirMedio = -qs;
                AvanzaData(r.contesto, prog, QStringLiteral("DataUltScarico"), dataReg);
            }
        }

        const QString& valorizza = r.testata.valorizzScarico;
        if (vs != 0 && !Uguale(valorizza, "N")) {
            double lire = 0;
            double euro = 0;
            // A deletion uses the unit costs stored on the row when it was posted. Working them
            // out again could give another cost, as the averages may have moved since, and
            // ValScaUC would not return to its earlier value.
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
            // Only mode "A" records the unit costs. With piRitValScar at 1 they go back through
            // the two output parameters and the row is not written; in the other cases those
            // parameters keep what the caller put in them.
            if (psModo == QLatin1String("A")) {
                if (piRitValScar != 1) {
                    Aggiorna(r.contesto, r.tabella,
                             {{QStringLiteral("ValScaricoLire"), r.contesto.Lit(lire, TipoDouble)},
                              {QStringLiteral("ValScarico"), r.contesto.Lit(euro, TipoDouble)}},
                             r.Chiave());
                    // The row in memory is given the same costs as the table, for code that goes
                    // on using r after this call.
                    r.riga.insert(QStringLiteral("valscaricolire"), lire);
                    r.riga.insert(QStringLiteral("valscarico"), euro);
                } else {
                    pdValScarLire = lire;
                    pdValScarEuro = euro;
                }
            }
        }

        if (Uguale(r.testata.prov, "F") || Uguale(r.testata.dest, "F")) {
            // The parameter is read only when the caller asks for this update, as the flag is
            // tested first.
            if (pbAggForArt && Uguale(Parametro(r.contesto, QStringLiteral("Mag.AggForArt")), "S")) {
                Aggiorna(r.contesto, QStringLiteral("Articoli"),
                         {{QStringLiteral("GruppoForAb"),
                           r.contesto.Lit(Txt(tes, QStringLiteral("GruppoCliFor")), TipoTesto)},
                          {QStringLiteral("MastroForAb"),
                           r.contesto.Lit(Txt(tes, QStringLiteral("MastroCliFor")), TipoTesto)},
                          {QStringLiteral("ContoForAb"),
                           r.contesto.Lit(Txt(tes, QStringLiteral("ContoCliFor")), TipoTesto)}},
                         QStringLiteral("Articolo = ") + r.contesto.Lit(articolo, TipoTesto));
            }
        }
    }

    const int contatore = r.testata.qualeProgrQta;
    // The number picks the column: 3 means ProgrQta3, or ProgrQtaIniz3 for an opening movement,
    // which sets the quantity and does not add it.
    if (contatore > 0) {
        const QString n = QString::number(contatore);
        if (Uguale(tipoMov, "V")) {
            prog.Imposta(QStringLiteral("ProgrQtaIniz") + n, v.gdQtaMov);
        } else {
            const bool provM = Uguale(r.testata.prov, "M");
            int ps = s;
            // One column holds the net movement, so the sign follows the stock: loads with "+" and
            // unloads with "-" add, the opposite pairs subtract. Posting an unload of 4 with "+"
            // lowers ProgrQta3 by 4. When carScar is neither "C" nor "S", the origin decides: from
            // "M" a "+" subtracts, from elsewhere it adds.
            if ((Uguale(carScar, "C") && segno == QLatin1String("-"))
                || (Uguale(carScar, "S") && segno == QLatin1String("+"))
                || (!Uguale(carScar, "C") && !Uguale(carScar, "S")
                    && ((provM && segno == QLatin1String("+")) || (!provM && segno == QLatin1String("-")))))
                ps = -s;
            const QString colonna = QStringLiteral("ProgrQta") + n;
            prog.Imposta(colonna, Arr(prog.Num(colonna) + ps * v.gdQtaMov, giNumDecQta));
        }
    }

    // With 100 + 50 - 30 = 120 before and an unload of 10 posted, the stock is 110 and the change
    // is -10. The numbered counters play no part in it.
    pdDeltaGiac = Arr(prog.Num(QStringLiteral("QtaIniziale")) + prog.Num(QStringLiteral("QtaCarico"))
                          - prog.Num(QStringLiteral("QtaScarico")) - giacenzaPrima,
                      giNumDecQta);
    if (nuova) {
        CampiLetterali valori{{QStringLiteral("Anno"), r.contesto.Lit(anno, TipoIntero)},
                              {QStringLiteral("Magazzino"), r.contesto.Lit(psMagazzino, TipoTesto)},
                              {QStringLiteral("Articolo"), r.contesto.Lit(articolo, TipoTesto)},
                              {QStringLiteral("Livello1"), r.contesto.Lit(livelli.l1, TipoTesto)},
                              {QStringLiteral("Livello2"), r.contesto.Lit(livelli.l2, TipoTesto)}};
        // Only the key and the columns changed above are named; the others are left to the table's
        // defaults.
        valori << prog.Letterali(r.contesto);
        Inserisci(r.contesto, QStringLiteral("ArticoliProg"), valori);
    } else {
        const QString annoScritto = r.contesto.Lit(anno, TipoIntero);
        // The year is taken back from its literal, so the bound key holds the same number the
        // written condition would. The list must keep the order year, warehouse, article, first
        // and second level.
        ScriviProg(r.contesto, prog, r.contesto.dialetto == Dialetto::Sqlite ? QString() : condizione(),
                   {annoScritto == QLatin1String("Null") ? QVariant() : QVariant(annoScritto.toLongLong()),
                    TestoLegato(psMagazzino), TestoLegato(articolo), TestoLegato(livelli.l1), TestoLegato(livelli.l2)});
    }
    return 0;
}
