#include "bench/posting/contabilizzafatturasql.h"

#include "platform/util/utilcomuni.h"

#include <algorithm>
#include <cmath>

namespace {

// a / b rounded to the nearest, halves away from zero; b > 0.
qint64 Diviso(qint64 a, qint64 b)
{
    const qint64 quoziente = a / b, resto = a % b;
    return 2 * std::abs(resto) >= b ? quoziente + (a < 0 ? -1 : 1) : quoziente;
}

// The VAT of a taxable amount at a rate in hundredths of a percent.
qint64 Iva(qint64 imponibile, qint64 aliquota)
{
    return Diviso(imponibile * aliquota, 10000);
}

// An account of a VAT code: its taxable amount and its share of the code's VAT.
struct ContoIva {
    ContoSql conto;
    QVariant centro;
    qint64 imponibile = 0;
    qint64 imposta = 0;
};

// A VAT code of the invoice, its accounts in the order they first appear.
struct CodiceIva {
    QString iva;
    qint64 aliquota = 0;
    bool esente = false;
    std::vector<ContoIva> conti;
    qint64 omaggi = 0;
    qint64 imponibile = 0;
    qint64 imposta = 0;
    qint64 incidenza = 0;  // share of the taxable amount, thousandths of a percent
};

CodiceIva& Codice(std::vector<CodiceIva>& codici, const QString& iva, qint64 aliquota, bool esente)
{
    const auto trovato = std::find_if(codici.begin(), codici.end(), [&](const CodiceIva& c) { return c.iva == iva; });
    if (trovato != codici.end()) return *trovato;
    codici.push_back({iva, aliquota, esente, {}, 0, 0, 0, 0});
    return codici.back();
}

ContoIva& Conto(CodiceIva& codice, const ContoSql& conto, const QVariant& centro)
{
    const auto stesso = [&](const ContoIva& c) {
        return c.conto == conto && c.centro.isNull() == centro.isNull() && c.centro.toString() == centro.toString();
    };
    const auto trovato = std::find_if(codice.conti.begin(), codice.conti.end(), stesso);
    if (trovato != codice.conti.end()) return *trovato;
    codice.conti.push_back({conto, centro, 0, 0});
    return codice.conti.back();
}

// The expenses whose VAT follows the goods, moved onto the VAT codes by
// their share of the taxable amount (in percent to three decimals, the last
// code lifted so that the shares make 100), the last code taking what the
// rounded amounts of the others leave; all onto the first code when every
// code is exempt.
void Ripartisci(std::vector<CodiceIva>& codici, const std::vector<SpesaFatturaSql>& spese)
{
    std::vector<std::pair<ContoSql, qint64>> daRipartire;
    for (const SpesaFatturaSql& s : spese) {
        if (!s.ripartita) continue;
        const auto conto =
            std::find_if(daRipartire.begin(), daRipartire.end(), [&](const auto& r) { return r.first == s.conto; });
        if (conto == daRipartire.end())
            daRipartire.emplace_back(s.conto, s.importo);
        else
            conto->second += s.importo;
    }
    if (daRipartire.empty() || codici.empty()) return;
    qint64 totale = 0;
    for (const CodiceIva& c : codici) totale += c.imponibile;
    std::vector<CodiceIva*> riceventi;
    if (std::all_of(codici.begin(), codici.end(), [](const CodiceIva& c) { return c.esente; })) {
        codici.front().incidenza = 100000;
        riceventi.push_back(&codici.front());
    } else {
        qint64 somma = 0, primaDellUltimo = 0;
        CodiceIva* ultimo = nullptr;
        for (CodiceIva& c : codici) {
            if (c.esente) continue;
            const double quoziente = UtilComuni::Quoziente(double(c.imponibile), totale / 100.0);
            c.incidenza = std::llround(UtilComuni::ArrotondaValore(quoziente, QStringLiteral("A"), 1, -3) * 1000);
            primaDellUltimo = somma;
            somma += c.incidenza;
            ultimo = &c;
        }
        if (ultimo && somma < 100000) ultimo->incidenza = 100000 - primaDellUltimo;
        for (CodiceIva& c : codici)
            if (c.incidenza > 0) riceventi.push_back(&c);
    }
    for (const auto& [conto, importo] : daRipartire) {
        qint64 resto = importo;
        for (size_t i = 0; i < riceventi.size(); ++i) {
            const qint64 quota = i + 1 < riceventi.size() ? Diviso(importo * riceventi[i]->incidenza, 100000) : resto;
            resto -= quota;
            Conto(*riceventi[i], conto, QVariant()).imponibile += quota;
            riceventi[i]->imponibile += quota;
        }
    }
}

// The VAT of every code on its taxable amount, and of every account on its
// own, the last account taking what the others' rounded VAT leaves.
void CalcolaIva(std::vector<CodiceIva>& codici)
{
    for (CodiceIva& c : codici) {
        c.imposta = c.esente ? 0 : Iva(c.imponibile, c.aliquota);
        qint64 somma = 0;
        for (ContoIva& conto : c.conti) {
            conto.imposta = c.esente ? 0 : Iva(conto.imponibile, c.aliquota);
            somma += conto.imposta;
        }
        if (!c.conti.empty()) c.conti.back().imposta += c.imposta - somma;
    }
}

QVariant Indicatore(const char* testo)
{
    return QString::fromLatin1(testo);
}

// A row of `importo` on `conto`, with `contoC` as its counter-account when `tipoC` is given.
RigaRegistrazioneSql Riga(long rigReg, const char* tipo, const ContoSql& conto, const char* tipoC,
                          const ContoSql& contoC, const char* dareAvere, qint64 importo)
{
    RigaRegistrazioneSql r;
    r.rigReg = rigReg;
    r.tipo = QLatin1String(tipo);
    r.conto = conto;
    r.tipoC = QLatin1String(tipoC);
    r.contoC = contoC;
    r.dareAvere = QLatin1String(dareAvere);
    r.importo = importo;
    return r;
}

bool Uguale(const QString& testo, QStringView valore)
{
    return testo.compare(valore, Qt::CaseInsensitive) == 0;
}

// A registration that moves `importo` between `conto` (debit) and the
// customer (credit); its row on the causal's principal side comes first.
RegistrazioneSql Movimento(const AnagraficheContabSql& anagrafiche, const TestataFatturaSql& t, const QString& causale,
                           const ContoSql& conto, qint64 importo, const QVariant& descrAgg, const QVariant& centro)
{
    const CausaleSql& c = anagrafiche.Causale(causale);
    const bool principaleInDare = Uguale(c.segnoPrinc, u"D");
    RegistrazioneSql r{false, causale, c.inValuta, descrAgg, anagrafiche.moneta, {}, {}};
    RigaRegistrazioneSql dare = Riga(principaleInDare ? 1 : 2, "1", conto, "3", t.cliente, "D", importo);
    dare.centroDiCosto = centro;
    RigaRegistrazioneSql avere = Riga(principaleInDare ? 2 : 1, "3", t.cliente, "1", conto, "A", importo);
    avere.ivaPerCassa = Indicatore("N");
    r.righe = {dare, avere};
    return r;
}

// The invoice's footer as the posting reads it: its VAT codes with their
// accounts, and its totals.
struct PiedeSql {
    std::vector<CodiceIva> codici;
    qint64 imponibile = 0, imposta = 0;
    qint64 omaggi = 0;    // gifts with their VAT
    qint64 ritenuta = 0;  // withholding tax
    qint64 totale = 0;
    qint64 totalePagare = 0;  // the total less discount, advance, gifts and withholding tax
};

PiedeSql Piede(const FatturaSql& fattura)
{
    PiedeSql p;
    qint64 baseRitenuta = 0;
    for (const VoceFatturaSql& v : fattura.voci) {
        CodiceIva& c = Codice(p.codici, v.iva, v.aliquota, v.esente);
        Conto(c, v.conto, v.centro).imponibile += v.valore;
        c.imponibile += v.valore;
        c.omaggi += v.omaggi;
        baseRitenuta += v.soggettoRitenuta;
    }
    for (const SpesaFatturaSql& s : fattura.spese) {
        if (s.soggettaRitenuta) baseRitenuta += s.importo;
        if (s.ripartita) continue;
        CodiceIva& c = Codice(p.codici, s.iva, s.aliquota, s.esente);
        Conto(c, s.conto, QVariant()).imponibile += s.importo;
        c.imponibile += s.importo;
    }
    Ripartisci(p.codici, fattura.spese);
    CalcolaIva(p.codici);
    for (const CodiceIva& c : p.codici) {
        p.imponibile += c.imponibile;
        p.imposta += c.imposta;
        p.omaggi += c.omaggi + (c.esente ? 0 : Iva(c.omaggi, c.aliquota));
    }
    const TestataFatturaSql& t = fattura.testata;
    if (t.percRitAcc > 0) p.ritenuta = Diviso(baseRitenuta * std::llround(t.percRitAcc * 100), 10000);
    p.totale = p.imponibile + p.imposta;
    p.totalePagare = p.totale - t.abbuono - t.acconto - p.omaggi - p.ritenuta;
    return p;
}

// The main registration: the customer's row for the total, a revenue row per
// VAT code and account, the VAT account's row, a VAT row per code.
RegistrazioneSql Principale(const TestataFatturaSql& t, const PiedeSql& p, const AnagraficheContabSql& anagrafiche)
{
    const CausaleSql& causale = anagrafiche.Causale(t.causale);
    RegistrazioneSql r{true, t.causale, causale.inValuta, TestoNullo(), anagrafiche.moneta, {}, {}};
    RigaRegistrazioneSql cliente = Riga(1, "3", t.cliente, "", {}, "D", p.totale);
    cliente.blackList = t.blackList;
    r.righe.push_back(cliente);
    long rigReg = 1;
    int rigaIva = 0;
    for (const CodiceIva& c : p.codici) {
        r.iva.push_back({++rigaIva, c.iva, c.imponibile, c.imposta});
        for (const ContoIva& conto : c.conti) {
            RigaRegistrazioneSql ricavo = Riga(++rigReg, "1", conto.conto, "3", t.cliente, "A", conto.imponibile);
            ricavo.imposta = conto.imposta;
            ricavo.iva = c.iva;
            ricavo.centroDiCosto = conto.centro;
            ricavo.forzatura = Indicatore("N");
            ricavo.blackList = t.blackList;
            r.righe.push_back(ricavo);
        }
    }
    if (p.imposta != 0 && !causale.iva.gruppo.isEmpty()) {
        RigaRegistrazioneSql conto = Riga(++rigReg, "1", causale.iva, "3", t.cliente, "A", p.imposta);
        conto.forzatura = Indicatore("I");
        r.righe.push_back(conto);
    }
    return r;
}

}  // namespace

