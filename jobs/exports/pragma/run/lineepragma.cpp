#include "jobs/exports/pragma/run/lineepragma.h"

#include "frame/arith/trascodifica.h"
#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "frame/files/nomifile.h"
#include "frame/files/rigadelimitata.h"
#include "platform/data/cursore.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

namespace LineePragma {

namespace {

using FormatoValori::Semplice;

const QString assente = QStringLiteral("~ç~");

// The whole value must match, letter case aside: "i" equals "I", but "I " with a trailing blank
// does not.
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

// The cut comes first and the blanks go afterwards, so a cut that lands just behind a blank leaves
// none at the end: "AB CD" cut to 3 is "AB " and comes back as "AB".
QString Taglia(const QString& testo, int lunghezza)
{
    QString t = testo.left(lunghezza);
    while (t.endsWith(u' ')) t.chop(1);
    return t;
}

// Zero gives an empty string, not "0,00", so a zero amount leaves its field empty in the line. The
// QVariant overload ends here too, which keeps the rule the same for both.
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
    // A date of four-digit year written directly: through the locale's
    // formatting it cost more than the rest of a movement line.
    if (valore.typeId() == QMetaType::QDate) {
        const QDate data = valore.toDate();
        // The direct way needs a year of exactly four digits, because the buffer below has four
        // places for it. Invalid dates, the program's own empty date and years outside 1000-9999
        // go on to FormatoValori::Data, as do values that are not a QDate.
        if (data.isValid() && data != UtilComuni::DataVuota() && data.year() >= 1000 && data.year() <= 9999) {
            QString testo(8, u'0');
            QChar* c = testo.data();
            // The year is written from its last digit back: for 2024, c[3] gets 4, then c[2] gets
            // 2, c[1] gets 0 and c[0] gets 2. Month and day follow as two digits each, so 5 July
            // 2024 becomes "20240705".
            for (int anno = data.year(), i = 3; i >= 0; --i, anno /= 10) c[i] = QChar(u'0' + anno % 10);
            c[4] = QChar(u'0' + data.month() / 10);
            c[5] = QChar(u'0' + data.month() % 10);
            c[6] = QChar(u'0' + data.day() / 10);
            c[7] = QChar(u'0' + data.day() % 10);
            return testo;
        }
    }
    return FormatoValori::Data(valore, QStringLiteral("yyyyMMdd"));
}

// Looks in three places, the cheapest first: the last code asked of this table, then the codes
// already read, then Trascodifica. The answer is kept for the life of the object, so a translation
// changed during the run is not seen for a code already read.
QString Traduzioni::Tradotto(Tabella tabella, const QString& codice)
{
    // Indexed by the Tabella enum, so the names must stand in the enum's order. A new table needs
    // its name here at the same place as its enumerator, before NumeroTabelle.
    static const std::array<QString, NumeroTabelle> nomi{QStringLiteral("Causali"), QStringLiteral("§Prefissi"),
                                                         QStringLiteral("TabIva"), QStringLiteral("Regioni"),
                                                         QStringLiteral("Stati")};
    Codici& codici = m_tabelle[tabella];
    if (codici.ultimo != codice) {
        auto trovato = codici.letti.constFind(codice);
        if (trovato == codici.letti.constEnd()) {
            // The new entry's iterator replaces the failed one, so both ways leave `trovato` on a
            // valid entry for the lines below.
            trovato = codici.letti.insert(codice, Trascodifica(m_contesto, nomi[tabella], codice, assente, assente));
        }
        // Code and translation change together; the shortcut above returns ultimoTradotto on the
        // strength of ultimo alone.
        codici.ultimo = codice;
        codici.ultimoTradotto = *trovato;
    }
    return codici.ultimoTradotto;
}

// The indexes belong to the column order of the query behind `t`. They may be used only on a
// cursor of that same query; on another one they would point at other columns.
ColonneTestata::ColonneTestata(const Cursore& t)
    : anno(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.Anno"))),
      numReg(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.NumReg"))),
      tipoReg(t.IndiceRichiesto(QStringLiteral("Causali.TipoReg"))),
      periodoIva(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.PeriodoIva"))),
      annoIva(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.AnnoIva"))),
      dataReg(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.DataReg"))),
      dataDoc(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.DataDoc"))),
      numDoc(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.NumDoc"))),
      causale(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.Causale"))),
      descrAgg(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.DescrAgg"))),
      preDoc(t.IndiceRichiesto(QStringLiteral("MovPnTesFatt.PreDoc")))
{
}

// As for the header columns, these hold for one query's column order. The names carry their table
// because NumReg and DescrAgg also exist in MovPnTesFatt.
ColonneRiga::ColonneRiga(const Cursore& r)
    : numReg(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.NumReg"))),
      gruppoPartita(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.GruppoPartita"))),
      mastroPartita(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.MastroPartita"))),
      contoPartita(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.ContoPartita"))),
      dareAvere(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.DareAvere"))),
      importo(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.Importo"))),
      iva(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.Iva"))),
      imposta(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.Imposta"))),
      forzatura(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.Forzatura"))),
      descrAgg(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.DescrAgg"))),
      dataCompDa(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.DataCompDa"))),
      dataCompA(r.IndiceRichiesto(QStringLiteral("MovPnDettFatt.DataCompA"))),
      pcGruppo(r.IndiceRichiesto(QStringLiteral("PianoConti.Gruppo"))),
      pcTipo(r.IndiceRichiesto(QStringLiteral("PianoConti.Tipo"))),
      codTrascodifica(r.IndiceRichiesto(QStringLiteral("PianoConti.CodTrascodifica")))
{
}

// Only the joined ledger and account are zero-filled; a translation code goes as it is, even when
// shorter. Ledger "1" and account "23" give "000123", while a translation "AB  " gives "AB".
// RigaMovimento and RigaCliente both call this, so a change here alters the two files alike.
QString CodiceCliente(const QString& codTrascodifica, const QString& mastro, const QString& conto)
{
    // A translation code made only of blanks counts as none.
    const bool tradotto = !codTrascodifica.trimmed().isEmpty();
    QString codice = tradotto ? codTrascodifica : mastro + conto;
    while (codice.endsWith(u' ')) codice.chop(1);
    // Measured after the trailing blanks are gone, so blank filling from the database does not
    // make a code too long.
    if (codice.size() > 6) {
        throw ErroreDato::TroppoLungo(
            QStringLiteral("codice cliente"), codice, 6,
            QStringLiteral("assegnare al conto un CodTrascodifica di 6 caratteri al massimo"));
    }
    return tradotto ? codice : codice.rightJustified(6, u'0');
}

// Only trailing blanks are taken off before the length is checked: "22   " passes as "22", while
// four characters that are not trailing blanks throw.
QString CodiceIva(const QString& tradotto)
{
    QString codice = tradotto;
    while (codice.endsWith(u' ')) codice.chop(1);
    if (codice.size() > 3) {
        throw ErroreDato::TroppoLungo(
            QStringLiteral("codice IVA"), codice, 3,
            QStringLiteral("assegnare al codice IVA una trascodifica di 3 caratteri al massimo"));
    }
    return codice;
}

// Yields nine fields. RigaMovimento puts the registration number before them and 27 fields after
// them, which makes the line's 37, so adding or dropping a field here moves all that follow.
QByteArray CampiTestata(Traduzioni& traduzioni, const Cursore& t, const ColonneTestata& ct)
{
    QString periodo;
    const int periodoIva = t.Valore(ct.periodoIva).toInt();
    const int annoIva = t.Valore(ct.annoIva).toInt();
    // The VAT period goes as the first day of its month: year 2024 and period 3 give "20240301".
    // When either is 0 the field stays empty.
    if (periodoIva != 0 && annoIva != 0) periodo = Data(QDate(annoIva, periodoIva, 1));

    RigaDelimitata riga(FormatoDelimitato{});
    riga.Fisso(Data(t.Valore(ct.dataReg)))
        .Fisso(QString())
        .Fisso(periodo)
        .Fisso(Data(t.Valore(ct.dataDoc)))
        .Codice(Taglia(Semplice(t, ct.numDoc), 6), QStringLiteral("NumDoc"))
        .Codice(Taglia(traduzioni.Tradotto(Traduzioni::Causali, Semplice(t, ct.causale)), 4), QStringLiteral("Causale"))
        .Testo(Taglia(Semplice(t, ct.descrAgg), 40), QStringLiteral("DescrAgg"))
        .Fisso(QString())
        .Codice(Taglia(traduzioni.Tradotto(Traduzioni::Prefissi, Semplice(t, ct.preDoc)), 2), QStringLiteral("PreDoc"));
    QByteArray campi = riga.Chiudi(Chiusura::SenzaSeparatore);
    // The last two bytes are taken off because these fields sit in the middle of a line; the
    // Chiudi of RigaMovimento ends the whole line.
    campi.chop(2);
    return campi;
}

QByteArray RigaMovimento(Traduzioni& traduzioni, const QByteArray& campiTestata, const Cursore& r,
                         const ColonneRiga& cr, bool vendita, bool primaRiga, const QString& contoClienti)
{
    // On a sale the customer row is the first one, whatever its account type; on other movements
    // it is a row whose account has type "3". The caller therefore has to set primaRiga on the
    // first row of each movement.
    const bool cliente = (Uguale(Semplice(r, cr.pcTipo), "3") && !vendita) || (vendita && primaRiga);
    const QString forzatura = Semplice(r, cr.forzatura);
    // Taxable amount, VAT code and tax are written only for a sale's rows after the first that are
    // not forced "I".
    const bool senzaIva = Uguale(forzatura, "I") || !vendita || primaRiga;
    const QString mastro = Semplice(r, cr.mastroPartita);
    const QString conto = Semplice(r, cr.contoPartita);
    const QString codice = Semplice(r, cr.codTrascodifica);
    // Built from the row's own account columns, and used only when the row is not the customer's
    // and its account has no translation code.
    const QString contoRiga = Semplice(r, cr.gruppoPartita) + mastro + conto;

    // The row's number, the movement's fields, then the row's own.
    const qlonglong numReg = r.Valore(cr.numReg).toLongLong();
    // A registration number of 0 leaves the first field empty, but its separator is still written,
    // so the other fields keep their places.
    QByteArray linea = numReg == 0 ? QByteArray() : QByteArray::number(numReg);
    linea += '\t';
    linea += campiTestata;
    linea += '\t';
    RigaDelimitata riga(FormatoDelimitato{});
    // The customer row goes under contoClienti, with its own code in a separate field.
    // CodiceCliente is called for that row alone, so its limit of 6 does not touch other accounts,
    // whose code is cut to 12. The same holds for CodiceIva, reached only by rows that carry VAT.
    // The "0" field is filled for those VAT rows and for the first row of a sale. In the closing
    // flag the customer's "S" wins over "I".
    riga.Fisso(QString())
        .Codice(Taglia(cliente                       ? contoClienti
                       : !codice.trimmed().isEmpty() ? codice
                                                     : contoRiga,
                       12),
                QStringLiteral("conto"))
        .Fisso(QString())
        .Codice(cliente ? CodiceCliente(codice, mastro, conto) : QString(), QStringLiteral("codice cliente"))
        .Testo(Taglia(Semplice(r, cr.descrAgg), 12), QStringLiteral("DescrAgg"))
        .Fisso(Importo(FormatoValori::ImportoDareAvere(r.Valore(cr.importo), Semplice(r, cr.dareAvere))))
        .Fisso(senzaIva ? QString() : Importo(r.Valore(cr.importo)))
        .Codice(senzaIva ? QString() : CodiceIva(traduzioni.Tradotto(Traduzioni::TabIva, Semplice(r, cr.iva))),
                QStringLiteral("Iva"))
        .Fisso(senzaIva ? QString() : Importo(r.Valore(cr.imposta)))
        .Fisso(!senzaIva || (vendita && primaRiga) ? QStringLiteral("0") : QString())
        .Vuoti(5)
        .Fisso(Data(r.Valore(cr.dataCompDa)))
        .Fisso(Data(r.Valore(cr.dataCompA)))
        .Fisso(QString())
        .Fisso(cliente                  ? QStringLiteral("S")
               : Uguale(forzatura, "I") ? QStringLiteral("I")
                                        : QString());
    return linea + riga.Vuoti(8).Chiudi(Chiusura::SenzaSeparatore);
}

// Unlike the movement lines, nearly all texts here are blank-filled to a fixed width, though
// separators still stand between them. The dates and the second copy of the name are not filled.
QByteArray RigaCliente(Traduzioni& traduzioni, const RecDat& rs, const QString& nome, const QString& contoClienti)
{
    // Reads the current row of the query `nome` in `rs`, so the caller must have placed it on the
    // customer before the call.
    const auto v = [&](const char* colonna) { return FormatoValori::Semplice(rs.Value(nome, QLatin1String(colonna))); };
    const QString codice = v("PianoConti.CodTrascodifica");
    // CodiceCliente returns at most 6 characters, so this only adds blanks: a translated "AB"
    // becomes "AB" and four blanks.
    const QString codiceCliente =
        CodiceCliente(codice, v("PianoConti.Mastro"), v("PianoConti.Conto")).leftJustified(6, u' ');
    // The second name line decides where the first comes from: when it is filled the name is
    // RagSoc with RagSoc2 behind it, otherwise Descrizione alone with a blank second field.
    const bool secondaParte = !v("PianoConti.RagSoc2").trimmed().isEmpty();
    const QString ragione = secondaParte ? v("PianoConti.RagSoc") : v("PianoConti.Descrizione");
    const QString stato = v("PianoConti.Stato");
    const QString partIva = v("PianoConti.PartIva");
    const auto vuoti = [](int n) { return QString(n, u' '); };

    RigaDelimitata riga(FormatoDelimitato{});
    // The order of the calls is the order of the 49 fields, so the blank ones must stay to hold
    // their places. A blank country goes as "390" without a lookup. The flag after StatoGiurid is
    // "S" for "F", and a later one is "S" when there is a VAT number. SeparatoreFinale also ends
    // the last field with a separator.
    riga.Codice(codiceCliente, QStringLiteral("codice cliente"))
        .Testo(Riempi(ragione, 40), QStringLiteral("RagSoc"))
        .Testo(secondaParte ? Riempi(v("PianoConti.RagSoc2"), 40) : vuoti(40), QStringLiteral("RagSoc2"))
        .Testo(Riempi(v("PianoConti.Indirizzo"), 40), QStringLiteral("Indirizzo"))
        .Testo(Riempi(v("PianoConti.Localita"), 62), QStringLiteral("Localita"))
        .Testo(Riempi(v("PianoConti.CAP"), 9), QStringLiteral("CAP"))
        .Testo(Riempi(v("PianoConti.Pr"), 2), QStringLiteral("Pr"))
        .Codice(Riempi(traduzioni.Tradotto(Traduzioni::Regioni, v("Cap.Regione")), 3), QStringLiteral("Regione"))
        .Codice(stato.trimmed().isEmpty() ? QStringLiteral("390")
                                          : Riempi(traduzioni.Tradotto(Traduzioni::Stati, stato), 3),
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
    // Without a slash or backslash `barra` is 0, so the whole text is the name and the folder part
    // is empty. "C:\Movimenti\Movimenti2024.txt" becomes "C:\Movimenti\Clienti2024.txt": the
    // folder keeps its name. Each occurrence within the file's name is replaced.
    QString nome = nomeMovimenti.mid(barra);
    if (!nome.contains(QStringLiteral("Movimenti"), Qt::CaseInsensitive)) return NomeFileTab(nomeMovimenti);
    return nomeMovimenti.left(barra)
           + nome.replace(QStringLiteral("Movimenti"), QStringLiteral("Clienti"), Qt::CaseInsensitive);
}

}  // namespace LineePragma
