#include "jobs/exports/zucchetti/run/recordago.h"

#include "frame/files/erroredato.h"
#include "jobs/exports/zucchetti/run/formatizucchetti.h"
#include "jobs/exports/zucchetti/run/rigafissa.h"

using namespace FormatiZucchetti;

namespace RecordAgo {

namespace {

// The sign position of an amount: blank for a main sign "D", "-" otherwise;
// the two swap for a negative amount, whose magnitude the field carries.
const char* Segno(const MovimentoZucchetti& m, Currency importo)
{
    const bool positivo = m.SegnoDare() != (importo < Currency());
    return positivo ? " " : "-";
}

// An amount of a field without sign position: a negative one cannot be written.
QString SenzaSegno(Currency importo, const QString& campo)
{
    if (importo < Currency()) throw ErroreDato(QStringLiteral("importo negativo non rappresentabile in %1").arg(campo));
    return Centesimi(importo);
}

// The invoice reference: "00", the year in 4 digits, the number in 8, "0".
void RiferimentoFattura(RigaFissa& riga, const MovimentoZucchetti& m)
{
    riga.Destra(NumeriInt(m.annoFat.toLongLong()), 4, QStringLiteral("AnnoFat"))
        .Destra(NumeriInt(m.numRifFat.toLongLong()), 8, QStringLiteral("NumRifFat"));
}

bool Italia(const QString& stato)
{
    return stato.trimmed().isEmpty() || Uguale(stato, "IT");
}

}  // namespace

QByteArray Cliente(const ClienteZucchetti& c)
{
    const NomeCliente n = Nome(c);
    RigaFissa d10("D10001");
    if (n.intero) {
        d10.Testo(n.nome, 60, QStringLiteral("RagSoc"));
    } else {
        d10.Testo(n.cognome, 30, QStringLiteral("cognome")).Testo(n.primoNome, 30, QStringLiteral("nome"));
    }
    d10.Spazi(2)
        .Sinistra(c.codFisc.size() == 16 ? c.codFisc : QString(), 16, QStringLiteral("CodFisc"))
        .Spazi(1)
        .Fisso(!c.ceeAssente && !Uguale(c.cee, "N") ? "001" : "002")
        .Fisso(Italia(c.stato) ? "001" : "003")
        .Spazi(3)
        .Fisso(n.intero ? "PER" : "SOC")
        .Spazi(3)
        .Zeri(9)
        .Sinistra(ContoConTrattini(c.gruppo, c.mastro, c.conto), 15, QStringLiteral("conto"))
        .Fisso(Uguale(c.operazRilev, "E") ? "001" : "   ")
        .Spazi(173);

    const bool persona = !c.statoGiuridAssente && Uguale(c.statoGiurid, "F");
    RigaFissa d11("D11");
    d11.Testo(c.indirizzo, 100, QStringLiteral("Indirizzo"))
        .Spazi(8)
        .Sinistra(c.codErariale, 4, QStringLiteral("CodErariale"))
        .Testo(c.cap, 7, QStringLiteral("CAP"))
        .Sinistra(c.partIva, 11, QStringLiteral("PartIva"))
        .Fisso(DataZeriSeVuoto(c.datNascita).toLatin1().constData())
        .Sinistra(c.codErarialeNascita, 4, QStringLiteral("CodErariale di nascita"))
        .Spazi(40)
        .Sinistra(Italia(c.stato) ? QString() : c.iso, 5, QStringLiteral("Iso"))
        .Fisso(Uguale(c.cliForFittizio, "S") ? "1" : "0")
        .Fisso(Uguale(c.blackList, "S") ? "1" : "0")
        .Testo(c.localita, 60, QStringLiteral("Localita"))
        .Spazi(6)
        .Sinistra(persona ? c.sesso : QString(), 1, QStringLiteral("Sesso"))
        .Spazi(41);
    return d10.Byte() + d11.Byte();
}

QByteArray Fattura(const MovimentoZucchetti& m, qint64& record)
{
    QByteArray byte;
    record = 0;
    for (const RigaZucchetti& r : m.righe) {
        if (r.RigaIva()) continue;
        if (r.rigReg == 1) {
            const QString protocollo = m.numProt.isNull() ? QString() : QString::number(m.numProt.toLongLong());
            RigaFissa d30("D30");
            d30.Sinistra(m.attivitaTradotta, 2, QStringLiteral("attività del registro IVA"))
                .Sinistra(m.prefissoTradotto, 2, QStringLiteral("sezionale"))
                .Zeri(8)
                .Sinistra(m.causaleTradotta, 10, QStringLiteral("causale"))
                .Fisso("001")
                .Destra(protocollo, 10, QStringLiteral("NumProt"), ' ')
                .Spazi(5)
                .Destra(protocollo, 15, QStringLiteral("NumProt"), ' ')
                .Fisso(DataZeriSeVuoto(m.dataReg).toLatin1().constData())
                .Fisso(DataZeriSeVuoto(m.dataDoc).toLatin1().constData())
                .Zeri(24)
                .Spazi(5)
                .Fisso("0")
                .Sinistra(ContoConTrattini(r.gruppo, r.mastro, r.conto), 15, QStringLiteral("conto"))
                .Spazi(51)
                .Fisso("0")
                .Spazi(1)
                .Zeri(8)
                .Spazi(4)
                .Zeri(16)
                .Spazi(4)
                .Zeri(16)
                .Spazi(22)
                .Fisso(Uguale(m.splitPay, "S") ? "001" : "   ")
                .Destra(SenzaSegno(r.importo, QStringLiteral("totale fattura")), 16, QStringLiteral("totale fattura"))
                .Spazi(3)
                .Zeri(17);
            RiferimentoFattura(d30, m);
            d30.Fisso("0").Spazi(6);
            byte += d30.Byte();
            ++record;
        } else if (!r.iva.trimmed().isEmpty()) {
            const qsizetype separatore = r.ivaTradotta.indexOf(u'§');
            const QString primo = separatore < 0 ? r.ivaTradotta : r.ivaTradotta.left(separatore).trimmed();
            const QString secondo = separatore < 0 ? QString() : r.ivaTradotta.mid(separatore + 1).trimmed();
            const char* beneServizio = !Uguale(m.blackList, "S")     ? "   "
                                       : Uguale(r.beneServizio, "B") ? "001"
                                       : Uguale(r.beneServizio, "S") ? "002"
                                                                     : "   ";
            RigaFissa d31("D31");
            d31.Sinistra(primo, 2, QStringLiteral("codice IVA"))
                .Spazi(4)
                .Destra(Centesimi(r.importo), 16, QStringLiteral("Importo"))
                .Fisso(Segno(m, r.importo))
                .Spazi(4)
                .Destra(Centesimi(r.imposta), 16, QStringLiteral("Imposta"))
                .Fisso(Segno(m, r.imposta))
                .Sinistra(secondo, 2, QStringLiteral("secondo codice IVA"))
                .Spazi(3)
                .Destra(r.codTrascodifica, 9, QStringLiteral("CodTrascodifica"))
                .Spazi(2)
                .Fisso(beneServizio)
                .Zeri(16)
                .Spazi(218);
            byte += d31.Byte();
            ++record;
        }
    }
    return byte;
}

QByteArray Pagamento(const MovimentoZucchetti& m)
{
    const auto codice = [](const RigaZucchetti& r, Lato lato, char riempimento) {
        return QString::fromLatin1(
            ValoreFisso(r.codTrascodifica, CampoFisso(QStringLiteral("CodTrascodifica"), 9, lato, riempimento)));
    };
    const auto cliente = [](const RigaZucchetti& r) {
        return QString::fromLatin1(
            ValoreFisso(ContoConTrattini(r.gruppo, r.mastro, r.conto), CampoFisso(QStringLiteral("conto"), 15)));
    };
    const QString zeri(9, u'0');
    const QString vuoto(15, u' ');
    QString contoDare, contoAvere, clienteDare = vuoto, clienteAvere = vuoto;
    Currency totale;
    for (qsizetype i = 0; i < m.righe.size(); ++i) {
        const RigaZucchetti& r = m.righe.at(i);
        if (i == 0) {
            if (r.Dare()) {
                contoDare = r.Cliente() ? QString(9, u' ') : codice(r, Lato::Sinistra, ' ');
                contoAvere = zeri;
                if (r.Cliente()) clienteDare = cliente(r);
            } else {
                contoDare = zeri;
                contoAvere = r.Cliente() ? zeri : codice(r, Lato::Destra, '0');
                if (r.Cliente()) clienteAvere = cliente(r);
            }
        } else if (r.Dare()) {
            (r.Cliente() ? clienteDare : contoDare) = r.Cliente() ? cliente(r) : codice(r, Lato::Destra, '0');
        } else if (r.Avere()) {
            (r.Cliente() ? clienteAvere : contoAvere) = r.Cliente() ? cliente(r) : codice(r, Lato::Destra, '0');
        }
        if (r.Dare()) totale += r.importo;
    }
    RigaFissa d50("D50");
    d50.Fisso(DataZeriSeVuoto(m.dataReg).toLatin1().constData())
        .Sinistra(m.causaleTradotta, 10, QStringLiteral("causale"))
        .Testo(m.descrAgg, 30, QStringLiteral("DescrAgg"))
        .Spazi(35)
        .Destra(SenzaSegno(totale, QStringLiteral("totale dare")), 16, QStringLiteral("totale dare"))
        .Spazi(3)
        .Fisso(contoDare.toLatin1().constData())
        .Spazi(2)
        .Fisso(contoAvere.toLatin1().constData())
        .Fisso("001")
        .Fisso(clienteDare.toLatin1().constData())
        .Spazi(21)
        .Fisso(clienteAvere.toLatin1().constData())
        .Spazi(66)
        .Zeri(18)
        .Spazi(3)
        .Fisso("00");
    RiferimentoFattura(d50, m);
    d50.Fisso("1").Spazi(19);
    return d50.Byte();
}

QByteArray Testata(char tipo, const SpedizioneZucchetti& s)
{
    const QString azienda = s.idAzienda.size() > 15 ? s.idAzienda.right(15) : s.idAzienda;
    RigaFissa t(QByteArray(1, tipo).constData());
    t.Destra(azienda, 15, QStringLiteral("IdAzienda"))
        .Fisso(Uguale(s.tipoContabilita, "G") ? "1" : "2")
        .Spazi(6)
        .Destra(NumeriInt(s.numero), 10, QStringLiteral("numero spedizione"))
        .Fisso(DataZeriSeVuoto(s.data).toLatin1().constData())
        .Testo(s.appReg, 5, QStringLiteral("codice applicazione registrata"))
        .Spazi(254);
    return t.Byte();
}

}  // namespace RecordAgo
