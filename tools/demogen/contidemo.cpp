/*
 * Fills PianoConti and Agenti for a demo company and records in Anagrafiche the accounts,
 * commissions, suppliers and customers that documents are later composed from. ScriviContiDemo
 * fixes the general accounts and writes them, then the agents, the suppliers and the customers;
 * ScriviConto builds the row of each account, whatever its kind. Customer names, places and terms
 * are drawn from the shared Casuale, while codes and tax numbers are computed from a running
 * number. Currencies and the transport and collection accounts are read from Anagrafiche, so they
 * must be set before the call.
 */
#include "tools/demogen/contidemo.h"

#include "tools/demogen/comuni.h"
#include "tools/demogen/valoridemo.h"

#include <QDate>

namespace {

// Italian VAT number: seven digits of the holder, three of the office, and
// the check digit of the Luhn-like rule the tax office uses.
QString PartitaIva(int progressivo)
{
    // The first block runs from 1000000 to 9999999 and the second from 101 to 200, so the text has
    // the ten digits the loop below reads. For progressivo 1 it is 1000001102.
    QString cifre = QStringLiteral("%1%2")
                        .arg(1000000 + progressivo % 9000000, 7, 10, QChar(u'0'))
                        .arg(101 + progressivo % 100, 3, 10, QChar(u'0'));
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int c = cifre[i].digitValue();
        // Positions count from 0, so the second, fourth and following even digits are doubled.
        // Taking 9 from a result over 9 equals adding its two digits: 7 gives 14, then 5.
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9) c -= 9;
        }
        somma += c;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten. For
    // 1000001102 the sum is 8, so the check digit is 2.
    return cifre + QString::number((10 - somma % 10) % 10);
}

// The code of a general account in the accounting packages the demo
// exports to: group, ledger and the account's last two digits, six digits
// in all, within every export's account field.
QString CodiceGenerale(const ContoDemo& conto)
{
    // Account 60 01 0003 becomes 600103. The account's first two digits are dropped, so general
    // accounts of one ledger must differ in the last two to get distinct codes.
    return conto.gruppo + conto.mastro + conto.conto.right(2);
}

struct RigaConto {
    ContoDemo conto;
    // "1" for a general account, "2" for a supplier, "3" for a customer.
    QString tipo;
    QString descrizione;
};

