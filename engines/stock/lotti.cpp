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

}  // namespace

QString SqlSaldoLotto(const ContestoAzienda& contesto, const QString& psMagazzino, const IdentitaLotto& lotto,
                      const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv, const QString& psTipoDoc)
{
    const QString w = LitTesto(contesto, psMagazzino);
    const QString y = Lit(contesto, piAnno, TipoIntero);
    const QString r = Lit(contesto, static_cast<qlonglong>(plNumReg), TipoLungo);
    const bool documento = piAnno > 0 && plNumReg > 0;
    QStringList select;
    for (const Fonte& f : Fonti) {
        const QString t = QLatin1String(f.tabella);
        const QString h = QLatin1String(f.testata);
        const QString prov = h + u'.' + QLatin1String(f.prov);
        QString sql = QStringLiteral("SELECT %1 as tipoFile").arg(f.tipoFile);
        if (f.dest) {
            const QString dest = h + u'.' + QLatin1String(f.dest);
            sql +=
                QStringLiteral(
                    ", Sum(CASE WHEN %1.TipOpe='S' or (%1.TipOpe='I' and %2 = %4) THEN %1.Qta ELSE 0 END) AS QtaScarico"
                    ", Sum(CASE WHEN %1.TipOpe='C' or (%1.TipOpe='I' and %3 = %4) THEN %1.Qta ELSE 0 END) AS QtaCarico")
                    .arg(t, prov, dest, w);
        } else {
            sql += QStringLiteral(", Sum(%1.Qta) AS QtaScarico, 0 AS QtaCarico").arg(t);
        }
        sql += QStringLiteral(" FROM %1 Inner Join %2 ON %2.Anno = %1.Anno AND %2.%3 = %1.NumReg")
                   .arg(t, h, QLatin1String(f.numero));
        sql += QStringLiteral(
                   " Where %1.Lotto = %2 And %1.NrProgLotto = %3 And %1.Articolo = %4 And %1.GruppoCliFor = %5"
                   " And %1.MastroCliFor = %6 And %1.ContoCliFor = %7")
                   .arg(t, LitTesto(contesto, lotto.lotto), Lit(contesto, lotto.nrProg, TipoIntero),
                        LitTesto(contesto, lotto.articolo), LitTesto(contesto, lotto.gruppo),
                        LitTesto(contesto, lotto.mastro), LitTesto(contesto, lotto.conto));
        if (f.dest) {
            sql += QStringLiteral(" And (%1 = %2 OR %3.%4 = %2)").arg(prov, w, h, QLatin1String(f.dest));
            if (f.tipoFile > 2) sql += QStringLiteral(" And %1.Stato IS NULL").arg(h);
        } else {
            sql += QStringLiteral(" And %1.TipOpe = 'S' And %2 = %3 And %4.Stato IS NULL And %4.Riepilogativa = 'N'")
                       .arg(t, prov, w, h);
        }
        const bool escluso = Uguale(psFileEscl, f.codice) || (!f.righeApp && Uguale(psTipoDoc, f.famiglia));
        if (escluso && documento) {
            sql += QStringLiteral(" AND (%1.Anno <> %2 Or %1.NumReg <> %3").arg(t, y, r);
            if (plRigLiv > 0)
                sql += QStringLiteral(" Or %1.RigLiv <> %2")
                           .arg(t, Lit(contesto, static_cast<qlonglong>(plRigLiv), TipoLungo));
            sql += u')';
        }
        if (f.righeApp) {
            const QString a = QLatin1String(f.righeApp);
            const QString n = QLatin1String(f.numeroApp);
            sql +=
                QStringLiteral(" and not exists(select %1.Anno from %1 Where %2.Anno = %1.Anno AND %2.NumReg = %1.%3")
                    .arg(a, t, n);
            if (Uguale(psTipoDoc, f.famiglia) && documento)
                sql += QStringLiteral(" AND (%1.Anno <> %2 Or %1.%3 <> %4)").arg(a, y, n, r);
            sql += u')';
        }
        select << sql;
    }
    return select.join(QStringLiteral(" Union "));
}

bool SaldoLotto(const ContestoAzienda& contesto, const QString& psMagazzino, const IdentitaLotto& lotto,
                SaldiLotto& saldi, const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                const QString& psTipoDoc)
{
    saldi = SaldiLotto();
    try {
        // Six rows of three numbers, read at once and by position, as the
        // balance is asked for every lot of a document: a server answers them
        // in one round trip.
        RecDat rec;
        const QString query =
            rec.Open(*contesto.db, contesto.connessione, QString(),
                     SqlSaldoLotto(contesto, psMagazzino, lotto, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc),
                     false, RsSolaLettura);
        for (; !rec.Eof(query); rec.MoveNext(query)) {
            const int tipo = UtilComuni::ConvIntero(rec.ValueNullAt(query, 0));
            const double scarico = UtilComuni::ConvDouble(rec.ValueNullAt(query, 1));
            const double carico = UtilComuni::ConvDouble(rec.ValueNullAt(query, 2));
            if (tipo == 1 || tipo == 2) {
                saldi.scaricoMov += scarico;
                saldi.caricoMov += carico;
            } else if (tipo == 3 || tipo == 4) {
                saldi.scaricoDdt += scarico;
                saldi.caricoDdt += carico;
            } else if (tipo == 5 || tipo == 6) {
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
