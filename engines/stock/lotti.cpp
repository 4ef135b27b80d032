#include "engines/stock/lotti.h"

#include "engines/stock/datimag.h"
#include "frame/arith/separa_conto.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/cursore.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"

using namespace Mag;

bool IdentitaLotto::operator==(const IdentitaLotto& altro) const
{
    return Uguale(articolo, altro.articolo) && Uguale(gruppo, altro.gruppo) && Uguale(mastro, altro.mastro)
           && Uguale(conto, altro.conto) && Uguale(lotto, altro.lotto) && nrProg == altro.nrProg;
}

SaldiLotto& SaldiLotto::operator+=(const SaldiLotto& altro)
{
    scaricoMov += altro.scaricoMov;
    caricoMov += altro.caricoMov;
    scaricoDdt += altro.scaricoDdt;
    caricoDdt += altro.caricoDdt;
    scaricoFat += altro.scaricoFat;
    totScarico += altro.totScarico;
    totCarico += altro.totCarico;
    saldo += altro.saldo;
    return *this;
}

QString TipoOpeLotto(const QString& psTipoMov, const QString& psCarScar, const QString& psSegno,
                     const QString& psMagCausale, const QString& psCausaliNoMovCar)
{
    if (Uguale(psTipoMov, "I")) return QStringLiteral("I");
    if (Uguale(psTipoMov, "V")) return QString();
    const bool carico = Uguale(psCarScar, "C");
    const bool scarico = Uguale(psCarScar, "S");
    if ((scarico && psSegno == QLatin1String("+")) || (carico && psSegno == QLatin1String("-")))
        return QStringLiteral("S");
    if ((scarico && psSegno == QLatin1String("-")) || (carico && psSegno == QLatin1String("+")))
        return QStringLiteral("C");
    if (Uguale(psCarScar, "N") && !psMagCausale.isEmpty()) {
        const QStringList codici = psCausaliNoMovCar.split(u',');
        for (qsizetype i = 0; i + 1 < codici.size(); ++i) {
            if (Uguale(codici[i].trimmed(), psMagCausale.trimmed())) return QStringLiteral("C");
        }
    }
    return QString();
}

LuoghiLotto ContoProdLotto(const ContestoAzienda& contesto, const QString& psTipOpe, const QString& psProv,
                           const QString& psDest, const QString& psValProv, const QString& psValDest)
{
    LuoghiLotto luoghi;
    auto separa = [&](const QString& conto) { SeparaConto(conto, luoghi.gruppo, luoghi.mastro, luoghi.conto); };
    auto produzione = [&] {
        luoghi.gruppo = Parametro(contesto, QStringLiteral("Mag.GruppoProd"));
        luoghi.mastro = Parametro(contesto, QStringLiteral("Mag.MastroProd"));
        luoghi.conto = Parametro(contesto, QStringLiteral("Mag.ContoProd"));
    };
    if (Uguale(psTipOpe, "S")) {
        luoghi.magScarico = Uguale(psProv, "M") ? psValProv : psValDest;
    } else if (Uguale(psTipOpe, "C")) {
        if (Uguale(psDest, "M")) {
            luoghi.magCarico = psValDest;
            if (Uguale(psProv, "F"))
                separa(psValProv);
            else if (Uguale(psProv, "N"))
                produzione();
        } else {
            luoghi.magCarico = psValProv;
            if (Uguale(psDest, "F"))
                separa(psValDest);
            else if (Uguale(psDest, "N"))
                produzione();
        }
    } else {
        luoghi.magScarico = psValProv;
        luoghi.magCarico = psValDest;
    }
    return luoghi;
}

