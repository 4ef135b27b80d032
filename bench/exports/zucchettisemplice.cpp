#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/larghezzafissa.h"
#include "bench/exports/letturazucchetti.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "platform/menu/menuclient.h"

namespace EsportazioniSemplici {

namespace {

namespace LF = LarghezzaFissa;
using namespace FormaZucchetti;

// The sign of an amount of an invoice: "+" on the side of the causal's main
// sign when it is "D", "-" otherwise; the other for a negative amount.
QString Verso(const MovimentoLetto& m, qint64 importo)
{
    return m.SegnoDare() == (importo >= 0) ? QStringLiteral("+") : QStringLiteral("-");
}

// The customer's records D10C and D11, 200 characters each.
QByteArray Cliente200(const ClienteLetto& c)
{
    const Nome n = NomeDi(c);
    const QString codFisc = c.codFisc.size() == 16 ? c.codFisc : QString();
    const QByteArray nome = n.intero ? LF::Testo(50)(n.tutto) : LF::Testo(25)(n.cognome) + LF::Testo(25)(n.nome);
    QByteArray d10 = "D10C" + LF::Zeri(6) + LF::Spazi(8) + LF::Riempi(nome, 50) + LF::Codice(16)(codFisc) + LF::Spazi(1)
                     + LF::Codice(1)(!c.senzaCee && !StessoCodice(c.cee, "N") ? QStringLiteral("S") : QString())
                     + LF::Codice(1)(n.intero ? QStringLiteral("S") : QString()) + LF::Spazi(113);
    const bool societa = !c.senzaStatoGiurid && StessoCodice(c.statoGiurid, "G");
    QString soggetto = QStringLiteral("D");
    if (!codFisc.isEmpty())
        soggetto = QStringLiteral("P");
    else if (societa)
        soggetto = QStringLiteral("S");
    QByteArray d11 = "D11" + LF::Testo(32)(c.indirizzo) + LF::Spazi(5) + LF::Codice(4)(c.erariale) + LF::Testo(5)(c.cap)
                     + LF::Testo(23)(c.comune) + LF::Testo(2)(c.pr) + LF::Codice(11)(c.partIva) + LF::Spazi(1)
                     + LF::Codice(1)(soggetto) + LF::Spazi(5) + LF::Codice(8)(DataOZeri(c.nascita))
                     + LF::Codice(4)(c.erarialeNascita) + LF::Spazi(50) + "N" + LF::Spazi(45);
    return d10 + d11;
}

// The invoice's D30, from its row 1, and a D31 for each later row off the
// VAT account, the invoice's total on the last one.
QByteArray Fattura200(const MovimentoLetto& m, qint64& record)
{
    const RigaLetta* cliente = nullptr;
    QList<const RigaLetta*> altre;
    for (const RigaLetta& r : m.righe) {
        if (r.SullIva()) continue;
        if (r.rigReg == 1)
            cliente = &r;
        else
            altre.append(&r);
    }
    if (!cliente) throw NonScrivibile{QStringLiteral("fattura senza riga del cliente")};
    if (altre.isEmpty()) throw NonScrivibile{QStringLiteral("fattura senza righe imponibili")};
    const QString data = DataOZeri(m.dataReg);
    const QString protocollo = m.numProt.isValid() ? QString::number(m.numProt.toLongLong()) : QString();
    const bool conPartitaIva = !cliente->partIva.trimmed().isEmpty();
    QByteArray byte = "D30" + LF::Codice(2)(m.attivita) + LF::Codice(6)(data.left(6)) + LF::Codice(6)(data.left(6))
                      + LF::Codice(2)(m.prefisso)
                      + LF::Codice(1)(m.SegnoAvere() ? QStringLiteral("2") : QStringLiteral("1")) + LF::Spazi(2)
                      + LF::Numero(7)(protocollo) + LF::Spazi(1) + LF::Numero(10, ' ')(protocollo) + LF::Codice(8)(data)
                      + LF::Codice(8)(DataOZeri(m.dataDoc)) + LF::Zeri(24) + LF::Zeri(3) + LF::Spazi(1) + LF::Zeri(10)
                      + (conPartitaIva ? "P" : "F")
                      + LF::Codice(16)(conPartitaIva ? cliente->partIva : cliente->codFisc) + LF::Spazi(30) + "S"
                      + LF::Zeri(13) + LF::Spazi(1) + LF::Zeri(11) + LF::Spazi(17)
                      + LF::Codice(6)(m.SegnoAvere() ? DataOZeri(m.dataDocOrig).left(6) : QString()) + LF::Spazi(10);
    for (const RigaLetta* r : std::as_const(altre)) {
        const bool ultima = r == altre.last();
        QString bene;
        if (StessoCodice(r->beneServizio, "B"))
            bene = QStringLiteral("N");
        else if (StessoCodice(r->beneServizio, "S"))
            bene = QStringLiteral("S");
        byte += "D31" + LF::Codice(2)(r->ivaTradotta) + LF::Numero(11)(Centesimi(r->importo))
                + LF::Codice(1)(Verso(m, r->importo)) + LF::Numero(11)(Centesimi(r->imposta))
                + LF::Codice(1)(Verso(m, r->imposta)) + LF::Spazi(2) + LF::Zeri(4) + LF::Numero(6)(r->codTrascodifica)
                + LF::Numero(11)(ultima ? Centesimi(cliente->importo) : QString())
                + LF::Codice(1)(Verso(m, ultima ? cliente->importo : 0)) + LF::Zeri(13) + "+" + LF::Spazi(5)
                + LF::Zeri(16) + LF::Codice(1)(bene) + LF::Codice(30)(m.contratto) + LF::Spazi(81);
    }
    record = 1 + altre.size();
    return byte;
}

// The payment's D50. Each side takes the first row of the movement on it
// (the first row goes on the credit side unless it is a debit), or a later
// row of its side while its row names neither a customer nor an account
// (a general account whose code is all zeros): a general account goes by
// its code, a customer by VAT number or tax code. The debit total.
QByteArray Pagamento200(const MovimentoLetto& m)
{
    const auto codice = [](const RigaLetta& r) { return LF::Numero(6)(r.codTrascodifica); };
    const auto nessuno = [&](const RigaLetta* r) { return !r || (!r->DiCliente() && codice(*r) == "000000"); };
    const RigaLetta* dare = nullptr;
    const RigaLetta* avere = nullptr;
    qint64 totale = 0;
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaLetta& r = m.righe[i];
        if (r.Dare()) totale += r.importo;
        const RigaLetta*& lato = r.Dare() ? dare : avere;
        if (i == 0 || ((r.Dare() || r.Avere()) && nessuno(lato))) lato = &r;
    }
    QByteArray conti, soggetti, clienti;
    for (const RigaLetta* r : {dare, avere}) {
        const bool cliente = r && r->DiCliente();
        const bool conPartitaIva = cliente && !r->partIva.trimmed().isEmpty();
        conti += LF::Zeri(4) + (r && !cliente ? codice(*r) : QByteArray("000000"));
        soggetti += QByteArray(1, cliente ? (conPartitaIva ? 'P' : 'F') : ' ')
                    + LF::Codice(16)(!cliente        ? QString()
                                     : conPartitaIva ? r->partIva
                                                     : r->codFisc);
        clienti += cliente ? 'C' : ' ';
    }
    return "D50" + LF::Codice(8)(DataOZeri(m.dataReg)) + LF::Codice(3)(m.causale) + LF::Testo(29)(m.descrAgg)
           + LF::Numero(13)(Centesimi(totale)) + (totale < 0 ? "-" : "+") + conti + soggetti + LF::Spazi(27) + clienti
           + LF::Spazi(1) + LF::Zeri(13) + LF::Spazi(46);
}

QByteArray TestaOCoda(char tipo, int sezioni, qint64 record, const QString& idAzienda, const QDate& data)
{
    return QByteArray(1, tipo) + LF::Numero(3)(QString::number(sezioni)) + LF::Numero(13)(Cifre(record))
           + LF::Codice(6)((QStringLiteral("000000") + idAzienda).right(6)) + LF::Numero(2)(Cifre(1))
           + LF::Codice(8)(DataOZeri(data)) + "V" + LF::Spazi(166);
}

}  // namespace

