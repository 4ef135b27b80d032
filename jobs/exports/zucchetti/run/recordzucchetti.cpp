#include "jobs/exports/zucchetti/run/recordzucchetti.h"

#include "frame/files/erroredato.h"
#include "jobs/exports/zucchetti/run/formatizucchetti.h"
#include "jobs/exports/zucchetti/run/rigafissa.h"

using namespace FormatiZucchetti;

namespace RecordZucchetti {

namespace {

// The sign position of an amount: the sign the movement's main sign gives
// ("+" for "D", "-" otherwise), the opposite one for a negative amount,
// whose magnitude the field carries.
const char* Segno(const MovimentoZucchetti& m, Currency importo)
{
    const bool piu = m.SegnoDare() != (importo < Currency());
    return piu ? "+" : "-";
}

}  // namespace

QByteArray Cliente(const ClienteZucchetti& c)
{
    const NomeCliente n = Nome(c);
    RigaFissa d10("D10C");
    d10.Zeri(6).Spazi(8);
    if (n.intero) {
        d10.Testo(n.nome, 50, QStringLiteral("RagSoc"));
    } else {
        d10.Testo(n.cognome, 25, QStringLiteral("cognome")).Testo(n.primoNome, 25, QStringLiteral("nome"));
    }
    d10.Sinistra(c.codFisc.size() == 16 ? c.codFisc : QString(), 16, QStringLiteral("CodFisc"));
    d10.Spazi(1).Fisso(!c.ceeAssente && !Uguale(c.cee, "N") ? "S" : " ").Fisso(n.intero ? "S" : " ").Spazi(113);

    const char* tipo = c.codFisc.size() == 16 ? "P" : (!c.statoGiuridAssente && Uguale(c.statoGiurid, "G")) ? "S" : "D";
    RigaFissa d11("D11");
    d11.Testo(c.indirizzo, 32, QStringLiteral("Indirizzo"))
        .Spazi(5)
        .Sinistra(c.codErariale, 4, QStringLiteral("CodErariale"))
        .Testo(c.cap, 5, QStringLiteral("CAP"))
        .Testo(c.comune, 23, QStringLiteral("Comune"))
        .Testo(c.pr, 2, QStringLiteral("Pr"))
        .Sinistra(c.partIva, 11, QStringLiteral("PartIva"))
        .Spazi(1)
        .Fisso(tipo)
        .Spazi(5)
        .Fisso(DataZeriSeVuoto(c.datNascita).toLatin1().constData())
        .Sinistra(c.codErarialeNascita, 4, QStringLiteral("CodErariale di nascita"))
        .Spazi(50)
        .Fisso("N")
        .Spazi(45);
    return d10.Byte() + d11.Byte();
}

QByteArray Fattura(const MovimentoZucchetti& m, qint64& record)
{
    const RigaZucchetti* prima = nullptr;
    QList<const RigaZucchetti*> imponibili;
    for (const RigaZucchetti& r : m.righe) {
        if (r.RigaIva()) continue;
        if (r.rigReg == 1) {
            prima = &r;
        } else {
            imponibili.append(&r);
        }
    }
    if (!prima) throw ErroreDato(QStringLiteral("fattura senza riga del cliente"));
    if (imponibili.isEmpty()) throw ErroreDato(QStringLiteral("fattura senza righe imponibili"));

    const QString data = DataZeriSeVuoto(m.dataReg);
    const QString protocollo = m.numProt.isNull() ? QString() : QString::number(m.numProt.toLongLong());
    const bool partitaIva = !prima->partIva.trimmed().isEmpty();
    RigaFissa d30("D30");
    d30.Sinistra(m.attivitaTradotta, 2, QStringLiteral("attività del registro IVA"))
        .Fisso(data.left(6).toLatin1().constData())
        .Fisso(data.left(6).toLatin1().constData())
        .Sinistra(m.prefissoTradotto, 2, QStringLiteral("sezionale"))
        .Fisso(m.SegnoAvere() ? "2" : "1")
        .Spazi(2)
        .Destra(protocollo, 7, QStringLiteral("NumProt"))
        .Spazi(1)
        .Destra(protocollo, 10, QStringLiteral("NumProt"), ' ')
        .Fisso(data.toLatin1().constData())
        .Fisso(DataZeriSeVuoto(m.dataDoc).toLatin1().constData())
        .Zeri(24)
        .Zeri(3)
        .Spazi(1)
        .Zeri(10)
        .Fisso(partitaIva ? "P" : "F")
        .Sinistra(partitaIva ? prima->partIva : prima->codFisc, 16,
                  partitaIva ? QStringLiteral("PartIva") : QStringLiteral("CodFisc"))
        .Spazi(30)
        .Fisso("S")
        .Zeri(13)
        .Spazi(1)
        .Zeri(11)
        .Spazi(17);
    if (m.SegnoAvere()) {
        d30.Fisso(DataZeriSeVuoto(m.dataDocOrig).left(6).toLatin1().constData());
    } else {
        d30.Spazi(6);
    }
    d30.Spazi(10);

    QByteArray byte = d30.Byte();
    for (qsizetype i = 0; i < imponibili.size(); ++i) {
        const RigaZucchetti& r = *imponibili.at(i);
        const bool ultima = i == imponibili.size() - 1;
        RigaFissa d31("D31");
        d31.Sinistra(r.ivaTradotta, 2, QStringLiteral("codice IVA"))
            .Destra(Centesimi(r.importo), 11, QStringLiteral("Importo"))
            .Fisso(Segno(m, r.importo))
            .Destra(Centesimi(r.imposta), 11, QStringLiteral("Imposta"))
            .Fisso(Segno(m, r.imposta))
            .Spazi(2)
            .Zeri(4)
            .Destra(r.codTrascodifica, 6, QStringLiteral("CodTrascodifica"));
        if (ultima) {
            d31.Destra(Centesimi(prima->importo), 11, QStringLiteral("totale fattura")).Fisso(Segno(m, prima->importo));
        } else {
            d31.Zeri(11).Fisso(Segno(m, Currency()));
        }
        d31.Zeri(13)
            .Fisso("+")
            .Spazi(5)
            .Zeri(16)
            .Fisso(Uguale(r.beneServizio, "B")   ? "N"
                   : Uguale(r.beneServizio, "S") ? "S"
                                                 : " ")
            .Sinistra(m.contrattoTradotto, 30, QStringLiteral("contratto"))
            .Spazi(81);
        byte += d31.Byte();
    }
    record = 1 + imponibili.size();
    return byte;
}

namespace {

// One side of a D50: its general account, or its customer by VAT number or tax code.
struct LatoPagamento {
    QString conto = QStringLiteral("000000");
    char tipo = ' ';
    QString soggetto;
    char cliente = ' ';

