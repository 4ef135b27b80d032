/*
 * Adds the quantity given back to a customer-order row to the commitments in ArticoliProg, first
 * on the article's own rows and then, where a bill of materials applies, on its components. The
 * article step works out quantity and values and passes two signed quantities to the explosion,
 * which calls itself for components with their own bill and updates the others directly. They
 * share one RecDat that tells recordsets apart by name, so a level's recordset stays open while
 * deeper ones are read. Runtime errors on the article's rows reach the caller; those of the
 * explosion are shown and end there.
 */
#include "engines/docupdate/impegniarticolo.h"

#include "engines/docupdate/codici.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/iva.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

// Takes the place of an empty level in the search on ArticoliProg, so the rows of an article
// without levels must carry this same text.
const QString kSenzaLivello = QStringLiteral("~ç~");
constexpr int kProfonditaMassima = 50;

class Impegni {
public:
    explicit Impegni(const ContestoAzienda& contesto) : m_contesto(contesto) {}

    void AggArticoliProgImpegni(const RigaImpegno& riga);

private:
    // Returns 0 to go on and 1 to stop; each level hands a 1 up to the one above. `percorso` holds
    // the articles from the top of the bill down to `padre`.
    int EsplodiDiBaImpegni(int16_t anno, const QString& padre, Currency primo, Currency secondo,
                           const QString& magazzino, QStringList& percorso);
    int AggImpegniComponente(int16_t anno, const QString& componente, Currency quantita, const QString& magazzino);
    QString Apri(const QString& sql, int tipo)
    {
        return m_rs.Open(*m_contesto.db, m_contesto.connessione, QString(), sql, false, tipo);
    }
    Currency Importo(const QString& nome, const QString& colonna) const
    {
        return UtilComuni::ConvCurrency(m_rs.Value(nome, colonna));
    }

    const ContestoAzienda& m_contesto;
    RecDat m_rs;
};

Currency ArrotondaQta(Currency valore)
{
    return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -giNumDecQta);
}

