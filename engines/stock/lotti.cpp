#include "engines/stock/lotti.h"

#include "engines/stock/datimag.h"
#include "frame/arith/separa_conto.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"

#include <iterator>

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

// What changes the text of a table's select besides the values: the
// document (or its row) left out of the table, and of its staging rows.
struct FormaParte {
    bool escluso = false;   // the document's lot rows left out
    bool riga = false;      // only the row plRigLiv of it
    bool appoggio = false;  // the document's staging rows do not hide its live lot rows
    unsigned Bit() const { return unsigned(escluso) | unsigned(riga) << 1 | unsigned(appoggio) << 2; }
    static FormaParte DaBit(unsigned bit) { return {(bit & 1u) != 0, (bit & 2u) != 0, (bit & 4u) != 0}; }
};

FormaParte Forma(const Fonte& f, const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                 const QString& psTipoDoc)
{
    const bool documento = piAnno > 0 && plNumReg > 0;
    FormaParte forma;
    forma.escluso = documento && (Uguale(psFileEscl, f.codice) || (!f.righeApp && Uguale(psTipoDoc, f.famiglia)));
    forma.riga = forma.escluso && plRigLiv > 0;
    forma.appoggio = documento && f.righeApp && Uguale(psTipoDoc, f.famiglia);
    return forma;
}

// The select of one lot-row table, its two sums (unloaded, loaded) and
// its conditions, with a placeholder for each value: in order, for a table
// with a destination the warehouse twice, then the lot (code, number,
// article, group, ledger, account), then the warehouse twice (once without
// a destination); the year, number and row of a document left out; the
// year and number of a document whose staging rows are left out.
QString TestoParte(const Fonte& f, const FormaParte& forma)
{
    const QString t = QLatin1String(f.tabella);
    const QString h = QLatin1String(f.testata);
    const QString prov = h + u'.' + QLatin1String(f.prov);
    QString sql;
    if (f.dest) {
        const QString dest = h + u'.' + QLatin1String(f.dest);
        sql = QStringLiteral(
                  "Sum(CASE WHEN %1.TipOpe='S' or (%1.TipOpe='I' and %2 = ?) THEN %1.Qta ELSE 0 END) AS QtaScarico"
                  ", Sum(CASE WHEN %1.TipOpe='C' or (%1.TipOpe='I' and %3 = ?) THEN %1.Qta ELSE 0 END) AS QtaCarico")
                  .arg(t, prov, dest);
    } else {
        sql = QStringLiteral("Sum(%1.Qta) AS QtaScarico, 0 AS QtaCarico").arg(t);
    }
    sql += QStringLiteral(" FROM %1 Inner Join %2 ON %2.Anno = %1.Anno AND %2.%3 = %1.NumReg")
               .arg(t, h, QLatin1String(f.numero));
    sql += QStringLiteral(
               " Where %1.Lotto = ? And %1.NrProgLotto = ? And %1.Articolo = ? And %1.GruppoCliFor = ?"
               " And %1.MastroCliFor = ? And %1.ContoCliFor = ?")
               .arg(t);
    if (f.dest) {
        sql += QStringLiteral(" And (%1 = ? OR %2.%3 = ?)").arg(prov, h, QLatin1String(f.dest));
        if (f.tipoFile > 2) sql += QStringLiteral(" And %1.Stato IS NULL").arg(h);
    } else {
        sql += QStringLiteral(" And %1.TipOpe = 'S' And %2 = ? And %3.Stato IS NULL And %3.Riepilogativa = 'N'")
                   .arg(t, prov, h);
    }
    if (forma.escluso) {
        sql += QStringLiteral(" AND (%1.Anno <> ? Or %1.NumReg <> ?").arg(t);
        if (forma.riga) sql += QStringLiteral(" Or %1.RigLiv <> ?").arg(t);
        sql += u')';
    }
    if (f.righeApp) {
        const QString a = QLatin1String(f.righeApp);
        const QString n = QLatin1String(f.numeroApp);
        sql += QStringLiteral(" and not exists(select %1.Anno from %1 Where %2.Anno = %1.Anno AND %2.NumReg = %1.%3")
                   .arg(a, t, n);
        if (forma.appoggio) sql += QStringLiteral(" AND (%1.Anno <> ? Or %1.%2 <> ?)").arg(a, n);
        sql += u')';
    }
    return sql;
}

// The values of TestoParte's placeholders, in the order it names them.
void ValoriParte(const Fonte& f, const FormaParte& forma, const QString& psMagazzino, const IdentitaLotto& lotto,
                 int piAnno, long plNumReg, long plRigLiv, QList<QVariant>& valori)
{
    if (f.dest) valori << psMagazzino << psMagazzino;
    valori << lotto.lotto << lotto.nrProg << lotto.articolo << lotto.gruppo << lotto.mastro << lotto.conto;
    if (f.dest)
        valori << psMagazzino << psMagazzino;
    else
        valori << psMagazzino;
    if (forma.escluso) {
        valori << piAnno << qlonglong(plNumReg);
        if (forma.riga) valori << qlonglong(plRigLiv);
    }
    if (forma.appoggio) valori << piAnno << qlonglong(plNumReg);
}

}  // namespace

std::pair<QString, QList<QVariant>> SqlSaldoLotto(const QString& psMagazzino, const IdentitaLotto& lotto,
                                                  const QString& psFileEscl, int piAnno, long plNumReg, long plRigLiv,
                                                  const QString& psTipoDoc)
{
    // The select of each table in each of its shapes, and the select list of
    // the six sums: the same texts for every call, built at the first.
    struct Testi {
        QString colonne;
        QString parti[std::size(Fonti)][8];
    };
    static const Testi testi = [] {
        Testi t;
        t.colonne = QStringLiteral("SELECT ");
        for (size_t i = 0; i < std::size(Fonti); ++i) {
            const QString nome = QStringLiteral("p%1").arg(Fonti[i].tipoFile);
            if (i > 0) t.colonne += QStringLiteral(", ");
            t.colonne += nome + QStringLiteral(".QtaScarico, ") + nome + QStringLiteral(".QtaCarico");
            for (unsigned bit = 0; bit < 8; ++bit) {
                t.parti[i][bit] = QStringLiteral("(SELECT ") + TestoParte(Fonti[i], FormaParte::DaBit(bit))
                                  + QStringLiteral(") ") + nome;
            }
        }
        t.colonne += QStringLiteral(" FROM ");
        return t;
    }();
    QList<QVariant> valori;
    valori.reserve(std::size(Fonti) * 14);
    const QString* parti[std::size(Fonti)];
    qsizetype lunghezza = testi.colonne.size();
    for (size_t i = 0; i < std::size(Fonti); ++i) {
        const FormaParte forma = Forma(Fonti[i], psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc);
        ValoriParte(Fonti[i], forma, psMagazzino, lotto, piAnno, plNumReg, plRigLiv, valori);
        parti[i] = &testi.parti[i][forma.Bit()];
        lunghezza += parti[i]->size() + 2;
    }
    QString testo;
    testo.reserve(lunghezza);
    testo += testi.colonne;
    for (size_t i = 0; i < std::size(Fonti); ++i) {
        if (i > 0) testo += QLatin1String(", ");
        testo += *parti[i];
    }
    return {std::move(testo), std::move(valori)};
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
        const auto [sql, valori] = SqlSaldoLotto(psMagazzino, lotto, psFileEscl, piAnno, plNumReg, plRigLiv, psTipoDoc);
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