    bool Vuoto() const { return conto == QLatin1String("000000") && tipo == ' '; }

    void Riempi(const RigaZucchetti& r)
    {
        if (r.Cliente()) {
            const bool partitaIva = !r.partIva.trimmed().isEmpty();
            tipo = partitaIva ? 'P' : 'F';
            soggetto = partitaIva ? r.partIva : r.codFisc;
            cliente = 'C';
        } else {
            conto = QString::fromLatin1(
                ValoreFisso(r.codTrascodifica, CampoFisso(QStringLiteral("CodTrascodifica"), 6, Lato::Destra, '0')));
        }
    }
};

}  // namespace

QByteArray Pagamento(const MovimentoZucchetti& m)
{
    LatoPagamento dare, avere;
    Currency totale;
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaZucchetti& r = m.righe.at(i);
        if (i == 0) {
            (r.Dare() ? dare : avere).Riempi(r);
        } else if (r.Dare() && dare.Vuoto()) {
            dare.Riempi(r);
        } else if (r.Avere() && avere.Vuoto()) {
            avere.Riempi(r);
        }
        if (r.Dare()) totale += r.importo;
    }
    RigaFissa d50("D50");
    d50.Fisso(DataZeriSeVuoto(m.dataReg).toLatin1().constData())
        .Sinistra(m.causaleTradotta, 3, QStringLiteral("causale"))
        .Testo(m.descrAgg, 29, QStringLiteral("DescrAgg"))
        .Destra(Centesimi(totale), 13, QStringLiteral("totale dare"))
        .Fisso(totale < Currency() ? "-" : "+")
        .Zeri(4)
        .Fisso(dare.conto.toLatin1().constData())
        .Zeri(4)
        .Fisso(avere.conto.toLatin1().constData());
    for (const LatoPagamento* lato : {&dare, &avere}) {
        d50.Fisso(QByteArray(1, lato->tipo).constData())
            .Sinistra(lato->soggetto, 16, lato->tipo == 'P' ? QStringLiteral("PartIva") : QStringLiteral("CodFisc"));
    }
    d50.Spazi(27)
        .Fisso(QByteArray(1, dare.cliente).constData())
        .Fisso(QByteArray(1, avere.cliente).constData())
        .Spazi(1)
        .Zeri(13)
        .Spazi(46);
    return d50.Byte();
}

QByteArray Testata(char tipo, int sezioni, qint64 conteggio, const SpedizioneZucchetti& s)
{
    const QString azienda = (QStringLiteral("000000") + s.idAzienda).right(6);
    RigaFissa t(QByteArray(1, tipo).constData());
    t.Destra(QString::number(sezioni), 3, QStringLiteral("sezioni"))
        .Destra(NumeriInt(conteggio), 13, QStringLiteral("numero record"))
        .Sinistra(azienda, 6, QStringLiteral("IdAzienda"))
        .Destra(NumeriInt(s.numero), 2, QStringLiteral("numero spedizione"))
        .Fisso(DataZeriSeVuoto(s.data).toLatin1().constData())
        .Fisso("V")
        .Spazi(166);
    return t.Byte();
}

QByteArray Apertura(const char* nome)
{
    return RigaFissa(nome).Spazi(191).Byte();
}

QByteArray Chiusura(const char* nome, qint64 record)
{
    return RigaFissa(nome).Destra(QString::number(record), 8, QStringLiteral("numero record")).Spazi(183).Byte();
}

}  // namespace RecordZucchetti
