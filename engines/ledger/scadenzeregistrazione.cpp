/*
 * Turns a registration being transferred into its open items. AccumulaRiga must first see all the
 * source rows, in RigReg order, and gathers counterpart, VAT, reverse-charge and goods totals,
 * each in the document's and the company's currency. ScadenzeRegistrazione then either renumbers
 * the items that already exist or works out the amount to pay and hands it to CreaScadenze. The
 * totals belong to one registration, so each one needs a fresh set.
 */
#include "engines/ledger/scadenzeregistrazione.h"

#include "engines/ledger/contabmovpn.h"
#include "engines/ledger/creascadenze.h"
#include "engines/ledger/valorelegato.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace {

bool Vuoto(const QVariant& valore)
{
    return UtilComuni::Vuoto(valore);
}

// A value that ConfrontaImporti finds equal to 0 is not negative, so a tiny rounding remainder
// does not turn a sign.
bool Negativo(double valore)
{
    return ConfrontaImporti(valore, 0.0, -8) < 0;
}
// The signs differ when one value is below 0 and the other is 0 or above.
bool SegniDiversi(double a, double b)
{
    return Negativo(a) != Negativo(b);
}

bool UnoDi(const QString& codice, std::initializer_list<const char*> codici)
{
    for (const char* c : codici)
        if (StessoCodice(codice, c)) return true;
    return false;
}

// The registration qualifies for open items.
bool Ammessa(const RegistrazioneInCorso& reg)
{
    // The flag has to be exactly -1; another nonzero value does not qualify. AccumulaRiga applies
    // the same test, so goods are summed only for registrations that can get open items.
    return reg.arg.pbCreaScad == -1 && !Vuoto(reg.Testata(QStringLiteral("Pagamento")))
           && (UnoDi(reg.causale.TipoCausale, {"A", "AS", "V", "VS"}) || StessoCodice(reg.causale.RegInsoluto, "S"));
}

// A sum over no rows reads as 0.
std::array<double, 2> SommeScadenze(const RegistrazioneInCorso& reg, const QString& sql, const char* mon,
                                    const char* cont)
{
    RecDat rs;
    const QString nome = rs.Open(*reg.contesto.db, reg.contesto.connessione, QString(), sql, false, RsSolaLettura);
    if (rs.NoRecords(nome)) return {0.0, 0.0};
    return {UtilComuni::ConvDouble(rs.Value(nome, QLatin1String(mon))),
            UtilComuni::ConvDouble(rs.Value(nome, QLatin1String(cont)))};
}

// Credit rows on the customer of the invoice's other registrations still in
// the source (gifts, advances, discounts), the withholding one left out. The
// registrations are found through the invoice link first, so that the sum
// reads a few rows however many the source holds. Asked for every
// registration of an invoice: the statement is kept prepared, its values
// bound; a sum over no rows reads as 0.
std::array<double, 2> Omaggi(const RegistrazioneInCorso& reg, const QVariant& annoFat, const QVariant& numRifFat)
{
    const QString h = reg.arg.psTabTes;
    const QString r = reg.arg.psTabDett;
    const QString sql =
        QStringLiteral(
            "Select sum(%1.ImportoMon) as TotOmaAntMon, sum(%1.Importo) as TotOmaAnt from %1 where %1.Anno = ?"
            " and %1.NumReg in (Select %2.NumReg from %2 where %2.AnnoFat = ? and %2.NumRifFat = ?"
            " and %2.Anno = ? and %2.NumReg <> ? and %2.Causale <> ?) and %1.DareAvere = 'A'"
            " and (%1.TipoPartita = '3' or %1.TipoCPartita = '3')")
            .arg(r, h);
    // The values follow the question marks: year of the rows, invoice year and number, year of the
    // headers, then the registration's own number and the withholding causal, both left out. The
    // result keeps ImportoMon before Importo, because the caller picks one of the two by currency
    // index.
    const QList<QVariant> somme =
        reg.contesto.db->LeggiRigaLetta(reg.contesto.connessione, sql,
                                        {ValoreLegato(reg.annoSorgente, TipoIntero), ValoreLegato(annoFat, TipoIntero),
                                         ValoreLegato(numRifFat, TipoLungo), ValoreLegato(reg.annoSorgente, TipoIntero),
                                         ValoreLegato(static_cast<qlonglong>(reg.numRegSorgente), TipoLungo),
                                         ValoreLegato(reg.causale.CausRit, TipoTesto)});
    if (somme.size() < 2) return {0.0, 0.0};
    return {UtilComuni::ConvDouble(somme[0]), UtilComuni::ConvDouble(somme[1])};
}

