#include "bench/exports/codicielencati.h"
#include "bench/exports/esportazionisemplici.h"
#include "bench/exports/filesemplice.h"
#include "bench/exports/formasemplice.h"
#include "bench/exports/lineasemplice.h"
#include "bench/exports/movimentidaesportare.h"
#include "bench/exports/nonscrivibile.h"
#include "bench/exports/righesemplici.h"
#include "bench/exports/traduzioni.h"
#include "frame/config/configurazione.h"
#include "platform/data/sqldialetto.h"

#include <optional>
#include <utility>

namespace EsportazioniSemplici {

namespace {

// Walks back over plain blanks alone, so a tab at the end stays, unlike with trimmed(); a text
// made of blanks comes out empty.
QString SenzaBlankFinali(const QString& testo)
{
    qsizetype fine = testo.size();
    while (fine > 0 && testo[fine - 1] == u' ') --fine;
    return testo.left(fine);
}

// The first `n` characters, no blank at the end, never filled.
QString Primi(const QString& testo, int n)
{
    // The cut comes before the stripping, so that a blank laid bare by the cut goes too: "AB CD"
    // at 3 gives "AB".
    return SenzaBlankFinali(testo.left(n));
}

// Exactly `n` characters: cut, or blanks after.
QString Largo(const QString& testo, int n)
{
    return testo.size() >= n ? testo.left(n) : testo + QString(n - testo.size(), u' ');
}

// An amount with two decimals after a comma; nothing for zero.
QString Euro(qint64 decimillesimi)
{
    // Amounts are integers in ten-thousandths: 125000 is 12.5 and comes out as "12,50".
    return decimillesimi == 0 ? QString() : FormaSemplice::CifreFisse(decimillesimi, 2, QStringLiteral(","));
}

QString AnnoMeseGiorno(const QVariant& data)
{
    return FormaSemplice::Data(data, QStringLiteral("yyyyMMdd"));
}

// The customer's code in both files: the translation code, else ledger and
// account zero-filled to 6, no blank at the end; longer than 6 it would
// merge customers, and cannot be written.
QString Cliente(const QString& codTrascodifica, const QString& mastro, const QString& conto)
{
    // A translation code made of blanks counts as none. Ledger "12" and account "34" give
    // "001234", while a translated "AB" stays "AB" and gets no zeros.
    const bool tradotto = !codTrascodifica.trimmed().isEmpty();
    const QString codice = SenzaBlankFinali(tradotto ? codTrascodifica : mastro + conto);
    // Must come before the filling below, whose count of zeros, 6 less the size, would be negative
    // for a longer code.
    if (codice.size() > 6) throw NonScrivibile{QStringLiteral("codice cliente oltre 6 caratteri")};
    return tradotto ? codice : QString(6 - codice.size(), u'0') + codice;
}

// The translated VAT code, no blank at the end: at most 3 characters.
QString Iva(const QString& tradotto)
{
    const QString codice = SenzaBlankFinali(tradotto);
    // The throw refuses the caller's whole movement; cutting the code instead could turn it into a
    // different VAT code.
    if (codice.size() > 3) throw NonScrivibile{QStringLiteral("codice IVA oltre 3 caratteri")};
    return codice;
}

// The columns of the customers file that the plain side reads.
const char* const kColonneClienti[] = {
    "Gruppo",     "Mastro",          "Conto",     "CodTrascodifica", "RagSoc", "RagSoc2",     "Descrizione",
    "Stato",      "PartIva",         "Indirizzo", "Localita",        "CAP",    "Pr",          "EMail",
    "Telefono1",  "Telefono2",       "Fax",       "PersRiferimento", "NoteCf", "StatoGiurid", "Sesso",
    "DatNascita", "LocalitaNascita", "CodFisc",   "DataAp"};

}  // namespace

// Names the customers file after the movements file: "out/Movimenti03.txt" gives
// "out/Clienti03.txt". The word is found in upper or lower case and replaced wherever it occurs in
// the name; a name without it is left to FileTabelle.
QString FileClienti(const QString& movimenti)
{
    // lastIndexOf gives -1 when there is no separator, so a bare name starts at 0. Searching from
    // here on keeps a folder called Movimenti from being taken for the file's name.
    const qsizetype cartella = std::max(movimenti.lastIndexOf(u'/'), movimenti.lastIndexOf(u'\\')) + 1;
    const qsizetype dove = movimenti.indexOf(QLatin1String("Movimenti"), cartella, Qt::CaseInsensitive);
    if (dove < 0) return FileTabelle(movimenti);
    QString nome = movimenti.mid(cartella);
    return movimenti.left(cartella)
           + nome.replace(QStringLiteral("Movimenti"), QStringLiteral("Clienti"), Qt::CaseInsensitive);
}

// Returns false, before either file's writer is made, when no movement gets through. A
// NonScrivibile raised by a row or a customer is caught inside, while the ErroreRuntime of a
// failed query goes on to the caller.
bool Pragma(const ContestoAzienda& contesto, const QDate& finoA, const QString& file)
{
    DbAzienda& db = *contesto.db;
    const QString& conn = contesto.connessione;
    // The same condition goes into both queries below, so that they cover the same movements.
    const QString dove = MovimentiDaEsportare(contesto, finoA);
    const Traduzioni traduzioni(contesto);
    const QString contoClienti =
        LeggiParametro(contesto.menu, QStringLiteral("Fatture"), QStringLiteral("PragmaContoCli"), QString())
            .toString();

    Colonne ct(db, conn);
    ct.Alcune(QStringLiteral("MovPnTesFatt"), {"Anno", "NumReg", "PeriodoIva", "AnnoIva", "DataReg", "DataDoc",
                                               "NumDoc", "Causale", "DescrAgg", "PreDoc"})
        .Una(QStringLiteral("Causali"), QStringLiteral("TipoReg"));
    // Positions in ct. They must follow the order in which the columns were added, since Righe
    // reads by index and checks just how many columns there are.
    enum { TAnno, TNumReg, TPeriodoIva, TAnnoIva, TDataReg, TDataDoc, TNumDoc, TCausale, TDescrAgg, TPreDoc, TTipoReg };
    // Both queries are ordered by year and number first; the merge below loses rows without that.
    Righe testate(contesto,
                  QStringLiteral("Select ") + ct.Testo()
                      + QStringLiteral(" From MovPnTesFatt Left Join Causali On Causali.Causale = MovPnTesFatt.Causale")
                      + dove + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg"),
                  ct);
    Colonne cr(db, conn);
    cr.Alcune(QStringLiteral("MovPnDettFatt"),
              {"Anno", "NumReg", "GruppoPartita", "MastroPartita", "ContoPartita", "DareAvere", "Importo", "Iva",
               "Imposta", "Forzatura", "DescrAgg", "DataCompDa", "DataCompA"})
        .Alcune(QStringLiteral("PianoConti"), {"Gruppo", "Tipo", "CodTrascodifica"});
    // Positions in cr, to be kept in step with the columns added above: 13 from the rows, then 3
    // from the chart of accounts.
    enum {
        RAnno,
        RNumReg,
        RGruppo,
        RMastro,
        RConto,
        RDareAvere,
        RImporto,
        RIva,
        RImposta,
        RForzatura,
        RDescrAgg,
        RDataCompDa,
        RDataCompA,
        // The Gruppo of PianoConti, not of the row: the left join leaves it Null when the row's
        // account is not in the chart.
        RContoEsiste,
        RTipo,
        RCodice
    };
    // The left join keeps a row whose account is missing, so that the loop can refuse the movement
    // rather than write it one row short. RigLiv and RigReg decide which row of a movement counts
    // as the first.
    Righe righe(contesto,
                QStringLiteral("Select ") + cr.Testo()
                    + QStringLiteral(" From MovPnDettFatt Inner Join MovPnTesFatt On MovPnTesFatt.NumReg ="
                                     " MovPnDettFatt.NumReg And MovPnTesFatt.Anno = MovPnDettFatt.Anno Left Join"
                                     " PianoConti On PianoConti.Conto = MovPnDettFatt.ContoPartita And"
                                     " PianoConti.Mastro = MovPnDettFatt.MastroPartita And PianoConti.Gruppo ="
                                     " MovPnDettFatt.GruppoPartita")
                    + dove
                    + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigLiv,"
                                     " MovPnDettFatt.RigReg"),
                cr);