namespace {

// One select of the balance query over one lot-row table.
struct Fonte {
    int tipoFile;
    const char* tabella;    // lot rows
    const char* testata;    // header
    const char* numero;     // header column joined with the lot rows' NumReg
    const char* prov;       // header source warehouse
    const char* dest;       // header destination warehouse, empty for invoices
    const char* codice;     // psFileEscl code of the table
    const char* famiglia;   // psTipoDoc of the family
    const char* righeApp;   // staging row table tested for the live tables
    const char* numeroApp;  // its number column
};

const Fonte Fonti[] = {
    {1, "MovMagRintraccia", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", "m", "m", "MovMagDettApp",
     "NumReg"},
    {2, "MovMagRintracciaApp", "MovMagTes", "NumReg", "MagazzinoProv", "MagazzinoDest", "ma", "m", nullptr, nullptr},
    {3, "DdtRintraccia", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", "d", "d", "DdtDettApp", "NumRif"},
    {4, "DdtRintracciaApp", "DdtTest", "NumRif", "MagazzProv", "MagazzDest", "da", "d", nullptr, nullptr},
    {5, "FattRintraccia", "FatTest", "NumRif", "MagazzProv", nullptr, "f", "f", "FatDettApp", "NumRif"},
    {6, "FattRintracciaApp", "FatTest", "NumRif", "MagazzProv", nullptr, "fa", "f", nullptr, nullptr},
};

// The values of the balance query, written in its text as literals or, for
// a statement kept prepared, as placeholders with the values kept in the
// order the text names them.
class ValoriSaldo {
public:
    ValoriSaldo(const ContestoAzienda& contesto, bool legati) : m_contesto(contesto), m_legati(legati) {}
    QString Testo(const QString& valore)
    {
        if (!m_legati) return LitTesto(m_contesto, valore);
        valori << valore;
        return QStringLiteral("?");
    }
    QString Numero(qlonglong valore, int tipo)
    {
        if (!m_legati) return Lit(m_contesto, valore, tipo);
        valori << valore;
        return QStringLiteral("?");
    }
    QList<QVariant> valori;

private:
    const ContestoAzienda& m_contesto;
    bool m_legati;
};

// The select of one lot-row table: its two sums (unloaded, loaded) and the
// conditions, written left to right so that placeholders follow the values.
QString ParteSaldo(const Fonte& f, ValoriSaldo& v, const QString& psMagazzino, const IdentitaLotto& lotto,
                   const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv, const QString& psTipoDoc)
{
    const QString t = QLatin1String(f.tabella);
    const QString h = QLatin1String(f.testata);
    const QString prov = h + u'.' + QLatin1String(f.prov);
    const bool documento = piAnno > 0 && plNumReg > 0;
    QString sql;
    if (f.dest) {
        const QString dest = h + u'.' + QLatin1String(f.dest);
        sql = QStringLiteral("Sum(CASE WHEN %1.TipOpe='S' or (%1.TipOpe='I' and %2 = ").arg(t, prov);
        sql += v.Testo(psMagazzino);
        sql += QStringLiteral(
                   ") THEN %1.Qta ELSE 0 END) AS QtaScarico, Sum(CASE WHEN %1.TipOpe='C' or "
                   "(%1.TipOpe='I' and %2 = ")
                   .arg(t, dest);
        sql += v.Testo(psMagazzino);
        sql += QStringLiteral(") THEN %1.Qta ELSE 0 END) AS QtaCarico").arg(t);
    } else {
        sql = QStringLiteral("Sum(%1.Qta) AS QtaScarico, 0 AS QtaCarico").arg(t);
    }
    sql += QStringLiteral(" FROM %1 Inner Join %2 ON %2.Anno = %1.Anno AND %2.%3 = %1.NumReg")
               .arg(t, h, QLatin1String(f.numero));
    sql += QStringLiteral(" Where %1.Lotto = ").arg(t) + v.Testo(lotto.lotto);
    sql += QStringLiteral(" And %1.NrProgLotto = ").arg(t) + v.Numero(lotto.nrProg, TipoIntero);
    sql += QStringLiteral(" And %1.Articolo = ").arg(t) + v.Testo(lotto.articolo);
    sql += QStringLiteral(" And %1.GruppoCliFor = ").arg(t) + v.Testo(lotto.gruppo);
    sql += QStringLiteral(" And %1.MastroCliFor = ").arg(t) + v.Testo(lotto.mastro);
    sql += QStringLiteral(" And %1.ContoCliFor = ").arg(t) + v.Testo(lotto.conto);
    if (f.dest) {
        sql += QStringLiteral(" And (%1 = ").arg(prov) + v.Testo(psMagazzino);
        sql += QStringLiteral(" OR %1.%2 = ").arg(h, QLatin1String(f.dest)) + v.Testo(psMagazzino) + u')';
        if (f.tipoFile > 2) sql += QStringLiteral(" And %1.Stato IS NULL").arg(h);
    } else {
        sql += QStringLiteral(" And %1.TipOpe = 'S' And %2 = ").arg(t, prov) + v.Testo(psMagazzino);
        sql += QStringLiteral(" And %1.Stato IS NULL And %1.Riepilogativa = 'N'").arg(h);
    }
    const bool escluso = Uguale(psFileEscl, f.codice) || (!f.righeApp && Uguale(psTipoDoc, f.famiglia));
    if (escluso && documento) {
        sql += QStringLiteral(" AND (%1.Anno <> ").arg(t) + v.Numero(piAnno, TipoIntero);
        sql += QStringLiteral(" Or %1.NumReg <> ").arg(t) + v.Numero(plNumReg, TipoLungo);
        if (plRigLiv > 0) sql += QStringLiteral(" Or %1.RigLiv <> ").arg(t) + v.Numero(plRigLiv, TipoLungo);
        sql += u')';
    }
    if (f.righeApp) {
        const QString a = QLatin1String(f.righeApp);
        const QString n = QLatin1String(f.numeroApp);
        sql += QStringLiteral(" and not exists(select %1.Anno from %1 Where %2.Anno = %1.Anno AND %2.NumReg = %1.%3")
                   .arg(a, t, n);
        if (Uguale(psTipoDoc, f.famiglia) && documento) {
            sql += QStringLiteral(" AND (%1.Anno <> ").arg(a) + v.Numero(piAnno, TipoIntero);
            sql += QStringLiteral(" Or %1.%2 <> ").arg(a, n) + v.Numero(plNumReg, TipoLungo) + u')';
        }
        sql += u')';
    }
    return sql;
}

}  // namespace

QString SqlSaldoLotto(const ContestoAzienda& contesto, const QString& psMagazzino, const IdentitaLotto& lotto,
                      const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv, const QString& psTipoDoc)
{
    ValoriSaldo letterali(contesto, false);
    QStringList select;
    for (const Fonte& f : Fonti)
        select << QStringLiteral("SELECT %1 as tipoFile, ").arg(f.tipoFile)
                      + ParteSaldo(f, letterali, psMagazzino, lotto, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc);
    return select.join(QStringLiteral(" Union "));
}

std::pair<QString, QList<QVariant>> SqlSaldoLottoLegato(const ContestoAzienda& contesto, const QString& psMagazzino,
                                                        const IdentitaLotto& lotto, const QString& psFileEscl,
                                                        int piAnno, long plNumReg, long plRigLiv,
                                                        const QString& psTipoDoc)
{
    ValoriSaldo legati(contesto, true);
    QStringList colonne;
    QStringList parti;
    for (const Fonte& f : Fonti) {
        const QString nome = QStringLiteral("p%1").arg(f.tipoFile);
        colonne << nome + QStringLiteral(".QtaScarico") << nome + QStringLiteral(".QtaCarico");
        parti << QStringLiteral("(SELECT ")
                     + ParteSaldo(f, legati, psMagazzino, lotto, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc)
                     + QStringLiteral(") ") + nome;
    }
    return {QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                + parti.join(QStringLiteral(", ")),
            std::move(legati.valori)};
}

bool SaldoLotto(const ContestoAzienda& contesto, const QString& psMagazzino, const IdentitaLotto& lotto,
                SaldiLotto& saldi, const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                const QString& psTipoDoc)
{
    saldi = SaldiLotto();
    try {
        // The six partial sums in one row of one statement, kept prepared by
        // the connection for every call of the same shape with the values
        // bound, as the balance is asked for every lot of a document: a
        // server plans it once and answers each call in one round trip.
        const auto [sql, valori] =
            SqlSaldoLottoLegato(contesto, psMagazzino, lotto, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc);
        const QList<QVariant> riga = contesto.db->LeggiRigaConValori(contesto.connessione, sql, valori);
        const auto somma = [&riga](qsizetype i) {
            return i < riga.size() && !riga[i].isNull() ? UtilComuni::ConvDouble(riga[i]) : 0.0;
        };
        for (const Fonte& f : Fonti) {
            const double scarico = somma(2 * (f.tipoFile - 1));
            const double carico = somma(2 * (f.tipoFile - 1) + 1);
            if (f.tipoFile <= 2) {
                saldi.scaricoMov += scarico;
                saldi.caricoMov += carico;
            } else if (f.tipoFile <= 4) {
                saldi.scaricoDdt += scarico;
                saldi.caricoDdt += carico;
            } else {
                saldi.scaricoFat += scarico;
            }
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
    saldi.totScarico = saldi.scaricoMov + saldi.scaricoFat + saldi.scaricoDdt;
    saldi.totCarico = saldi.caricoMov + saldi.caricoDdt;
    saldi.saldo = saldi.totCarico - saldi.totScarico;
    return true;
}