bool Zucchetti(const ContestoAzienda& contesto, const QDate& finoA, const QString& file, const QString& menu)
{
    const std::unique_ptr<SezioniZucchetti> s =
        SezioniDaScrivere(contesto, finoA, menu, {Cliente200, Fattura200, Pagamento200});
    if (!s) return false;
    const QString idAzienda = contesto.menu->LeggiPar(QStringLiteral("IdAzienda"), QString()).toString();
    // The sections between header and trailer, each opened by its name and
    // closed by its name and count; the header and the trailer count every
    // record between them.
    const int sezioni = s->conPagamenti ? 3 : 2;
    const qint64 record = s->numeroClienti + 2 + s->numeroFatture + 2 + (s->conPagamenti ? s->numeroPagamenti + 2 : 0);
    FileSemplice uscita(file);
    uscita.Scrivi(TestaOCoda('I', sezioni, record, idAzienda, finoA));
    const auto sezione = [&](const char* nome, SezioneSemplice& dentro, qint64 quanti) {
        uscita.Scrivi(LF::Codice(9)(u'F' + QLatin1String(nome)) + LF::Spazi(191));
        dentro.CopiaIn(uscita);
        uscita.Scrivi(LF::Codice(9)(u'E' + QLatin1String(nome)) + LF::Numero(8)(QString::number(quanti))
                      + LF::Spazi(183));
    };
    sezione("CLIEFORN", s->clienti, s->numeroClienti);
    sezione("FATTVEND", s->fatture, s->numeroFatture);
    if (s->conPagamenti) sezione("MOCONTAB", s->pagamenti, s->numeroPagamenti);
    uscita.Scrivi(TestaOCoda('C', sezioni, record, idAzienda, finoA));
    uscita.Chiudi();
    return true;
}

}  // namespace EsportazioniSemplici