void Impegni::AggArticoliProgImpegni(const RigaImpegno& riga)
{
    // Articles not kept in stock and documents whose code is "N" leave the commitments as they
    // are, components included.
    if (!Uguale(riga.artMag, QStringLiteral("S")) || Uguale(riga.carScar, QStringLiteral("N"))) return;
    const QString livello1 = riga.livello1.isEmpty() ? kSenzaLivello : riga.livello1;
    // The second level counts only together with a first one; alone it is treated as empty.
    const QString livello2 = riga.livello1.isEmpty() || riga.livello2.isEmpty() ? kSenzaLivello : riga.livello2;
    const QString nome =
        Apri(QStringLiteral("Select Anno, Magazzino, Articolo, Livello1, Livello2, QtaImpCli, ValImpCli, "
                            "ValImpCliLire from ArticoliProg where Anno>=")
                 + m_contesto.Lit(riga.anno, TipoIntero) + QStringLiteral(" And Magazzino=")
                 + m_contesto.Lit(riga.magazzino, TipoTesto) + QStringLiteral(" And Articolo=")
                 + m_contesto.Lit(riga.articolo, TipoTesto) + QStringLiteral(" And Livello1=")
                 + m_contesto.Lit(livello1, TipoTesto) + QStringLiteral(" And Livello2=")
                 + m_contesto.Lit(livello2, TipoTesto),
             RsAggiornabile);
    // Without a summary row for the article nothing is created, and the components are not reached
    // either.
    if (m_rs.NoRecords(nome)) {
        m_rs.Close(nome);
        return;
    }
    // A closed row ordered for 10 and now fulfilled for 4 commits 6 again; an open row commits
    // just what the undone document had taken.
    const Currency quantita = riga.chiusa ? riga.qtaOrdinata - riga.qtaEvasaDopo : riga.qtaResa;
    Currency euro = riga.valEuro;
    Currency lire = riga.valLire;
    // An ordered quantity of 0 gives no proportion: the row's values are taken as they are.
    if (riga.qtaOrdinata != quantita && !riga.qtaOrdinata.isZero()) {
        // The values follow the quantity: 6 out of 10 ordered, with a row value of 200, gives 120.
        // When the quantity equals the ordered one, the full values set above already fit.
        euro = quantita * riga.valEuro / riga.qtaOrdinata;
        lire = quantita * riga.valLire / riga.qtaOrdinata;
    }
    // VAT is taken out after the proportion, so the rounding to the company's decimals falls on
    // the amount that is really added.
    if ((riga.tipoIva == QLatin1String("0") || riga.tipoIva == QLatin1String("1"))
        && Uguale(riga.prezziIvati, QStringLiteral("S"))) {
        euro = ScorporaIva(euro, riga.aliquota, giDecImportiEuro);
        lire = ScorporaIva(lire, riga.aliquota, giDecImportiLire);
    }
    for (m_rs.MoveFirst(nome); !m_rs.Eof(nome); m_rs.MoveNext(nome)) {
        const Currency impegnata = Importo(nome, QStringLiteral("QtaImpCli")) + quantita;
        m_rs.Edit(nome);
        m_rs.SetValue(nome, QStringLiteral("QtaImpCli"), impegnata.toVariant());
        // A commitment that is still zero or negative after the addition carries no value: with -5
        // on file and 3 given back the quantity becomes -2 and both values 0.
        if (impegnata <= Currency()) {
            m_rs.SetValue(nome, QStringLiteral("ValImpCli"), 0);
            m_rs.SetValue(nome, QStringLiteral("ValImpCliLire"), 0);
        } else {
            m_rs.SetValue(nome, QStringLiteral("ValImpCli"),
                          (Importo(nome, QStringLiteral("ValImpCli")) + euro).toVariant());
            m_rs.SetValue(nome, QStringLiteral("ValImpCliLire"),
                          (Importo(nome, QStringLiteral("ValImpCliLire")) + lire).toVariant());
        }
        m_rs.Update(nome);
    }
    // The company setting is asked for only when the row could explode a bill.
    if (!riga.causaleDiBa.isEmpty() && riga.livello1.isEmpty() && m_contesto.menu
        && Uguale(m_contesto.menu->LeggiPar(QStringLiteral("Ditta.InstDiBa"), QString()).toString(),
                  QStringLiteral("S"))) {
        // The explosion commits the first quantity less the second. Closed row, ordered 10 and
        // fulfilled 4: -4 - (-10) = 6. Open row, fulfilled 7 before and 4 after: 7 - 4 = 3.
        const Currency primo = riga.chiusa ? -riga.qtaEvasaDopo : riga.qtaEvasaPrima;
        const Currency secondo = riga.chiusa ? -riga.qtaOrdinata : riga.qtaEvasaDopo;
        // The path starts with the article itself, so a bill that leads back to it is noticed at
        // once.
        QStringList percorso{riga.articolo};
        EsplodiDiBaImpegni(riga.anno, riga.articolo, primo, secondo,
                           riga.magScaricoComp.isEmpty() ? riga.magazzino : riga.magScaricoComp, percorso);
    }
    m_rs.Close(nome);
}