// Writes one PianoConti row. A null `cliente` marks a general account: the party's columns get
// Null or neutral values, and CodTrascodifica comes from CodiceGenerale. For a party,
// `progressivo` determines the tax number, telephone and e-mail, and with `anno` the DataAp:
// number 1 gives telephone 0200007919 and 2 February of anno - 2. Days stop at 28 so that the date
// exists in every month. Numbers divisible by 4 also get 8 in MeseNoEf1 and 10 in GioMesSucc1.
void ScriviConto(Scrittura& s, const RigaConto& r, const ClienteDemo* cliente, int progressivo, int anno,
                 const QString& categoria, const QString& zona)
{
    const bool parte = cliente != nullptr;
    // `parte` is tested first because a general account has no `cliente` to read. Only parties in
    // IT get a number, and it fills both CodFisc and PartIva.
    const QString partitaIva = parte && cliente->stato == QLatin1String("IT") ? PartitaIva(progressivo) : QString();
    s.Inserisci(
        "PianoConti",
        {{"Gruppo", r.conto.gruppo},
         {"Mastro", r.conto.mastro},
         {"Conto", r.conto.conto},
         {"Tipo", r.tipo},
         {"Descrizione", r.descrizione},
         {"RagSoc", parte ? QVariant(cliente->ragSoc) : Nullo},
         {"RagSoc2", Nullo},
         {"StatoGiurid", parte ? QVariant(QStringLiteral("G")) : Nullo},
         {"Sesso", Nullo},
         {"CodFisc", Testo(partitaIva)},
         {"PartIva", Testo(partitaIva)},
         {"CodTrascodifica", parte ? Testo(cliente->codTrascodifica) : QVariant(CodiceGenerale(r.conto))},
         {"FECodIPA", Nullo},
         {"DataAp",
          parte ? QVariant(QDate(anno - 1 - progressivo % 5, 1 + progressivo % 12, 1 + progressivo % 28)) : Nullo},
         {"Indirizzo", parte ? Testo(cliente->indirizzo) : Nullo},
         {"CAP", parte ? Testo(cliente->cap) : Nullo},
         {"Localita", parte ? Testo(cliente->localita) : Nullo},
         {"Comune", parte && cliente->stato == QLatin1String("IT") ? Testo(cliente->localita) : Nullo},
         {"Pr", parte ? Testo(cliente->pr) : Nullo},
         {"Stato", parte ? Testo(cliente->stato) : Nullo},
         {"Telefono", parte ? QVariant(QStringLiteral("0%1").arg(200000000 + progressivo * 7919 % 99999999)) : Nullo},
         {"Telefono1", Nullo},
         {"Telefono2", Nullo},
         {"Fax", Nullo},
         {"EMail", parte ? QVariant(QStringLiteral("amministrazione%1@esempio.it").arg(progressivo)) : Nullo},
         {"PersRiferimento", Nullo},
         {"NoteCf", Nullo},
         {"DatNascita", Nullo},
         {"LocalitaNascita", Nullo},
         {"PrNascita", Nullo},
         {"StatoNascita", Nullo},
         {"Listino", parte ? Testo(cliente->listino) : Nullo},
         {"Categoria", Testo(categoria)},
         {"Zona", Testo(zona)},
         {"Agente1", parte ? Testo(cliente->agente) : Nullo},
         {"IndSped", Nullo},
         {"Pagamento", parte ? Testo(cliente->pagamento) : Nullo},
         {"Banca", parte ? Testo(cliente->banca) : Nullo},
         {"CCorrente", Nullo},
         {"RagRB", Nullo},
         {"RagDDT", Nullo},
         {"Moneta", parte ? Testo(cliente->moneta) : Nullo},
         {"CDC", parte ? QVariant(QStringLiteral("COM")) : Nullo},
         {"Fido", parte ? 10000.0 : 0.0},
         {"Rischio", 0.0},
         {"Sconto", Nullo},
         {"PercRicListClie", 0.0},
         {"SpeseBan", Testo(parte ? QStringLiteral("N") : QString())},
         {"MeseNoEf1", parte && progressivo % 4 == 0 ? 8 : 0},
         {"MeseNoEf2", 0},
         {"GioMesSucc1", parte && progressivo % 4 == 0 ? 10 : 0},
         {"GioMesSucc2", 0},
         {"BlackList", Testo(parte ? QStringLiteral("N") : QString())},
         {"IvaCassaDisabil", Nullo},
         {"DataProcConcDa", Nullo},
         {"DataProcConcA", Nullo},
         {"BeneServizio", parte ? QVariant(QStringLiteral("B")) : Nullo},
         {"OperazRilev", Nullo},
         {"CliForFittizio", Nullo},
         {"SoggRitAcconto", Nullo},
         {"Cointest", Nullo},
         {"GruppoContr", Nullo},
         {"MastroContr", Nullo},
         {"ContoContr", Nullo}});
}

// Keeps each commission in `a.provvigioni` under the agent's code, where Generatore::Nuovo looks
// it up for the customer's agent. A code added to the `agenti` list of ScriviContiDemo needs a row
// here too.
void ScriviAgenti(Scrittura& s, Anagrafiche& a)
{
    struct {
        const char* codice;
        const char* nome;
        double provv;
    } agenti[] = {
        {"AG1", "Mario Bianchi", 5},
        {"AG2", "Lucia Verdi", 4},
        {"AG3", "Niccolò Dell'Orto", 6},
    };
    for (const auto& ag : agenti) {
        a.provvigioni.insert(QLatin1String(ag.codice), ag.provv);
        s.Inserisci("Agenti", {{"Agente", QString::fromUtf8(ag.codice)},
                               {"Descrizione", QString::fromUtf8(ag.nome)},
                               {"SubAgente", Nullo},
                               {"TipoCalcolo", QStringLiteral("P")},
                               {"TipoLiquid", QStringLiteral("F")},
                               {"Valuta", QStringLiteral("N")},
                               {"Provv", ag.provv}});
    }
}

}  // namespace