// The withholding registration of the same protocol and document.
std::array<double, 2> Ritenute(const RegistrazioneInCorso& reg, const QVariant& numRifFat)
{
    const QString h = reg.arg.psTabTes;
    const QString t = UtilComuni::ConvNumero(numRifFat) != 0 ? reg.arg.psTabDett : reg.tabellaRigheDestinazione;
    // The match is on protocol and document, and the registration's own number is excluded so that
    // it does not count itself. A purchase sums the debit rows of the withholding, otherwise the
    // credit rows are summed.
    const QString sql =
        QStringLiteral(
            "Select sum(%2.ImportoMon) as TotRitAccMon, sum(%2.Importo) as TotRitAcc from %1"
            " left join %2 On %2.Anno = %1.Anno and %2.NumReg = %1.NumReg where %1.Causale =")
            .arg(h, t)
        + reg.contesto.Lit(reg.causale.CausRit, TipoTesto) + QStringLiteral(" and %1.PreProt =").arg(t)
        + reg.contesto.Lit(reg.Testata(QStringLiteral("PreProt")), TipoTesto)
        + QStringLiteral(" and %1.NumProt =").arg(t)
        + reg.contesto.Lit(reg.Testata(QStringLiteral("NumProt")), TipoLungo)
        + QStringLiteral(" and %1.DataProt =").arg(t)
        + reg.contesto.Lit(reg.Testata(QStringLiteral("DataProt")), TipoData)
        + QStringLiteral(" and %1.PreDoc =").arg(t) + reg.contesto.Lit(reg.Testata(QStringLiteral("PreDoc")), TipoTesto)
        + QStringLiteral(" and %1.NumDoc =").arg(t) + reg.contesto.Lit(reg.Testata(QStringLiteral("NumDoc")), TipoTesto)
        + QStringLiteral(" and %1.DataDoc =").arg(t)
        + reg.contesto.Lit(reg.Testata(QStringLiteral("DataDoc")), TipoData) + QStringLiteral(" and %1.Anno =").arg(h)
        + reg.contesto.Lit(reg.annoSorgente, TipoIntero) + QStringLiteral(" and %1.NumReg <>").arg(h)
        + reg.contesto.Lit(static_cast<qlonglong>(reg.numRegSorgente), TipoLungo)
        + QStringLiteral(" and %1.DareAvere =").arg(t)
        + reg.contesto.Lit(StessoCodice(reg.causale.TipoReg, "A") ? QStringLiteral("D") : QStringLiteral("A"),
                           TipoTesto);
    return SommeScadenze(reg, sql, "TotRitAccMon", "TotRitAcc");
}

// The number the open items of the registration carry: its target number,
// negated in the transit set.
long NumeroScadenze(const RegistrazioneInCorso& reg)
{
    // Registration 152 gives open items numbered -152 in the transit set and 152 in the others, so
    // the two numberings cannot collide in the one table.
    return StessoCodice(reg.arg.psTipo, "A") ? -reg.numRegCont : reg.numRegCont;
}

// The registration is moved out of the invoices' transit tables.
bool DalTransito(const RegistrazioneInCorso& reg)
{
    return reg.arg.pbSoloScad == 0 && StessoCodice(reg.arg.psTabTes, "MovPnTesFatt");
}