    CodiciElencati clienti;
    // Made when the first movement is ready to be written, so it also tells at the end whether
    // there was one.
    std::optional<FileSemplice> uscita;
    LineaSemplice linea('\t');
    // One row is held read ahead: the row that shows a movement has ended belongs to a later one
    // and must not be lost.
    bool rigaPronta = righe.Avanza();
    // Pairs compare by year, then by number: (2023, 900) comes before (2024, 1).
    const auto di = [](Righe& q, int anno, int numReg) {
        return std::pair<qlonglong, qlonglong>{q.Valore(anno).toLongLong(), q.Valore(numReg).toLongLong()};
    };
    while (testate.Avanza()) {
        const auto chiave = di(testate, TAnno, TNumReg);
        const bool vendita = StessoCodice(testate.Testo(TTipoReg), "V");
        // The movement's fields on each of its lines, laid out at its first row.
        QByteArray dellaTestata;
        // Held back until the last row is read, since any row can still refuse the movement.
        QByteArray linee;
        QStringList cliente;
        bool scartato = false;
        bool primaRiga = true;
        // With the movement at (2024, 5), a row of (2024, 3) is passed over, those of (2024, 5)
        // are taken, and one of (2024, 7) waits for a later movement.
        for (; rigaPronta && di(righe, RAnno, RNumReg) <= chiave; rigaPronta = righe.Avanza()) {
            if (di(righe, RAnno, RNumReg) < chiave) continue;
            // The first row is used up even when it is refused. The rows of a refused movement are
            // still read, which brings the query to the next one.
            const bool prima = std::exchange(primaRiga, false);
            if (scartato) continue;
            try {
                if (!righe.Valore(RContoEsiste).isValid()) throw NonScrivibile{QStringLiteral("conto inesistente")};
                if (prima && vendita) cliente = {righe.Testo(RGruppo), righe.Testo(RMastro), righe.Testo(RConto)};
                if (dellaTestata.isEmpty()) {
                    // The VAT period is written as its first day: month 3 of 2024 gives 20240301.
                    // A month or a year of zero leaves the field empty.
                    const int mese = testate.Valore(TPeriodoIva).toInt();
                    const int anno = testate.Valore(TAnnoIva).toInt();
                    linea.Fisso(AnnoMeseGiorno(testate.Valore(TDataReg)))
                        .Fisso(QString())
                        .Fisso(mese != 0 && anno != 0 ? AnnoMeseGiorno(QDate(anno, mese, 1)) : QString())
                        .Fisso(AnnoMeseGiorno(testate.Valore(TDataDoc)))
                        .Codice(Primi(testate.Testo(TNumDoc), 6))
                        .Codice(Primi(traduzioni.Tradotto(QStringLiteral("Causali"), testate.Testo(TCausale)), 4))
                        .Testo(Primi(testate.Testo(TDescrAgg), 40))
                        .Fisso(QString())
                        .Codice(Primi(traduzioni.Tradotto(QStringLiteral("§Prefissi"), testate.Testo(TPreDoc)), 2));
                    // The last two bytes are cut off so that the row's own fields can follow on
                    // the same line.
                    dellaTestata = linea.Fine(false).chopped(2);
                }
                // The customer's row: the customers' account of the settings and the customer's code.
                const bool diCliente = vendita ? prima : StessoCodice(righe.Testo(RTipo), "3");
                const QString forzatura = righe.Testo(RForzatura);
                // In a sale the VAT goes on the rows after the first, except those marked "I",
                // which carry an "I" further along the line instead.
                const bool conIva = vendita && !prima && !StessoCodice(forzatura, "I");
                const QString codice = righe.Testo(RCodice);
                const QString mastro = righe.Testo(RMastro);
                const QString conto = righe.Testo(RConto);
                // The account written is the customers' account on a customer's row, else the
                // translation code, else the three parts of the account run together.
                QString contoRiga = codice;
                if (diCliente)
                    contoRiga = contoClienti;
                else if (codice.trimmed().isEmpty())
                    contoRiga = righe.Testo(RGruppo) + mastro + conto;
                const qint64 importo = FormaSemplice::Decimillesimi(righe.Valore(RImporto));
                // Debit is written as it is and the other side with its sign turned: 100 in credit
                // gives "-100,00".
                linea.Fisso(QString())
                    .Codice(Primi(contoRiga, 12))
                    .Fisso(QString())
                    .Codice(diCliente ? Cliente(codice, mastro, conto) : QString())
                    .Testo(Primi(righe.Testo(RDescrAgg), 12))
                    .Fisso(Euro(StessoCodice(righe.Testo(RDareAvere), "D") ? importo : -importo));
                if (conIva) {
                    // The taxable amount keeps its stored sign here, whichever side the row is on.
                    linea.Fisso(Euro(importo))
                        .Codice(Iva(traduzioni.Tradotto(QStringLiteral("TabIva"), righe.Testo(RIva))))
                        .Fisso(Euro(FormaSemplice::Decimillesimi(righe.Valore(RImposta))))
                        .Fisso(QStringLiteral("0"));
                } else {
                    // Four fields, as many as the other branch writes, so that the columns after
                    // them stay in place.
                    linea.Vuoti(3).Fisso(vendita && prima ? QStringLiteral("0") : QString());
                }
                linea.Vuoti(5)
                    .Fisso(AnnoMeseGiorno(righe.Valore(RDataCompDa)))
                    .Fisso(AnnoMeseGiorno(righe.Valore(RDataCompA)))
                    .Fisso(QString())
                    .Fisso(diCliente                      ? QStringLiteral("S")
                           : StessoCodice(forzatura, "I") ? QStringLiteral("I")
                                                          : QString())
                    .Vuoti(8);
                // The row's number and the movement's fields go before the row's own.
                const qlonglong numReg = righe.Valore(RNumReg).toLongLong();
                // The tabs are added by hand because the header part and the row part were laid
                // out apart. A number of zero leaves its field empty.
                linee += (numReg == 0 ? QByteArray() : QByteArray::number(numReg)) + '\t' + dellaTestata + '\t'
                         + linea.Fine(false);
            } catch (const NonScrivibile&) {
                // Lines already gathered for the movement are dropped with it after the loop.
                scartato = true;
            }
        }
        if (scartato) continue;
        // Done after the check above, so that a refused sale does not bring its customer into the
        // second file. Movements that are not sales leave the key empty.
        if (!cliente.isEmpty()) clienti.Aggiungi(cliente);
        if (!uscita) uscita.emplace(file);
        uscita->Scrivi(linee);
    }
    if (!uscita) return false;
    uscita->Chiudi();

