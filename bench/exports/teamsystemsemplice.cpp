/*
 * Writes the company's sales movements as fixed-width TeamSystem lines, one to a movement.
 * TeamSystem opens four forward-only queries (the movements, their rows, their VAT rows and the
 * rows that collect them), ordered by the sale's year and number, and moves the last three along
 * with the first. What belongs to a movement is gathered in a VenditaTs, which LineaTs turns into
 * a line or refuses with NonScrivibile. A movement refused, or with a row on an account missing
 * from the chart, is left out and the others go on.
 */
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/formasemplice.h"
#include "bench/exports/larghezzafissa.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "frame/config/configurazione.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace EsportazioniSemplici {

namespace {

namespace LF = LarghezzaFissa;

// A TeamSystem movement as the plain side gathers it, amounts in ten-thousandths.
struct VenditaTs {
    // The counterpart: the account of the movement's first row, with its amount.
    QString codice, statoGiurid, ragSoc, ragSoc2, descrizione, indirizzo, cap, localita, pr, codFisc, partIva, telefono;
    // The first row's amount as it stands, not a sum of the other rows.
    qint64 totale = 0;
    QString causale, descrCausale, numDoc, serie;
    QVariant dataReg, dataDoc;
    // The VAT rows: taxable amount, VAT and code.
    QList<std::tuple<qint64, qint64, QString>> iva;
    // The accounts of the rows after the first but the VAT account's: code and amount.
    QList<std::pair<QString, qint64>> conti;
    // The rows of the movements that collect the document: code, side and amount.
    QList<std::tuple<QString, QString, qint64>> incassi;
};

// An amount in the currency's minor units: signed and at least one digit
// more than the decimals ("-125", "000"), or bare digits without sign ("125", "0").
QString ConSegno(qint64 importo, int decimali)
{
    // The empty separator leaves no mark before the decimals: 125000 ten-thousandths with 2
    // decimals give "1250".
    return FormaSemplice::CifreFisse(importo, decimali, QString());
}

QString SoloCifre(qint64 importo, int decimali)
{
    // The sign is dropped: -125000 with 2 decimals gives "1250", the same as 125000.
    return QString::number(std::llabs(FormaSemplice::Unita(importo, decimali)));
}

// The line of a movement: 6,092 characters and CR LF. Refused (NonScrivibile)
// when a value does not fit, or when the movement has more VAT rows,
// accounts or collection rows than their blocks hold (8, 8 and 80).
QByteArray LineaTs(const QString& ditta, const VenditaTs& v, int decimali)
{
    const auto vuoto = [](int larghezza) { return QByteArray(larghezza, ' '); };
    // Makes a field of the given width, to be applied to the value in the second pair of brackets;
    // blanks fill it.
    const auto aDestra = [](int larghezza) { return LF::Numero(larghezza, ' '); };
    // The text field of LarghezzaFissa with its alignment set here, for a text that stands on the
    // right, as CAP does.
    const auto taglia = [](int larghezza, bool aDx = false) {
        LF::Campo c = LF::Testo(larghezza);
        c.aDestra = aDx;
        return c;
    };
    // The joining blank is there even between two empty parts, so the test for an empty name has
    // to trim first.
    QString nome = v.ragSoc + u' ' + v.ragSoc2;
    if (nome.trimmed().isEmpty()) nome = v.descrizione;
    const bool persona = StessoCodice(v.statoGiurid, "F");
    // Where the first name starts in a person's name: after the first "_", else the first blank.
    qsizetype separatore = nome.indexOf(u'_');
    // For a person "ROSSI MARIO" has its blank at 5 and the line takes 6. A name with neither mark
    // leaves -1, which gives 0, the value also written for those who are not persons.
    if (separatore < 0) separatore = nome.indexOf(u' ');
    // Trimmed so that a blank found is one inside the number: "02 123456" gives the prefix "02"
    // and the number "123456". Without a blank the prefix stays empty.
    const QString telefono = v.telefono.trimmed();
    const qsizetype blank = telefono.indexOf(u' ');

    // This first stretch is 474 characters. The VAT block adds 248, the total 12, the accounts
    // 152, the blanks 86 and the collection rows 5120, which makes 6092. A width changed here
    // moves everything after it.
    QByteArray linea =
        aDestra(5)(ditta) + LF::Codice(2)(QStringLiteral("30"))
        + aDestra(5)(v.codice.trimmed().isEmpty() ? QStringLiteral("    0") : v.codice) + taglia(32)(nome)
        + taglia(30)(v.indirizzo) + taglia(5, true)(v.cap) + taglia(25)(v.localita) + taglia(2)(v.pr)
        + LF::Codice(16)(v.codFisc) + aDestra(11)(v.partIva) + (persona ? "S" : "N")
        + aDestra(2)(QString::number(persona ? separatore + 1 : 0)) + vuoto(72)
        + aDestra(4)(blank < 0 ? QString() : telefono.left(blank).trimmed())
        + aDestra(20)(blank < 0 ? v.telefono : telefono.mid(blank).trimmed()) + vuoto(35) + aDestra(3)(v.causale)
        + taglia(15)(v.descrCausale) + vuoto(86)
        + LF::Codice(8)(FormaSemplice::Data(v.dataReg, QStringLiteral("ddMMyyyy"), QStringLiteral("        ")))
        + LF::Codice(8)(FormaSemplice::Data(v.dataDoc, QStringLiteral("ddMMyyyy"), QStringLiteral("        ")))
        + vuoto(8) + aDestra(5)(v.numDoc) + LF::Codice(2)(v.serie) + vuoto(72);

    // A VAT row takes 12 + 3 + 5 + 11 = 31 characters, and 8 of them make the 248 of the block.
    if (v.iva.size() > 8) throw NonScrivibile{QStringLiteral("più di 8 righe IVA")};
    QByteArray blocco;
    for (const auto& [imponibile, imposta, codice] : v.iva)
        blocco += aDestra(12)(SoloCifre(imponibile, decimali)) + aDestra(3)(codice) + vuoto(5)
                  + aDestra(11)(SoloCifre(imposta, decimali));
    // The block is brought to its full width whatever the number of VAT rows, so that the total
    // always starts at the same place.
    linea += LF::Riempi(blocco, 248) + aDestra(12)(ConSegno(v.totale, decimali));

    // The accounts summed by their code as 7 characters, case ignored, in the order met.
    QList<std::pair<QString, qint64>> conti;
    // Codes "12" and " 12", or "ab" and "AB", fall on one account, which keeps the spelling met
    // first. A plain list and a search from its start keep the accounts in the order of the rows.
    for (const auto& [codice, importo] : v.conti) {
        const QString chiave = codice.rightJustified(7, u' ').toCaseFolded();
        auto uguale = std::find_if(conti.begin(), conti.end(), [&](const std::pair<QString, qint64>& c) {
            return c.first.rightJustified(7, u' ').toCaseFolded() == chiave;
        });
        if (uguale == conti.end())
            conti.append({codice, importo});
        else
            uguale->second += importo;
    }
    // Counted after the summing, so ten rows on eight accounts still fit. An account takes 7 + 12
    // = 19 characters, and 8 of them make the 152.
    if (conti.size() > 8) throw NonScrivibile{QStringLiteral("più di 8 conti")};
    blocco.clear();
    for (const auto& [codice, importo] : conti) blocco += aDestra(7)(codice) + aDestra(12)(ConSegno(importo, decimali));
    linea += LF::Riempi(blocco, 152) + vuoto(86);

    // These rows are not summed, so each takes a place of its own: 7 + 1 + 12 + 44 = 64
    // characters, 80 times, make the 5120.
    if (v.incassi.size() > 80) throw NonScrivibile{QStringLiteral("più di 80 righe di pagamento")};
    blocco.clear();
    for (const auto& [codice, lato, importo] : v.incassi) {
        // A credit row stands on the customer: its code is all nines.
        blocco += aDestra(7)(StessoCodice(lato, "A") ? QStringLiteral("9999999") : codice) + LF::Codice(1)(lato)
                  + aDestra(12)(ConSegno(importo, decimali)) + vuoto(44);
    }
    return linea + LF::Riempi(blocco, 5120) + "\r\n";
}

// The code of an account in the file: its translation code, else its three parts run together.
QString CodiceTs(Righe& r, int trascodifica, int gruppo, int mastro, int conto)
{
    // A translation code made of blanks counts as none: the parts "1", "02" and "003" then give
    // "102003".
    const QString codice = r.Testo(trascodifica);
    return codice.trimmed().isEmpty() ? r.Testo(gruppo) + r.Testo(mastro) + r.Testo(conto) : codice;
}

}  // namespace