// The open items the posting made for a transit registration (AnnoReg its
// year, NumReg minus its transit number) take the number of the moved
// registration, whatever the posting mode is now: a posting in mode "A"
// makes them, a later transfer in another mode moves the registration.
// Returns how many there were.
long RinumeraScadenzeTransito(const RegistrazioneInCorso& reg)
{
    // Items of transit registration 40 are stored under -40; when it moves to 152 in the general
    // ledger, they become 152. A result of 0 tells the caller that there was nothing to take over.
    return reg.contesto.db->EseguiConValori(
        reg.contesto.connessione, QStringLiteral("UPDATE Scadenze SET NumReg = ? WHERE AnnoReg = ? AND NumReg = ?"),
        {static_cast<qlonglong>(NumeroScadenze(reg)), reg.annoSorgente, static_cast<qlonglong>(-reg.numRegSorgente)});
}

}  // namespace

QVariant RegistrazioneInCorso::Testata(const QString& colonna) const
{
    return testata.Value(colonna);
}

// Adds one source row to the totals. VAT is taken from every row, while the row amount goes to the
// counterpart or to the goods, never to both.
void AccumulaRiga(const RegistrazioneInCorso& reg, TotaliRegistrazione& totali, const RigaSorgente& sorgente)
{
    const auto valore = [&](const QString& colonna) { return sorgente.Value(colonna); };
    const auto importo = [&](const QString& colonna) { return UtilComuni::ConvDouble(valore(colonna)); };
    const QString tipo = valore(QStringLiteral("TipoPartita")).toString();
    // The type of the first row is kept whatever its account, and later becomes the Tipo of the
    // open items.
    if (totali.primaRiga) {
        totali.tipoPrimaRiga = tipo;
        totali.primaRiga = false;
    }
    const std::array<double, 2> imposta{importo(QStringLiteral("ImpostaMon")), importo(QStringLiteral("Imposta"))};
    const std::array<double, 2> riga{importo(QStringLiteral("ImportoMon")), importo(QStringLiteral("Importo"))};
    const bool revCharge = StessoCodice(valore(QStringLiteral("RevCharge")).toString(), "S");
    // This comes before the early return of the counterpart rows, so VAT carried by such a row is
    // counted too. The tax is added with its stored sign, without looking at DareAvere.
    for (int i : {TotaliRegistrazione::Mon, TotaliRegistrazione::Cont}) {
        totali.iva[i] += imposta[i];
        if (revCharge) totali.revCharge[i] += imposta[i];
    }
    const DatiCausale& c = reg.causale;
    const QString gruppo = valore(QStringLiteral("GruppoPartita")).toString();
    const QString mastro = valore(QStringLiteral("MastroPartita")).toString();
    const QString conto = valore(QStringLiteral("ContoPartita")).toString();
    // Purchases look for a supplier row (\"2\"), sales and unpaid bills for a customer row
    // (\"3\").
    const bool tipoContropartita =
        (StessoCodice(c.TipoReg, "A") && StessoCodice(tipo, "2"))
        || ((StessoCodice(c.TipoReg, "V") || StessoCodice(c.RegInsoluto, "S")) && StessoCodice(tipo, "3"));
    const bool stessoConto = gruppo == totali.gruppo && mastro == totali.mastro && conto == totali.conto;
    const bool dare = StessoCodice(valore(QStringLiteral("DareAvere")).toString(), "D");
    // Row 1 fixes the account, and later rows count only on that same account, which is why the
    // order of the rows matters. With 122 in debit on row 1 and 20 in credit on the same customer
    // later, the total is 102. A row on another customer goes on to the goods test.
    if (tipoContropartita && (UtilComuni::ConvNumero(valore(QStringLiteral("RigReg"))) == 1 || stessoConto)) {
        totali.gruppo = gruppo;
        totali.mastro = mastro;
        totali.conto = conto;
        for (int i : {TotaliRegistrazione::Mon, TotaliRegistrazione::Cont})
            totali.contropartita[i] += dare ? riga[i] : -riga[i];
        return;
    }
    // Read with ValueNull because a Null Forzatura lets the row through and only \"I\" excludes
    // it; a Null Iva does exclude it.
    const QVariant forzatura = sorgente.ValueNull(QStringLiteral("Forzatura"));
    // The account lookup stands last, so it runs only for rows that have passed all the cheaper
    // tests.
    const bool merce = Ammessa(reg) && reg.senzaCoPart && !sorgente.ValueNull(QStringLiteral("Iva")).isNull()
                       && (forzatura.isNull() || !StessoCodice(forzatura.toString(), "I"))
                       && ContoBeneServizio(reg.contesto, gruppo, mastro, conto);
    // Credit is positive here, the reverse of the counterpart. A sale with the customer at 122 in
    // debit and goods at 100 in credit gives 122 and 100, and a purchase gives -122 and -100, so
    // the two totals agree in sign.
    if (merce)
        for (int i : {TotaliRegistrazione::Mon, TotaliRegistrazione::Cont})
            totali.merce[i] += StessoCodice(valore(QStringLiteral("DareAvere")).toString(), "A") ? riga[i] : -riga[i];
}