    // The customers of the sales, in batches, each batch in account order.
    FileSemplice fileClienti(FileClienti(file));
    Colonne cc(db, conn);
    // These take positions 0 to 24, then Regione is 25 and Iso 26; colonna counts on this order.
    for (const char* c : kColonneClienti) cc.Una(QStringLiteral("PianoConti"), QLatin1String(c));
    cc.Una(QStringLiteral("Cap"), QStringLiteral("Regione")).Una(QStringLiteral("Stati"), QStringLiteral("Iso"));
    // Turns a column's name into its position. A name that is neither in kColonneClienti nor
    // Regione gets Iso's position, so names must be spelled exactly as in the list.
    const auto colonna = [&](const char* nome) {
        const QLatin1String cercata(nome);
        for (int i = 0; i < int(std::size(kColonneClienti)); ++i)
            if (cercata == QLatin1String(kColonneClienti[i])) return i;
        return nome == QLatin1String("Regione") ? int(std::size(kColonneClienti)) : int(std::size(kColonneClienti)) + 1;
    };
    // The region is looked up by the first two characters of CAP, with 'xx' added so that a short
    // one still gives two: "20100" joins on "20" and "5" on "5x".
    const QString dalPiano =
        QStringLiteral("Select ") + cc.Testo()
        + QStringLiteral(" From PianoConti Left Join Cap On Cap.IniCap = substr(")
        + SqlDialetto::Concatena(contesto.dialetto, {QStringLiteral("PianoConti.CAP"), QStringLiteral("'xx'")})
        + QStringLiteral(", 1, 2) Left Join Stati On Stati.Stato = PianoConti.Stato Where ");
    // A query and a block of bytes for each batch, so that the lines held in memory are those of
    // one batch.
    for (const QList<QStringList>& lotto : clienti.Lotti()) {
        // Handed to CondizioneLotto for the batch's keys and then to Righe by reference, whose
        // body runs after the condition has been built.
        QVariantList valori;
        Righe c(contesto,
                dalPiano
                    + CondizioneLotto(contesto,
                                      {QStringLiteral("PianoConti.Gruppo"), QStringLiteral("PianoConti.Mastro"),
                                       QStringLiteral("PianoConti.Conto")},
                                      lotto, valori)
                    + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"),
                cc, valori);
        QByteArray blocco;
        while (c.Avanza()) {
            const auto t = [&](const char* nome) { return c.Testo(colonna(nome)); };
            // The name is split over RagSoc and RagSoc2 or, when the second is blank, taken whole
            // from Descrizione.
            const bool secondaParte = !t("RagSoc2").trimmed().isEmpty();
            const QString ragione = secondaParte ? t("RagSoc") : t("Descrizione");
            const QString stato = t("Stato");
            // Each field: 'C' a code, 'T' a descriptive text, 'F' as it stands.
            QList<std::pair<char, QString>> campi;
            // The fields are gathered before any of them reaches linea, so a customer refused at
            // its codes leaves no half-built line there.
            try {
                campi = {
                    {'C', Largo(Cliente(t("CodTrascodifica"), t("Mastro"), t("Conto")), 6)},
                    {'T', Largo(ragione, 40)},
                    {'T', Largo(secondaParte ? t("RagSoc2") : QString(), 40)},
                    {'T', Largo(t("Indirizzo"), 40)},
                    {'T', Largo(t("Localita"), 62)},
                    {'T', Largo(t("CAP"), 9)},
                    {'T', Largo(t("Pr"), 2)},
                    {'C', Largo(traduzioni.Tradotto(QStringLiteral("Regioni"), t("Regione")), 3)},
                    {'C', stato.trimmed().isEmpty() ? QStringLiteral("390")
                                                    : Largo(traduzioni.Tradotto(QStringLiteral("Stati"), stato), 3)},
                    {'T', Largo(t("EMail"), 40)}};
            } catch (const NonScrivibile&) {
                // Leaves out this customer's line alone; the movements that name it are already
                // written.
                continue;
            }
            // The three telephone numbers, each after two empty prefixes of 5.
            for (const char* telefono : {"Telefono1", "Telefono2", "Fax"})
                campi << std::pair{'F', QString(5, u' ')} << std::pair{'F', QString(5, u' ')}
                      << std::pair{'T', Largo(t(telefono), 10)};
            // The name goes in a second time here at its own length, neither cut nor filled,
            // unlike the field of 40 above.
            campi << std::pair{'T', Largo(t("PersRiferimento"), 30)} << std::pair{'T', ragione}
                  << std::pair{'T', Largo(t("NoteCf"), 80)}
                  << std::pair{'F', StessoCodice(t("StatoGiurid"), "F") ? QStringLiteral("S") : QStringLiteral("N")}
                  << std::pair{'T', Largo(t("Sesso"), 1)}
                  << std::pair{'F', AnnoMeseGiorno(c.Valore(colonna("DatNascita")))}
                  << std::pair{'T', Largo(t("LocalitaNascita"), 62)};
            // Blank fields that keep the places of columns given no value here.
            for (const int larghezza : {25, 25, 40, 62, 9, 2, 3}) campi << std::pair{'F', QString(larghezza, u' ')};
            campi << std::pair{'C', Largo(c.Testo(colonna("Iso")), 2)} << std::pair{'C', Largo(t("PartIva"), 12)}
                  << std::pair{'C', Largo(t("CodFisc"), 16)} << std::pair{'F', QString(16, u' ')}
                  << std::pair{'C', Largo(contoClienti, 12)};
            for (const int larghezza : {12, 12, 3, 3, 1}) campi << std::pair{'F', QString(larghezza, u' ')};
            campi << std::pair{'F', AnnoMeseGiorno(c.Valore(colonna("DataAp")))} << std::pair{'F', QString(1, u' ')}
                  << std::pair{'F', t("PartIva").trimmed().isEmpty() ? QStringLiteral("N") : QStringLiteral("S")};
            for (const int larghezza : {24, 35, 24}) campi << std::pair{'F', QString(larghezza, u' ')};
            // A refusal while the line is laid out costs that line alone, since its bytes join
            // blocco once it is complete.
            try {
                for (const auto& [forma, valore] : campi) {
                    if (forma == 'C')
                        linea.Codice(valore);
                    else if (forma == 'T')
                        linea.Testo(valore);
                    else
                        linea.Fisso(valore);
                }
                blocco += linea.Fine(true);
            } catch (const NonScrivibile&) {
            }
        }
        fileClienti.Scrivi(blocco);
    }
    fileClienti.Chiudi();
    return true;
}

}  // namespace EsportazioniSemplici