// Returns true when at least one line was written; otherwise no writer is made for the file. A
// failed query of the movements or their details raises ErroreRuntime to the caller.
bool TeamSystem(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    // Joined into all four queries, with the condition below, so that they cover the same sales
    // and can be walked together.
    const QString vendite = QStringLiteral(" Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    // The added text starts with And, so MovimentiDaEsportare must give a Where condition already
    // begun.
    const QString dove = MovimentiDaEsportare(contesto, finoA) + QStringLiteral(" And Causali.TipoCausale = 'V'");
    const auto impostazione = [&](const QString& chiave, const QString& predefinita) {
        return LeggiParametro(contesto.menu, QStringLiteral("Fatture"), chiave, predefinita).toString();
    };
    const QString ditta = impostazione(QStringLiteral("ScarTSDitta"), QStringLiteral("0"));
    const QString seriePredefinita = impostazione(QStringLiteral("ScarTSSerie"), QStringLiteral("00"));
    // The amounts go in the minor units of the company's currency.
    int decimali = 2;
    {
        QSqlQuery q(db.Database(conn));
        q.prepare(QStringLiteral("Select NumDec From Monete Where Moneta = ?"));
        q.addBindValue(contesto.menu->LeggiPar(QStringLiteral("Ditta.Moneta"), QString()).toString());
        // A failed query, a currency not found or a Null leaves the 2 decimals set above.
        if (q.exec() && q.next() && !q.value(0).isNull()) decimali = q.value(0).toInt();
    }
    // Filled as prefixes turn up, so that the setting of a prefix is read once in a run.
    QHash<QString, QString> seriePerPrefisso;

    Colonne ct(db, conn);
    ct.Alcune(QStringLiteral("MovPnTesFatt"), {"Anno", "NumReg", "DataReg", "DataDoc", "NumDoc", "PreDoc"})
        .Alcune(QStringLiteral("Causali"), {"Causale", "Descrizione"});
    // Positions in ct, in the order the columns were added. Righe checks their number and not
    // their names, so a swap here would go unnoticed.
    enum { TAnno, TNumReg, TDataReg, TDataDoc, TNumDoc, TPreDoc, TCausale, TDescrizione };
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo() + QStringLiteral(" From MovPnTesFatt") + vendite + dove
                      + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    // Here %1 stands for the detail table, and arg puts its name in both places.
    const QString dellaTestata = QStringLiteral(
        " Inner Join MovPnTesFatt On MovPnTesFatt.Anno = %1.Anno And"
        " MovPnTesFatt.NumReg = %1.NumReg");
    Colonne cr(db, conn);
    cr.Alcune(QStringLiteral("MovPnDettFatt"), {"Anno", "NumReg", "Importo", "Forzatura"})
        .Alcune(QStringLiteral("PianoConti"),
                {"Gruppo", "Mastro", "Conto", "CodTrascodifica", "StatoGiurid", "RagSoc", "RagSoc2", "Descrizione",
                 "Indirizzo", "CAP", "Localita", "Pr", "CodFisc", "PartIva", "Telefono"});
    // Positions in cr, in the order of its columns. RGruppo comes from the chart of accounts, so
    // it also tells whether the row's account exists.
    enum {
        RAnno,
        RNumReg,
        RImporto,
        RForzatura,
        RGruppo,
        RMastro,
        RConto,
        RCodice,
        RStatoGiurid,
        RRagSoc,
        RRagSoc2,
        RDescrizione,
        RIndirizzo,
        RCap,
        RLocalita,
        RPr,
        RCodFisc,
        RPartIva,
        RTelefono
    };
    // The left join lets a row on a missing account through with its account columns Null, where
    // an inner join would drop it unseen. RigLiv and RigReg decide which row is the first, and so
    // which account is the counterpart.
    Righe righe(contesto,
                QStringLiteral("Select ") + cr.Testo() + QStringLiteral(" From MovPnDettFatt")
                    + dellaTestata.arg(QStringLiteral("MovPnDettFatt")) + vendite
                    + QStringLiteral(" Left Join PianoConti On PianoConti.Gruppo = MovPnDettFatt.GruppoPartita And"
                                     " PianoConti.Mastro = MovPnDettFatt.MastroPartita And PianoConti.Conto ="
                                     " MovPnDettFatt.ContoPartita")
                    + dove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                     " MovPnDettFatt.RigReg"),
                cr);
    // Read below by bare position: 0 and 1 are the key, 2 the taxable amount, 3 the VAT and 4 its
    // code.
    Colonne ci(db, conn);
    ci.Alcune(QStringLiteral("MovPnIvaFatt"), {"Anno", "NumReg", "Imponibile", "Imposta", "Iva"});
    Righe iva(contesto,
              QStringLiteral("Select ") + ci.Testo() + QStringLiteral(" From MovPnIvaFatt")
                  + dellaTestata.arg(QStringLiteral("MovPnIvaFatt")) + vendite + dove
                  + QStringLiteral(" Order By MovPnIvaFatt.Anno, MovPnIvaFatt.NumReg, MovPnIvaFatt.RigaIva"),
              ci);
    // The rows of the movements collecting each sale's document (of a causal
    // "G", with the sale's document number, date and prefix, no prefix
    // matching no prefix), debit rows first, beside the sales.
    Colonne cp(db, conn);
    // Year and number are those of the sale, not of the collecting movement, because the merge
    // matches them with the sale's key. Then 2 is the side, 3 the amount, and 4 to 7 are what
    // CodiceTs takes.
    cp.Alcune(QStringLiteral("MovPnTesFatt"), {"Anno", "NumReg"})
        .Alcune(QStringLiteral("MovPnDettFatt"), {"DareAvere", "Importo"})
        .Alcune(QStringLiteral("PianoConti"), {"CodTrascodifica", "Gruppo", "Mastro", "Conto"});
    // The accounts are an inner join here: a collection row on a missing account drops out without
    // refusing the sale. "D" sorts after "A", hence the descending order that puts debit first.
    Righe incassi(contesto,
                  QStringLiteral("Select ") + cp.Testo() + QStringLiteral(" From MovPnTesFatt") + vendite
                      + QStringLiteral(
                          " Inner Join MovPnTesFatt MovInc On MovInc.DataDoc = MovPnTesFatt.DataDoc And MovInc.NumDoc"
                          " = MovPnTesFatt.NumDoc And (MovInc.PreDoc = MovPnTesFatt.PreDoc Or (Coalesce(MovInc.PreDoc,"
                          " '') = '' And Coalesce(MovPnTesFatt.PreDoc, '') = '')) Inner Join Causali CauInc On"
                          " CauInc.Causale = MovInc.Causale And CauInc.TipoCausale = 'G' Inner Join MovPnDettFatt On"
                          " MovPnDettFatt.Anno = MovInc.Anno And MovPnDettFatt.NumReg = MovInc.NumReg Inner Join"
                          " PianoConti On PianoConti.Gruppo = MovPnDettFatt.GruppoPartita And PianoConti.Mastro ="
                          " MovPnDettFatt.MastroPartita And PianoConti.Conto = MovPnDettFatt.ContoPartita")
                      + dove
                      + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnDettFatt.DareAvere Desc,"
                                       " MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"),
                  cp);

    // What the line takes of the first row's account, the counterpart.
    const std::pair<int, QString VenditaTs::*> controparte[] = {
        {RCodice, &VenditaTs::codice},   {RStatoGiurid, &VenditaTs::statoGiurid}, {RRagSoc, &VenditaTs::ragSoc},
        {RRagSoc2, &VenditaTs::ragSoc2}, {RDescrizione, &VenditaTs::descrizione}, {RIndirizzo, &VenditaTs::indirizzo},
        {RCap, &VenditaTs::cap},         {RLocalita, &VenditaTs::localita},       {RPr, &VenditaTs::pr},
        {RCodFisc, &VenditaTs::codFisc}, {RPartIva, &VenditaTs::partIva},         {RTelefono, &VenditaTs::telefono}};
    std::optional<FileSemplice> uscita;
    // Each of the three detail queries is held one row ahead, because a movement's rows end when
    // one of a later movement shows up.
    bool rigaPronta = righe.Avanza();
    bool ivaPronta = iva.Avanza();
    bool incassoPronto = incassi.Avanza();
    // Year and number compare as a pair, so number 1 of a new year comes after number 900 of the
    // old one.
    const auto di = [](Righe& q, int anno, int numReg) {
        return std::pair<qlonglong, qlonglong>{q.Valore(anno).toLongLong(), q.Valore(numReg).toLongLong()};
    };
    while (testate.Avanza()) {
        const auto chiave = di(testate, TAnno, TNumReg);
        VenditaTs v;
        bool manca = false;
        bool prima = true;
        // Rows below the key are passed over, those equal to it are taken, and the first above it
        // stays for a later movement. A missing account does not stop the reading.
        for (; rigaPronta && di(righe, RAnno, RNumReg) <= chiave; rigaPronta = righe.Avanza()) {
            if (di(righe, RAnno, RNumReg) < chiave) continue;
            // A row on an account missing from the chart of accounts leaves its movement out.
            if (!righe.Valore(RGruppo).isValid()) manca = true;
            const qint64 importo = FormaSemplice::Decimillesimi(righe.Valore(RImporto));
            if (prima) {
                // Copied as they are through the member pointers. The code is the bare translation
                // code, without the fallback of CodiceTs; when it is blank LineaTs writes a 0 in
                // its place.
                for (const auto& [colonna, campo] : controparte) v.*campo = righe.Testo(colonna);
                v.totale = importo;
                prima = false;
            } else if (!StessoCodice(righe.Testo(RForzatura), "I")) {
                // Rows marked "I" are kept out of the accounts; the line's VAT comes from the
                // query on MovPnIvaFatt instead.
                v.conti.append({CodiceTs(righe, RCodice, RGruppo, RMastro, RConto), importo});
            }
        }
        for (; ivaPronta && di(iva, 0, 1) <= chiave; ivaPronta = iva.Avanza()) {
            if (di(iva, 0, 1) < chiave) continue;
            v.iva.append({FormaSemplice::Decimillesimi(iva.Valore(2)), FormaSemplice::Decimillesimi(iva.Valore(3)),
                          iva.Testo(4)});
        }
        // A collecting movement comes up again under each sale that shares its document number,
        // date and prefix, since the join repeats it.
        for (; incassoPronto && di(incassi, 0, 1) <= chiave; incassoPronto = incassi.Avanza()) {
            if (di(incassi, 0, 1) < chiave) continue;
            v.incassi.append(
                {CodiceTs(incassi, 4, 5, 6, 7), incassi.Testo(2), FormaSemplice::Decimillesimi(incassi.Valore(3))});
        }
        // Tested after the three loops, when the detail queries have already moved past this
        // movement.
        if (manca) continue;
        v.causale = testate.Testo(TCausale);
        v.descrCausale = testate.Testo(TDescrizione);
        v.dataReg = testate.Valore(TDataReg);
        v.dataDoc = testate.Valore(TDataDoc);
        v.numDoc = testate.Testo(TNumDoc);
        // The series of the prefix's own setting, two digits; else the default, blank-filled.
        const QString preDoc = testate.Testo(TPreDoc);
        auto serie = seriePerPrefisso.constFind(preDoc);
        if (serie == seriePerPrefisso.constEnd()) {
            // The key is ScarTSSerie followed by the prefix. A prefix's own "1" becomes "01",
            // while a default "1" becomes " 1". An empty prefix asks for the default's own key
            // and, when that is set, gets its value filled with a zero.
            const QString propria = impostazione(QStringLiteral("ScarTSSerie") + preDoc, QString());
            serie =
                seriePerPrefisso.insert(preDoc, propria.trimmed().isEmpty() ? seriePredefinita.rightJustified(2, u' ')
                                                                            : propria.rightJustified(2, u'0'));
        }
        v.serie = *serie;
        QByteArray linea;
        // The line is complete before the writer is made, so a run in which every movement is
        // refused makes none.
        try {
            linea = LineaTs(ditta, v, decimali);
        } catch (const NonScrivibile&) {
            continue;
        }
        if (!uscita) uscita.emplace(file);
        uscita->Scrivi(linea);
    }
    if (uscita) uscita->Chiudi();
    return uscita.has_value();
}

}  // namespace EsportazioniSemplici