int Impegni::EsplodiDiBaImpegni(int16_t anno, const QString& padre, Currency primo, Currency secondo,
                                const QString& magazzino, QStringList& percorso)
{
    QString nome;
    try {
        nome =
            Apri(QStringLiteral("Select ArtLegami.*, Articoli.* from ArtLegami") + QStringLiteral(" Left Join Articoli")
                     + QStringLiteral(" On ArtLegami.ArticoloFiglio = Articoli.Articolo")
                     + QStringLiteral(" Where ArticoloPadre = ") + m_contesto.Lit(padre, TipoTesto),
                 RsSolaLettura);
        for (; !m_rs.Eof(nome); m_rs.MoveNext(nome)) {
            const auto valore = [&](const char* colonna) { return m_rs.Value(nome, QLatin1String(colonna)); };
            const QString figlio = valore("ArtLegami.ArticoloFiglio").toString();
            // The left join also returns links whose component has no Articoli row; the empty code
            // reveals them. The error is caught at the end of this same method, which shows it and
            // returns 1.
            if (valore("Articoli.Articolo").toString().isEmpty())
                throw ErroreRuntime(3021,
                                    QStringLiteral("Il componente %1 della distinta base di %2 non è in anagrafica")
                                        .arg(figlio, padre));
            const double legame = UtilComuni::ConvDouble(valore("ArtLegami.Qta"));
            // Both quantities go down the bill separately and are subtracted only at a component
            // without a bill. With 2 pieces for each parent, 7 and 4 become 14 and 8, which
            // commits 6.
            Currency b = ArrotondaQta(Currency::fromDouble(legame) * primo);
            Currency a = ArrotondaQta(Currency::fromDouble(legame) * secondo);
            const QString um = valore("ArtLegami.UM").toString();
            double fattore = 1;
            // A link in a unit other than the article's own needs a factor: the sales one if it is
            // the sales unit, otherwise the purchase one.
            if (!Uguale(valore("Articoli.ArtUM").toString(), um))
                fattore = UtilComuni::ConvDouble(Uguale(valore("Articoli.ArtUMVen").toString(), um)
                                                     ? valore("Articoli.FatConVen")
                                                     : valore("Articoli.FatConAcq"));
            b = b * Currency::fromDouble(fattore);
            a = a * Currency::fromDouble(fattore);
            const QString distinta = valore("Articoli.DistBase").toString();
            int esito = 0;
            // A component with its own bill is not committed itself; only what lies below it is.
            if (distinta == QLatin1String("1") || distinta == QLatin1String("2")) {
                // Only the current branch is searched, so the same component may appear in several
                // branches without counting as a loop.
                if (percorso.contains(figlio, Qt::CaseInsensitive))
                    throw ErroreRuntime(5, QStringLiteral("La distinta base di %1 contiene se stessa attraverso %2")
                                               .arg(figlio, percorso.join(QStringLiteral(" > "))));
                if (percorso.size() >= kProfonditaMassima)
                    throw ErroreRuntime(5, QStringLiteral("La distinta base di %1 supera i %2 livelli")
                                               .arg(percorso.first())
                                               .arg(kProfonditaMassima));
                // Taken off again after the call, so that the next component sees only its own
                // ancestors. Runtime errors from below come back as a result code, so the removal
                // is reached in that case too.
                percorso.append(figlio);
                esito = EsplodiDiBaImpegni(anno, figlio, b, a, magazzino, percorso);
                percorso.removeLast();
            } else {
                esito = AggImpegniComponente(anno, figlio, ArrotondaQta(b) - ArrotondaQta(a), magazzino);
            }
            // The level that failed has already shown the message; the levels above only close
            // their recordset and pass the code on. Components updated earlier stay updated.
            if (esito != 0) {
                m_rs.Close(nome);
                return esito;
            }
        }
        m_rs.Close(nome);
        return 0;
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        // The name is still empty when opening itself failed, and then there is nothing to close.
        if (!nome.isEmpty()) m_rs.Close(nome);
        return 1;
    }
}

// Adds the quantity to the component's rows for this year and later ones, whatever their levels,
// and leaves the values alone. It returns 0 even after a runtime error, so one component that
// can't be updated doesn't stop the rest of the explosion.
int Impegni::AggImpegniComponente(int16_t anno, const QString& componente, Currency quantita, const QString& magazzino)
{
    QString nome;
    try {
        // A savepoint, so that a refused update leaves the caller's transaction usable.
        Transazione componenteAggiornato(m_contesto);
        nome = Apri(QStringLiteral("Select * from ArticoliProg") + QStringLiteral(" where Anno>=")
                        + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" And Magazzino=")
                        + m_contesto.Lit(magazzino, TipoTesto) + QStringLiteral(" And Articolo=")
                        + m_contesto.Lit(componente, TipoTesto),
                    RsAggiornabile);
        for (; !m_rs.Eof(nome); m_rs.MoveNext(nome)) {
            m_rs.Edit(nome);
            m_rs.SetValue(nome, QStringLiteral("QtaImpCli"),
                          (Importo(nome, QStringLiteral("QtaImpCli")) + quantita).toVariant());
            m_rs.Update(nome);
        }
        m_rs.Close(nome);
        // Reached only when every row was written. On an error the savepoint object is destroyed
        // before the handler below runs, so the message appears after it has ended.
        componenteAggiornato.Conferma();
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        if (!nome.isEmpty()) m_rs.Close(nome);
    }
    return 0;
}

}  // namespace

void AggImpegniArticolo(const ContestoAzienda& contesto, const RigaImpegno& riga)
{
    Impegni(contesto).AggArticoliProgImpegni(riga);
}