ContabilizzazioneSql ContabilizzaFatturaSql(const FatturaSql& fattura, const AnagraficheContabSql& anagrafiche)
{
    const TestataFatturaSql& t = fattura.testata;
    const PiedeSql p = Piede(fattura);
    ContabilizzazioneSql esito;
    esito.totaleFattura = p.totale;
    esito.registrazioni.push_back(Principale(t, p, anagrafiche));
    // The registrations beside the main one, each when it has an amount, an account and a causal.
    const auto movimento = [&](const QString& causale, const ContoSql& conto, qint64 importo,
                               const QVariant& descrAgg = TestoNullo(), const QVariant& centro = TestoNullo()) {
        if (importo <= 0 || conto.conto.isEmpty() || causale.isEmpty()) return;
        esito.registrazioni.push_back(Movimento(anagrafiche, t, causale, conto, importo, descrAgg, centro));
    };
    movimento(anagrafiche.causaleOmaggi, anagrafiche.omaggi, p.omaggi);
    movimento(anagrafiche.causaleAnticipi, anagrafiche.anticipi, t.acconto);
    movimento(anagrafiche.causaleAnticipi, anagrafiche.abbuoni, t.abbuono);
    // Withholding tax: under the invoice causal's own causal, else the
    // company's, else that of advances; on the causal's account, else the
    // company's, else that of advances.
    const QString causaleFattura = anagrafiche.Causale(t.causale).causRit;
    QString causaleRitenuta = causaleFattura.isEmpty() ? anagrafiche.causaleRitenute : causaleFattura;
    if (causaleRitenuta.isEmpty()) causaleRitenuta = anagrafiche.causaleAnticipi;
    ContoSql contoRitenuta = anagrafiche.Causale(causaleRitenuta).partita;
    if (!contoRitenuta.Completo()) contoRitenuta = anagrafiche.ritenute;
    if (!contoRitenuta.Completo()) contoRitenuta = anagrafiche.anticipi;
    movimento(causaleRitenuta, contoRitenuta, p.ritenuta);
    if (t.incassoAutomatico)
        movimento(t.causaleIncasso, t.contoIncasso, p.totalePagare,
                  QString(QStringLiteral("Incasso fatt.n") + t.preDoc + u' ' + t.numDoc), t.centroDiCosto);

    esito.daPagare = esito.totaleFattura;
    for (size_t i = 1; i < esito.registrazioni.size(); ++i)
        for (const RigaRegistrazioneSql& riga : esito.registrazioni[i].righe)
            if (riga.tipo == u"3" && riga.dareAvere == u"A") esito.daPagare -= riga.importo;
    return esito;
}