void ScriviContiDemo(Scrittura& s, Casuale& caso, int numeroClienti, int anno, Anagrafiche& a)
{
    // These four accounts are set before `generali` is built because the list copies them; set
    // afterwards, its rows would not carry their codes.
    a.ricavi = {QStringLiteral("60"), QStringLiteral("01"), QStringLiteral("0001")};
    a.ricaviEstero = {QStringLiteral("60"), QStringLiteral("01"), QStringLiteral("0002")};
    a.ivaVendite = {QStringLiteral("25"), QStringLiteral("01"), QStringLiteral("0001")};
    a.resi = {QStringLiteral("60"), QStringLiteral("01"), QStringLiteral("0003")};
    const QList<RigaConto> generali = {
        {{QStringLiteral("14"), QStringLiteral("01"), QStringLiteral("0000")},
         QStringLiteral("1"),
         QStringLiteral("Crediti verso clienti")},
        {{QStringLiteral("18"), QStringLiteral("01"), QStringLiteral("0001")},
         QStringLiteral("1"),
         QStringLiteral("Banca c/c")},
        {{QStringLiteral("18"), QStringLiteral("05"), QStringLiteral("0001")},
         QStringLiteral("1"),
         QStringLiteral("Cassa")},
        {a.ivaVendite, QStringLiteral("1"), QStringLiteral("Erario c/IVA vendite")},
        {a.ricavi, QStringLiteral("1"), QStringLiteral("Ricavi vendita merci")},
        {a.ricaviEstero, QStringLiteral("1"), QStringLiteral("Ricavi vendita merci estero")},
        {a.resi, QStringLiteral("1"), QStringLiteral("Resi e abbuoni su vendite")},
        {a.trasporto.conto, QStringLiteral("1"), QStringLiteral("Rimborso spese di trasporto")},
        {a.incasso.conto, QStringLiteral("1"), QStringLiteral("Rimborso spese di incasso")},
        {{QStringLiteral("60"), QStringLiteral("05"), QStringLiteral("0003")},
         QStringLiteral("1"),
         QStringLiteral("Rimborso bolli")},
        {{QStringLiteral("80"), QStringLiteral("01"), QStringLiteral("0001")},
         QStringLiteral("1"),
         QStringLiteral("Differenze su cambi e arrotondamenti")},
    };
    for (const RigaConto& r : generali) ScriviConto(s, r, nullptr, 0, anno, QString(), QString());

    ScriviAgenti(s, a);

    // The supplier loop takes entries 1 to 3 by position (Ferrari, Esposito, Bianchi), so
    // reordering this list renames the suppliers, and it needs at least four entries.
    const QStringList cognomi = {
        QStringLiteral("Rossi"),    QStringLiteral("Ferrari"),         QStringLiteral("Esposito"),
        QStringLiteral("Bianchi"),  QStringLiteral("Romano"),          QStringLiteral("Colombo"),
        QStringLiteral("Ricci"),    QStringLiteral("Marino"),          QStringLiteral("Greco"),
        QStringLiteral("Bruno"),    QStringLiteral("Gallo"),           QStringLiteral("Conti"),
        QStringLiteral("De Luca"),  QStringLiteral("Mancini"),         QStringLiteral("Costa"),
        QStringLiteral("Giordano"), QStringLiteral("Dell'Acqua"),      QStringLiteral("Fabbri"),
        QStringLiteral("Galli"),    QStringLiteral("Niccolò & Figli"), QStringLiteral("D'Angelo"),
        QStringLiteral("Zappalà"),  QStringLiteral("Cantù"),
    };
    const QStringList attivita = {
        QStringLiteral("Ferramenta"),    QStringLiteral("Forniture"),        QStringLiteral("Abbigliamento"),
        QStringLiteral("Alimentari"),    QStringLiteral("Elettroforniture"), QStringLiteral("Commerciale"),
        QStringLiteral("Distribuzione"), QStringLiteral("Edilizia"),
    };
    const QStringList forme = {QStringLiteral("S.r.l."), QStringLiteral("S.n.c."), QStringLiteral("S.p.A."),
                               QStringLiteral("S.a.s.")};
    const QStringList vie = {QStringLiteral("Via Roma"),     QStringLiteral("Via Garibaldi"),
                             QStringLiteral("Corso Italia"), QStringLiteral("Via dell'Industria"),
                             QStringLiteral("Piazza Duomo"), QStringLiteral("Viale Europa")};
    // Generatore::Nuovo looks these codes up in `pagamenti` of Anagrafiche to find the payment
    // type of the instalments, so each needs an entry there.
    const QStringList pagamenti = {QStringLiteral("RD"), QStringLiteral("BB30"), QStringLiteral("RB3060"),
                                   QStringLiteral("RB306090"), QStringLiteral("BB5050")};
    const QStringList zone = {QStringLiteral("NO"), QStringLiteral("NE"), QStringLiteral("CE"), QStringLiteral("SU")};
    const QStringList categorie = {QStringLiteral("DET"), QStringLiteral("ING"), QStringLiteral("PRI")};
    const QStringList agenti = {QStringLiteral("AG1"), QStringLiteral("AG2"), QStringLiteral("AG3")};
    const QStringList banche = {QStringLiteral("BAN01"), QStringLiteral("BAN02"), QStringLiteral("BAN03")};

    for (int n = 1; n <= 3; ++n) {
        const ContoDemo fornitore{QStringLiteral("40"), QStringLiteral("01"),
                                  QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'))};
        a.fornitori << fornitore;
        ClienteDemo f;
        f.ragSoc = QStringLiteral("%1 Produzioni S.p.A.").arg(cognomi[n]);
        // Supplier codes are 20001 to 20003, clear of the customers' codes from 10001 up as long
        // as there are at most 10000 customers; Genera asks for 5000 at most.
        f.codTrascodifica = QString::number(20000 + n);
        f.stato = QStringLiteral("IT");
        f.moneta = a.euro.codice;
        ScriviConto(s, {fornitore, QStringLiteral("2"), f.ragSoc}, &f, 900 + n, anno, QString(), QString());
    }

    for (int n = 1; n <= numeroClienti; ++n) {
        ClienteDemo c;
        // Customers share group and ledger with the general account 14 01 0000, but their numbers
        // are padded to five digits: customer 7 is 00007, and none can equal that four-digit code.
        c.conto = {QStringLiteral("14"), QStringLiteral("01"), QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'))};
        c.ragSoc = QStringLiteral("%1 %2 %3").arg(caso.Scegli(cognomi), caso.Scegli(attivita), caso.Scegli(forme));
        c.indirizzo = QStringLiteral("%1 %2").arg(caso.Scegli(vie)).arg(caso.Intero(1, 200));
        // One customer in twelve is abroad and is invoiced in dollars without VAT.
        if (n % 12 == 0) {
            // Genera asks for 12 customers at 240 documents, so below that number nobody is
            // abroad. The currency must be `a.dollaro.codice`, which Generatore::Nuovo compares to
            // apply CambioDollaro; a state other than IT makes ScriviConto omit the VAT number and
            // Comune.
            c.cap = QStringLiteral("10001");
            c.localita = QStringLiteral("New York");
            c.pr = QStringLiteral("EE");
            c.stato = QStringLiteral("US");
            c.moneta = a.dollaro.codice;
            c.ivaEsenzione = QStringLiteral("N8");
        } else {
            const ComuneDemo& comune = caso.Scegli(ElencoComuni());
            c.cap = comune.cap;
            c.localita = comune.comune;
            c.pr = comune.siglaProv;
            c.stato = QStringLiteral("IT");
            c.moneta = a.euro.codice;
        }
        c.listino = caso.Probabile(30) ? QStringLiteral("2") : QStringLiteral("1");
        c.pagamento = caso.Scegli(pagamenti);
        c.banca = caso.Scegli(banche);
        c.agente = caso.Scegli(agenti);
        // Customer codes of the accounting packages: five digits, within TeamSystem's field.
        c.codTrascodifica = QString::number(10000 + n);
        // Documents hold a pointer to an element of this list, so it must be complete before the
        // first document is composed: a later append could move the elements.
        a.clienti << c;
        // Category and zone are drawn for the row alone and are not kept in `c`.
        ScriviConto(s, {c.conto, QStringLiteral("3"), c.ragSoc}, &c, n, anno, caso.Scegli(categorie),
                    caso.Scegli(zone));
    }
}