// The items are found by year and protocol, not by their present number, so all the instalments of
// the document change together. When none match, nothing is written and no error is raised.
void AggNumRegScadenze(const ContestoAzienda& contesto, int piAnnoReg, const QString& psPreProt, long plNumProt,
                       const QVariant& pvDataProt, long plNumReg)
{
    contesto.db->Execute(
        contesto.connessione,
        QStringLiteral("UPDATE Scadenze SET NumReg = ") + contesto.Lit(static_cast<qlonglong>(plNumReg), TipoLungo)
            + QStringLiteral(" where  AnnoReg =") + contesto.Lit(piAnnoReg, TipoIntero)
            + QStringLiteral(" and PreProt =") + contesto.Lit(psPreProt, TipoTesto) + QStringLiteral(" and NumProt =")
            + contesto.Lit(static_cast<qlonglong>(plNumProt), TipoLungo) + QStringLiteral(" and DataProt =")
            + contesto.Lit(pvDataProt, TipoData));
}

// The early returns settle the registrations that need no new rows; the rest work out the amounts
// in one currency and call CreaScadenze. The error count and text are added to, not reset, so a
// caller can collect them over several registrations.
void ScadenzeRegistrazione(const RegistrazioneInCorso& reg, const TotaliRegistrazione& totali, int& numErrori,
                           QString& errori)
{
    const ArgContabMovPn& a = reg.arg;
    const DatiCausale& c = reg.causale;
    if (!Ammessa(reg)) return;
    // Returning only when something was renumbered lets a transit registration without items go on
    // and have them created below.
    if (DalTransito(reg) && RinumeraScadenzeTransito(reg) > 0) return;
    // In this combination of settings the items are only given the new number. The return does not
    // depend on a match, so none are created here even when the protocol finds none.
    if (StessoCodice(a.psTipo, "N") && StessoCodice(reg.fattCreaScad, "S") && StessoCodice(reg.contFatt, "A")
        && a.pbSoloScad == 0 && a.pbForzaScad == 0) {
        AggNumRegScadenze(reg.contesto, a.piAnno, reg.Testata(QStringLiteral("PreProt")).toString(),
                          UtilComuni::ConvNumero(reg.Testata(QStringLiteral("NumProt"))),
                          reg.Testata(QStringLiteral("DataProt")), reg.numRegCont);
        return;
    }
    // Purchases get open items only when forced.
    if (!StessoCodice(c.TipoReg, "V") && a.pbForzaScad == 0) return;
    const QVariant annoFat = reg.Testata(QStringLiteral("AnnoFat"));
    const QVariant numRifFat = reg.Testata(QStringLiteral("NumRifFat"));
    const DatiPagamento& pagamento = reg.anagrafiche.Pagamento(reg.Testata(QStringLiteral("Pagamento")));
    // Terms with regIncAut \"S\" get items only when forced. A negative numScad stops even a
    // forced run, while 0 passes.
    if (!((!StessoCodice(pagamento.regIncAut, "S") || a.pbForzaScad != 0) && pagamento.numScad >= 0)) return;

    std::array<double, 2> omaggi{};
    // Without an invoice link there are no sister registrations to look for, and the deduction
    // stays 0.
    if (UtilComuni::ConvNumero(numRifFat) != 0) omaggi = Omaggi(reg, annoFat, numRifFat);
    std::array<double, 2> ritenute{};
    if (!Vuoto(c.CausRit) && UnoDi(c.TipoReg, {"A", "V"})) ritenute = Ritenute(reg, numRifFat);

    const DatiConto conto = reg.anagrafiche.Conto(totali.gruppo, totali.mastro, totali.conto);
    const QString monetaTestata = reg.Testata(QStringLiteral("Moneta")).toString();
    const DatiMoneta& moneta = reg.anagrafiche.Moneta(monetaTestata);

    // A forced run (-1) takes bank and grouping from the account, any other run from the header. A
    // value given in the arguments wins over both, even an empty one, because only its presence is
    // tested.
    QString banca = a.pbForzaScad == -1 ? conto.Banca : reg.Testata(QStringLiteral("Banca")).toString();
    QString ragRB = a.pbForzaScad == -1 ? conto.RagRb : reg.Testata(QStringLiteral("RagRB")).toString();
    if (a.pvBanca) banca = a.pvBanca->toString();
    if (a.pvRagRB) ragRB = a.pvRagRB->toString();

    // Both the payment terms and the causal must allow the document's currency. The index k then
    // picks every amount from the same side, so that two currencies are never mixed in one sum.
    const bool inValuta = !StessoCodice(pagamento.scadValuta, "N") && StessoCodice(c.InValuta, "S");
    const int k = inValuta ? TotaliRegistrazione::Mon : TotaliRegistrazione::Cont;
    double cp = totali.contropartita[k];
    double iva = totali.iva[k];
    const double rc = totali.revCharge[k];
    const double merce = totali.merce[k];

    const bool importazione = StessoCodice(c.ImportNoCee, "S");
    // True for whatever is not an import, and for an import only when one of the two flags is set.
    // Other imports fall into the last branch, with the VAT taken off.
    const bool kk = !importazione || reg.nonVendita || reg.senzaCoPart;
    if (!StessoCodice(c.IntraCee, "S") && !StessoCodice(c.RevCharge, "S") && kk) {
        // Only the reverse-charge part of the VAT leaves the amount. With 22 of it, a counterpart
        // of 122 becomes 100, and one of -122 with positive VAT becomes -100: the sign test makes
        // the correction always reduce the size.
        if (StessoCodice(c.RevCharge, "M")) {
            cp = SegniDiversi(cp, iva) ? cp + rc : cp - rc;
        } else if (importazione) {
            // The amount is rebuilt from the goods, with the VAT following the counterpart's sign:
            // goods 100 and VAT 22 give 122, while goods -100 with a counterpart below 0 give
            // -122.
            if (reg.nonVendita) {
                cp = SegniDiversi(cp, iva) ? merce - iva : merce + iva;
            } else {
                // Goods alone are to be paid, so the VAT is cleared as well; otherwise
                // CreaScadenze would subtract it from a total that does not contain it.
                cp = merce;
                iva = 0;
            }
        }
    } else {
        // All the VAT comes off: 122 with VAT 22 becomes 100, and -122 with VAT 22 becomes -100.
        // The VAT is then cleared so that the schedule's net base stays 100.
        cp = SegniDiversi(cp, iva) ? cp + iva : cp - iva;
        iva = 0;
    }
    QString segno = QStringLiteral("+");
    // The direction comes from the original counterpart in company currency, not from the
    // corrected amount, so it does not depend on k. A purchase at -122 with VAT 22 is passed as
    // 122 with \"-\", which leaves a net base of 100.
    if (Negativo(totali.contropartita[TotaliRegistrazione::Cont])) {
        cp = -cp;
        segno = QStringLiteral("-");
    }

    ArgCreaScadenze s;
    s.psTabScad = QStringLiteral("Scadenze");
    s.piAnno = a.piAnno;
    s.piAnnoReg = a.piAnno;
    // Gifts and withholding lower only what is to be paid; the document total keeps the full
    // amount. With 122, gifts of 10 and withholding of 20, the instalments share 92 and
    // pdTotFattura stays 122.
    s.pdTotPagare = cp - omaggi[k] - ritenute[k];
    s.pdTotIva = iva;
    s.pdTotFattura = cp;
    s.psPagamento = reg.Testata(QStringLiteral("Pagamento")).toString();
    s.psPagTipo = pagamento.pagTipo;
    s.pvTipo = totali.tipoPrimaRiga;
    s.psGruppo = totali.gruppo;
    s.psMastro = totali.mastro;
    s.psConto = totali.conto;
    s.psBancaCF = banca;
    s.psCCorrente = conto.CCorrente;
    s.psSegno = segno;
    s.psPreDoc = reg.Testata(QStringLiteral("PreDoc")).toString();
    s.psNumDoc = reg.Testata(QStringLiteral("NumDoc")).toString();
    s.pvDataDoc = reg.Testata(QStringLiteral("DataDoc"));
    // The registration's own document also fills the references to the corrected one.
    s.psPreDocOrig = s.psPreDoc;
    s.psNumDocOrig = s.psNumDoc;
    s.pvDataDocOrig = s.pvDataDoc;
    s.psPreProt = reg.Testata(QStringLiteral("PreProt")).toString();
    s.psNumProt = reg.Testata(QStringLiteral("NumProt")).toString();
    s.pvDataProt = reg.Testata(QStringLiteral("DataProt"));
    s.psCausale = reg.Testata(QStringLiteral("Causale")).toString();
    s.psRagRB = ragRB;
    // Currency, decimals and operator must follow the same choice as k, or the amounts would be
    // rounded and converted by the rules of the other currency.
    s.psMoneta = inValuta ? monetaTestata : gsMonetaDitta;
    s.piNumDec = inValuta ? moneta.decimali : giDecImportiDitta;
    s.psOperatore = inValuta ? moneta.operatore : gsOperCambio;
    s.psCIG = reg.Testata(QStringLiteral("CIG")).toString();
    s.psCUP = reg.Testata(QStringLiteral("CUP")).toString();
    s.pdCambio = UtilComuni::ConvDouble(reg.Testata(QStringLiteral("Cambio")));
    s.psNotaVar = a.psNotaVar;
    s.pbCopiaOrig = a.pbCopiaOrig != 0;
    s.pbSplitPaym = false;
    s.plNumReg = NumeroScadenze(reg);
    s.piTipoSpese = a.piTipoSpese;
    s.puPercSpese = a.puPercSpese;
    // When no charges are given, the list stays empty.
    if (a.pvSpeseScad) s.pvSpeseScad = *a.pvSpeseScad;
    s.puArrotSpese = a.puArrotSpese;
    s.psArrotSpese = a.psArrotSpese;
    s.pdSpeseMin = a.pdSpeseMin;
    s.pdSpeseMax = a.pdSpeseMax;
    s.pbInsoluto = StessoCodice(c.RegInsoluto, "S");
    s.piAnnoFat = UtilComuni::ConvIntero(annoFat);
    s.plNumRifFat = UtilComuni::ConvNumero(numRifFat);
    // The stored instalments are read in the currency of the open items.
    s.psScadValuta = inValuta ? pagamento.scadValuta : QStringLiteral("N");
    // The recordset and the master rows belong to the run and are lent to each call, so
    // CreaScadenze opens the recordset once and later registrations reuse it.
    s.pRecDat = &reg.rd;
    s.psNomeRs = reg.rsScadenze;
    s.pAnagrafiche = &reg.anagrafiche.Scadenze();
    s.psNotaCredInvSegno = reg.anagrafiche.NotaCredInvSegno();
    CreaScadenze(reg.contesto, s);
    // Only errors of the schedule calculation arrive this way. A failed read or store is raised by
    // CreaScadenze and passes through here, leaving the count and text untouched.
    numErrori += s.piNerr;
    errori += s.psErr;
}
