#include "jobs/exports/pragma/run/lineepragma.h"

#include "frame/arith/trascodifica.h"
#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "frame/files/nomifile.h"
#include "frame/files/rigadelimitata.h"
#include "platform/data/cursore.h"
#include "platform/data/recdat.h"

namespace LineePragma {

namespace {

using FormatoValori::Semplice;

const QString assente = QStringLiteral("~ç~");

QString Tradotto(const ContestoAzienda& contesto, const QString& tabella, const QString& codice)
{
    return Trascodifica(contesto, tabella, codice, assente, assente);
}

bool Uguale(const QString& valore, const char* atteso)
{
    return valore.compare(QLatin1String(atteso), Qt::CaseInsensitive) == 0;
}

// A value left-aligned and blank-filled to exactly `larghezza` characters (cut when longer).
QString Riempi(const QString& testo, int larghezza)
{
    return testo.left(larghezza).leftJustified(larghezza, u' ');
}

}  // namespace

QString Taglia(const QString& testo, int lunghezza)
{
    QString t = testo.left(lunghezza);
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

QString Importo(Currency importo)
{
    return importo.isZero() ? QString() : FormatoValori::DecimaliFissi(importo, 2, QStringLiteral(","));
}

QString Importo(const QVariant& valore)
{
    return Importo(Currency::fromVariant(valore));
}

QString Data(const QVariant& valore)
{
    return FormatoValori::Data(valore, QStringLiteral("yyyyMMdd"));
}

QString CodiceCliente(const QString& codTrascodifica, const QString& mastro, const QString& conto)
{
    const bool tradotto = !codTrascodifica.trimmed().isEmpty();
    QString codice = tradotto ? codTrascodifica : mastro + conto;
    while (codice.endsWith(u' ')) codice.chop(1);
    if (codice.size() > 6) {
        throw ErroreDato::TroppoLungo(
            QStringLiteral("codice cliente"), codice, 6,
            QStringLiteral("assegnare al conto un CodTrascodifica di 6 caratteri al massimo"));
    }
    return tradotto ? codice : codice.rightJustified(6, u'0');
}

QByteArray RigaMovimento(const ContestoAzienda& contesto, const Cursore& t, const Cursore& r, bool vendita,
                         bool primaRiga, const QString& contoClienti)
{
    const bool cliente =
        (Uguale(Semplice(r, QStringLiteral("PianoConti.Tipo")), "3") && !vendita) || (vendita && primaRiga);
    const QString forzatura = Semplice(r, QStringLiteral("MovPnDettFatt.Forzatura"));
    const bool senzaIva = Uguale(forzatura, "I") || !vendita || primaRiga;
    const QString mastro = Semplice(r, QStringLiteral("MovPnDettFatt.MastroPartita"));
    const QString conto = Semplice(r, QStringLiteral("MovPnDettFatt.ContoPartita"));
    const QString codice = Semplice(r, QStringLiteral("PianoConti.CodTrascodifica"));
    const QString contoRiga = Semplice(r, QStringLiteral("MovPnDettFatt.GruppoPartita")) + mastro + conto;

    QString periodo;
    const int periodoIva = t.Valore(QStringLiteral("MovPnTesFatt.PeriodoIva")).toInt();
    const int annoIva = t.Valore(QStringLiteral("MovPnTesFatt.AnnoIva")).toInt();
    if (periodoIva != 0 && annoIva != 0) periodo = Data(QDate(annoIva, periodoIva, 1));

    RigaDelimitata riga(FormatoDelimitato{});
    const qlonglong numReg = r.Valore(QStringLiteral("MovPnDettFatt.NumReg")).toLongLong();
    riga.Fisso(numReg == 0 ? QString() : QString::number(numReg))
        .Fisso(Data(t.Valore(QStringLiteral("MovPnTesFatt.DataReg"))))
        .Fisso(QString())
        .Fisso(periodo)
        .Fisso(Data(t.Valore(QStringLiteral("MovPnTesFatt.DataDoc"))))
        .Codice(Taglia(Semplice(t, QStringLiteral("MovPnTesFatt.NumDoc")), 6), QStringLiteral("NumDoc"))
        .Codice(
            Taglia(Tradotto(contesto, QStringLiteral("Causali"), Semplice(t, QStringLiteral("MovPnTesFatt.Causale"))),
                   4),
            QStringLiteral("Causale"))
        .Testo(Taglia(Semplice(t, QStringLiteral("MovPnTesFatt.DescrAgg")), 40), QStringLiteral("DescrAgg"))
        .Fisso(QString())
        .Codice(
            Taglia(Tradotto(contesto, QStringLiteral("§Prefissi"), Semplice(t, QStringLiteral("MovPnTesFatt.PreDoc"))),
                   2),
            QStringLiteral("PreDoc"))
        .Fisso(QString())
        .Codice(Taglia(cliente                       ? contoClienti
                       : !codice.trimmed().isEmpty() ? codice
                                                     : contoRiga,
                       12),
                QStringLiteral("conto"))
        .Fisso(QString())
        .Codice(cliente ? CodiceCliente(codice, mastro, conto) : QString(), QStringLiteral("codice cliente"))
        .Testo(Taglia(Semplice(r, QStringLiteral("MovPnDettFatt.DescrAgg")), 12), QStringLiteral("DescrAgg"))
        .Fisso(Importo(FormatoValori::ImportoDareAvere(r.Valore(QStringLiteral("MovPnDettFatt.Importo")),
                                                       Semplice(r, QStringLiteral("MovPnDettFatt.DareAvere")))))
        .Fisso(senzaIva ? QString() : Importo(r.Valore(QStringLiteral("MovPnDettFatt.Importo"))))
        .Codice(senzaIva ? QString()
                         : Taglia(Tradotto(contesto, QStringLiteral("TabIva"),
                                           Semplice(r, QStringLiteral("MovPnDettFatt.Iva"))),
                                  3),
                QStringLiteral("Iva"))
        .Fisso(senzaIva ? QString() : Importo(r.Valore(QStringLiteral("MovPnDettFatt.Imposta"))))
        .Fisso(!senzaIva || (vendita && primaRiga) ? QStringLiteral("0") : QString())
        .Vuoti(5)
        .Fisso(Data(r.Valore(QStringLiteral("MovPnDettFatt.DataCompDa"))))
        .Fisso(Data(r.Valore(QStringLiteral("MovPnDettFatt.DataCompA"))))
        .Fisso(QString())
        .Fisso(cliente                  ? QStringLiteral("S")
               : Uguale(forzatura, "I") ? QStringLiteral("I")
                                        : QString());
    return riga.Vuoti(8).Chiudi(Chiusura::SenzaSeparatore);
}

QByteArray RigaCliente(const ContestoAzienda& contesto, const RecDat& rs, const QString& nome,
                       const QString& contoClienti)
{
    const auto v = [&](const char* colonna) { return FormatoValori::Semplice(rs.Value(nome, QLatin1String(colonna))); };
    const QString codice = v("PianoConti.CodTrascodifica");
    const QString codiceCliente =
        CodiceCliente(codice, v("PianoConti.Mastro"), v("PianoConti.Conto")).leftJustified(6, u' ');
    const bool secondaParte = !v("PianoConti.RagSoc2").trimmed().isEmpty();
    const QString ragione = secondaParte ? v("PianoConti.RagSoc") : v("PianoConti.Descrizione");
    const QString stato = v("PianoConti.Stato");
    const QString partIva = v("PianoConti.PartIva");
    const auto vuoti = [](int n) { return QString(n, u' '); };

    RigaDelimitata riga(FormatoDelimitato{});
    riga.Codice(codiceCliente, QStringLiteral("codice cliente"))
        .Testo(Riempi(ragione, 40), QStringLiteral("RagSoc"))
        .Testo(secondaParte ? Riempi(v("PianoConti.RagSoc2"), 40) : vuoti(40), QStringLiteral("RagSoc2"))
        .Testo(Riempi(v("PianoConti.Indirizzo"), 40), QStringLiteral("Indirizzo"))
        .Testo(Riempi(v("PianoConti.Localita"), 62), QStringLiteral("Localita"))
        .Testo(Riempi(v("PianoConti.CAP"), 9), QStringLiteral("CAP"))
        .Testo(Riempi(v("PianoConti.Pr"), 2), QStringLiteral("Pr"))
        .Codice(Riempi(Tradotto(contesto, QStringLiteral("Regioni"), v("Cap.Regione")), 3), QStringLiteral("Regione"))
        .Codice(stato.trimmed().isEmpty() ? QStringLiteral("390")
                                          : Riempi(Tradotto(contesto, QStringLiteral("Stati"), stato), 3),
                QStringLiteral("Stato"))
        .Testo(Riempi(v("PianoConti.EMail"), 40), QStringLiteral("EMail"))
        .Fisso(vuoti(5))
        .Fisso(vuoti(5))
        .Testo(Riempi(v("PianoConti.Telefono1"), 10), QStringLiteral("Telefono1"))
        .Fisso(vuoti(5))
        .Fisso(vuoti(5))
        .Testo(Riempi(v("PianoConti.Telefono2"), 10), QStringLiteral("Telefono2"))
        .Fisso(vuoti(5))
        .Fisso(vuoti(5))
        .Testo(Riempi(v("PianoConti.Fax"), 10), QStringLiteral("Fax"))
        .Testo(Riempi(v("PianoConti.PersRiferimento"), 30), QStringLiteral("PersRiferimento"))
        .Testo(ragione, QStringLiteral("RagSoc"))
        .Testo(Riempi(v("PianoConti.NoteCf"), 80), QStringLiteral("NoteCf"))
        .Fisso(Uguale(v("PianoConti.StatoGiurid"), "F") ? QStringLiteral("S") : QStringLiteral("N"))
        .Testo(Riempi(v("PianoConti.Sesso"), 1), QStringLiteral("Sesso"))
        .Fisso(Data(rs.ValueNull(nome, QStringLiteral("PianoConti.DatNascita"))))
        .Testo(Riempi(v("PianoConti.LocalitaNascita"), 62), QStringLiteral("LocalitaNascita"))
        .Fisso(vuoti(25))
        .Fisso(vuoti(25))
        .Fisso(vuoti(40))
        .Fisso(vuoti(62))
        .Fisso(vuoti(9))
        .Fisso(vuoti(2))
        .Fisso(vuoti(3))
        .Codice(Riempi(v("Stati.Iso"), 2), QStringLiteral("Iso"))
        .Codice(Riempi(partIva, 12), QStringLiteral("PartIva"))
        .Codice(Riempi(v("PianoConti.CodFisc"), 16), QStringLiteral("CodFisc"))
        .Fisso(vuoti(16))
        .Codice(Riempi(contoClienti, 12), QStringLiteral("PragmaContoCli"))
        .Fisso(vuoti(12))
        .Fisso(vuoti(12))
        .Fisso(vuoti(3))
        .Fisso(vuoti(3))
        .Fisso(vuoti(1))
        .Fisso(Data(rs.ValueNull(nome, QStringLiteral("PianoConti.DataAp"))))
        .Fisso(vuoti(1))
        .Fisso(partIva.trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("S"))
        .Fisso(vuoti(24))
        .Fisso(vuoti(35))
        .Fisso(vuoti(24));
    return riga.Chiudi(Chiusura::SeparatoreFinale);
}

QString NomeFileClienti(const QString& nomeMovimenti)
{
    // Only the file's own name changes, never the folder.
    const qsizetype barra = std::max(nomeMovimenti.lastIndexOf(u'/'), nomeMovimenti.lastIndexOf(u'\\')) + 1;
    QString nome = nomeMovimenti.mid(barra);
    if (!nome.contains(QStringLiteral("Movimenti"), Qt::CaseInsensitive)) return NomeFileTab(nomeMovimenti);
    return nomeMovimenti.left(barra)
           + nome.replace(QStringLiteral("Movimenti"), QStringLiteral("Clienti"), Qt::CaseInsensitive);
}

}  // namespace LineePragma
