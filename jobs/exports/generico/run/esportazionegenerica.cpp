/*
 * Exports the selected invoice movements to one file and the master records they use to a second
 * one. Esegui counts the selection, sums the credits per invoice and opens both outputs; it then
 * reads one movement at a time and registers either its lines or the reason it is left out, and
 * writes the master records at the end. Within a movement the rows are read before the header,
 * because the header's net amounts depend on totals gathered from the rows. A value that cannot be
 * carried raises ErroreDato, which is caught inside the movement, so the run goes on with the next
 * one.
 */
#include "jobs/exports/generico/run/esportazionegenerica.h"

#include "frame/files/erroredato.h"
#include "frame/files/esecuzioneesportazione.h"
#include "frame/files/formativalori.h"
#include "frame/files/righepermovimento.h"
#include "frame/files/selezionemovimenti.h"
#include "jobs/exports/generico/run/lineegeneriche.h"
#include "jobs/exports/generico/run/tabellegeneriche.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

using FormatoValori::Semplice;

// The credit rows of every transit movement linked to an invoice, summed by
// (year, invoice year, invoice number): what the other movements of an
// invoice took from its first row.
struct Crediti {
    Currency mon;
    Currency importo;
};

// The sums and the lookup in Testata both build their key here, so the two always agree in form.
// The bars keep the numbers apart: year 2024, invoice year 2023 and invoice 15 give
// "2024|2023|15".
QString ChiaveFattura(const QVariant& anno, const QVariant& annoFat, const QVariant& numRifFat)
{
    return anno.toString() + u'|' + annoFat.toString() + u'|' + numRifFat.toString();
}

QHash<QString, Crediti> CreditiPerFattura(DbAzienda& db, const QString& conn)
{
    QHash<QString, Crediti> crediti;
    // The run's selection is deliberately absent from this query: credits in movements outside the
    // selection still lower the net amount of a movement inside it. Invoice number 0 counts as no
    // link, the same test that Testata makes.
    Cursore c(db, conn,
              QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat,"
                             " Sum(MovPnDettFatt.ImportoMon) As TotMon, Sum(MovPnDettFatt.Importo) As Tot"
                             " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnDettFatt.Anno = MovPnTesFatt.Anno"
                             " And MovPnDettFatt.NumReg = MovPnTesFatt.NumReg"
                             " Where MovPnTesFatt.NumRifFat <> 0 And MovPnDettFatt.DareAvere = 'A'"
                             " Group By MovPnTesFatt.Anno, MovPnTesFatt.AnnoFat, MovPnTesFatt.NumRifFat"));
    while (c.Avanza()) {
        crediti.insert(ChiaveFattura(c.Valore(0), c.Valore(1), c.Valore(2)),
                       {Currency::fromVariant(c.Valore(3)), Currency::fromVariant(c.Valore(4))});
    }
    return crediti;
}

// A column the run reads on every row, found once: by index, or by name where
// the result lacks it, so that reading it fails as a read by name does.
class Colonna {
public:
    Colonna(const Cursore& cursore, const QString& nome) : m_nome(nome), m_indice(cursore.Indice(nome)) {}
    QVariant Valore(const Cursore& cursore) const
    {
        return m_indice >= 0 ? cursore.Valore(m_indice) : cursore.Valore(m_nome);
    }
    QString Testo(const Cursore& cursore) const { return Semplice(Valore(cursore)); }

private:
    QString m_nome;
    int m_indice;
};

// One movement as the file carries it: its lines (the header's first) and
// the master records it uses, or the reason it is left out.
struct MovimentoGenerico {
    QVariant anno;
    QVariant numReg;
    // Once this is set, blocco and codici may hold only part of the movement.
    std::optional<QString> motivo{};
    QByteArray blocco{};
    CodiciMovimento codici{};
};

// What the header's net amounts take from the rows of its movement: the
// first row, and the movement's own credit rows.
struct ImportiRighe {
    // Stays true until one row has been handled completely; a movement without rows leaves it
    // true, and Testata then works out no net amounts.
    bool nessunaRiga = true;
    Currency primaMon;
    Currency prima;
    Crediti propri;
};

// The selected movements: their headers, rows (with the few columns of
// their accounts the run reads) and VAT rows, read by three ordered queries
// walked together.
class MovimentiGenerici {
public:
    MovimentiGenerici(DbAzienda& db, const QString& conn, const QString& where, LineeGeneriche& linee,
                      const QHash<QString, Crediti>& crediti, bool riestrazione);

    // Moves to the next movement; false after the last.
    bool Avanza() { return m_testate.Avanza(); }
    MovimentoGenerico Leggi();

private:
    void Righe(MovimentoGenerico& mov, ImportiRighe& importi);
    void Iva(MovimentoGenerico& mov);
    void Testata(MovimentoGenerico& mov, const ImportiRighe& importi);

    // The line builder and the credit sums are held by reference, so both must outlive this
    // object.
    LineeGeneriche& m_linee;
    const QHash<QString, Crediti>& m_crediti;
    const bool m_riestrazione;
    // Members are initialised in the order they are declared, so the cursors must stay above the
    // column positions and the row readers, which are built from them.
    Cursore m_testate;
    Cursore m_righe;
    Cursore m_iva;
    const int m_tAnno;
    const int m_tNumReg;
    const Colonna m_tNumRifFat;
    const Colonna m_tAnnoFat;
    const Colonna m_tCausale;
    const Colonna m_tMoneta;
    const Colonna m_tCentroDiCosto;
    const Colonna m_tBanca;
    const Colonna m_tPagamento;
    const Colonna m_tPagTipo;
    const Colonna m_dGruppoConto;
    const Colonna m_dGruppo;
    const Colonna m_dMastro;
    const Colonna m_dConto;
    const Colonna m_dCentroDiCosto;
    const Colonna m_dCdcConto;
    const Colonna m_dIva;
    const Colonna m_dTipoConto;
    const Colonna m_dMonetaConto;
    const Colonna m_dBancaConto;
    const Colonna m_dPagamentoConto;
    const Colonna m_dPagTipo;
    const Colonna m_dDareAvere;
    const Colonna m_dImportoMon;
    const Colonna m_dImporto;
    const Colonna m_iIva;
    RighePerMovimento m_righeMov;
    RighePerMovimento m_righeIva;
};

// The same condition goes to all three queries, so rows and VAT rows are chosen by the same rule
// as the headers. The headers are sorted by year and registration number, the pair by which Righe
// and Iva ask for the rows of the current movement. Pagamenti is joined with a left join, so a
// header whose payment code is empty or unknown is still read.
MovimentiGenerici::MovimentiGenerici(DbAzienda& db, const QString& conn, const QString& where, LineeGeneriche& linee,
                                     const QHash<QString, Crediti>& crediti, bool riestrazione)
    : m_linee(linee),
      m_crediti(crediti),
      m_riestrazione(riestrazione),
      m_testate(db, conn,
                QStringLiteral("Select MovPnTesFatt.*, Pagamenti.PagTipo From MovPnTesFatt Left Join Pagamenti"
                               " On MovPnTesFatt.Pagamento = Pagamenti.Pagamento")
                    + where + QStringLiteral(" Order By MovPnTesFatt.Anno, MovPnTesFatt.NumReg")),
      m_righe(db, conn,
              SqlRigheMovimenti(where, QString(),
                                QStringLiteral("MovPnDettFatt.*, PianoConti.Gruppo, PianoConti.Tipo,"
                                               " PianoConti.CDC, PianoConti.Moneta, PianoConti.Banca,"
                                               " PianoConti.Pagamento, Pagamenti.PagTipo"))),
      m_iva(db, conn, SqlIvaMovimenti(where)),
      m_tAnno(m_testate.Indice(QStringLiteral("MovPnTesFatt.Anno"))),
      m_tNumReg(m_testate.Indice(QStringLiteral("MovPnTesFatt.NumReg"))),
      m_tNumRifFat(m_testate, QStringLiteral("MovPnTesFatt.NumRifFat")),
      m_tAnnoFat(m_testate, QStringLiteral("MovPnTesFatt.AnnoFat")),
      m_tCausale(m_testate, QStringLiteral("MovPnTesFatt.Causale")),
      m_tMoneta(m_testate, QStringLiteral("MovPnTesFatt.Moneta")),
      m_tCentroDiCosto(m_testate, QStringLiteral("MovPnTesFatt.CentroDiCosto")),
      m_tBanca(m_testate, QStringLiteral("MovPnTesFatt.Banca")),
      m_tPagamento(m_testate, QStringLiteral("MovPnTesFatt.Pagamento")),
      m_tPagTipo(m_testate, QStringLiteral("Pagamenti.PagTipo")),
      m_dGruppoConto(m_righe, QStringLiteral("PianoConti.Gruppo")),
      m_dGruppo(m_righe, QStringLiteral("MovPnDettFatt.GruppoPartita")),
      m_dMastro(m_righe, QStringLiteral("MovPnDettFatt.MastroPartita")),
      m_dConto(m_righe, QStringLiteral("MovPnDettFatt.ContoPartita")),
      m_dCentroDiCosto(m_righe, QStringLiteral("MovPnDettFatt.CentroDiCosto")),
      m_dCdcConto(m_righe, QStringLiteral("PianoConti.CDC")),
      m_dIva(m_righe, QStringLiteral("MovPnDettFatt.Iva")),
      m_dTipoConto(m_righe, QStringLiteral("PianoConti.Tipo")),
      m_dMonetaConto(m_righe, QStringLiteral("PianoConti.Moneta")),
      m_dBancaConto(m_righe, QStringLiteral("PianoConti.Banca")),
      m_dPagamentoConto(m_righe, QStringLiteral("PianoConti.Pagamento")),
      m_dPagTipo(m_righe, QStringLiteral("Pagamenti.PagTipo")),
      m_dDareAvere(m_righe, QStringLiteral("MovPnDettFatt.DareAvere")),
      m_dImportoMon(m_righe, QStringLiteral("MovPnDettFatt.ImportoMon")),
      m_dImporto(m_righe, QStringLiteral("MovPnDettFatt.Importo")),
      m_iIva(m_iva, QStringLiteral("MovPnIvaFatt.Iva")),
      m_righeMov(m_righe, QStringLiteral("MovPnDettFatt")),
      m_righeIva(m_iva, QStringLiteral("MovPnIvaFatt"))
{
    // The line builder finds its columns by position in these very cursors, so it has to be bound
    // here, before the first line is built.
    m_linee.Collega(m_testate, m_righe, m_iva);
}

MovimentoGenerico MovimentiGenerici::Leggi()
{
    MovimentoGenerico mov{.anno = m_testate.Valore(m_tAnno), .numReg = m_testate.Valore(m_tNumReg)};
    mov.blocco.reserve(4096);
    ImportiRighe importi;
    Righe(mov, importi);
    // Runs even when a row has already failed; its callback then passes over the VAT rows without
    // adding lines.
    Iva(mov);
    if (!mov.motivo) Testata(mov, importi);
    return mov;
}

// The rows: their lines, the master records of their accounts, and the
// amounts the header's net amounts take from them.
void MovimentiGenerici::Righe(MovimentoGenerico& mov, ImportiRighe& importi)
{
    m_righeMov.PerOgni({mov.anno.toLongLong(), mov.numReg.toLongLong()}, [&](const Cursore& riga) {
        // The first failure decides the reason. Later rows are still visited but add neither lines
        // nor codes nor amounts.
        if (mov.motivo) return;
        try {
            // A null group from PianoConti shows that the join found no account for this row. The
            // account is checked before the line is built, so a problem with it is reported ahead
            // of one in the row's own values.
            if (m_dGruppoConto.Valore(riga).isNull()) ControllaConto(riga);
            mov.blocco += m_linee.RigaD(riga);
            mov.codici.Aggiungi(CodiciMovimento::PianoConti, m_dGruppo.Testo(riga), m_dMastro.Testo(riga),
                                m_dConto.Testo(riga));
            mov.codici.Aggiungi(CodiciMovimento::CentriDiCosto, m_dCentroDiCosto.Testo(riga));
            mov.codici.Aggiungi(CodiciMovimento::CentriDiCosto, m_dCdcConto.Testo(riga));
            mov.codici.Aggiungi(CodiciMovimento::TabIva, m_dIva.Testo(riga));
            // The account's own currency, bank and payment codes are collected from the first row
            // whatever its type, and from later rows only when the account type is "1". A second
            // row with type "2" therefore adds just its account, its two cost centres and its VAT
            // code.
            if (importi.nessunaRiga || m_dTipoConto.Testo(riga) == QLatin1String("1")) {
                mov.codici.Aggiungi(CodiciMovimento::Monete, m_dMonetaConto.Testo(riga));
                mov.codici.Aggiungi(CodiciMovimento::Banche, m_dBancaConto.Testo(riga));
                mov.codici.Aggiungi(CodiciMovimento::Pagamenti, m_dPagamentoConto.Testo(riga));
                mov.codici.Aggiungi(CodiciMovimento::PagTipi, m_dPagTipo.Testo(riga));
            }
            // Credits are totalled over all rows, the first included: a first row that is itself a
            // credit counts both as the starting amount and as an own credit. The comparison
            // ignores case, so "a" is a credit as well.
            if (m_dDareAvere.Testo(riga).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
                importi.propri.mon += Currency::fromVariant(m_dImportoMon.Valore(riga));
                importi.propri.importo += Currency::fromVariant(m_dImporto.Valore(riga));
            }
            if (importi.nessunaRiga) {
                importi.primaMon = Currency::fromVariant(m_dImportoMon.Valore(riga));
                importi.prima = Currency::fromVariant(m_dImporto.Valore(riga));
            }
            // Cleared last, because the choice of codes and the capture of the first amounts both
            // test it while handling the same row.
            importi.nessunaRiga = false;
        } catch (const ErroreDato& errore) {
            mov.motivo = errore.Motivo();
        }
    });
}

// The VAT rows: their lines and VAT codes.
void MovimentiGenerici::Iva(MovimentoGenerico& mov)
{
    m_righeIva.PerOgni({mov.anno.toLongLong(), mov.numReg.toLongLong()}, [&](const Cursore& riga) {
        if (mov.motivo) return;
        try {
            mov.blocco += m_linee.RigaI(riga);
            // Goes into the same list as the VAT codes of the rows, where a code already held is
            // not added again.
            mov.codici.Aggiungi(CodiciMovimento::TabIva, m_iIva.Testo(riga));
        } catch (const ErroreDato& errore) {
            mov.motivo = errore.Motivo();
        }
    });
}

// The header, put before the rows, with the net amounts: the first row less
// the credit rows of the invoice's other movements.
void MovimentiGenerici::Testata(MovimentoGenerico& mov, const ImportiRighe& importi)
{
    try {
        Currency netto, nettoMon;
        const QVariant numRifFat = m_tNumRifFat.Valore(m_testate);
        // With a first row of 100 and credits of 70 for the whole invoice, 30 of them in this
        // movement, the net amount is 100 - (70 - 30) = 60. A movement without rows or without an
        // invoice number skips this, and both amounts keep their initial value.
        if (!importi.nessunaRiga && numRifFat.toLongLong() != 0) {
            // An invoice with no credit rows has no entry in the hash; value() then gives a
            // default Crediti instead of failing.
            const Crediti tutti = m_crediti.value(ChiaveFattura(mov.anno, m_tAnnoFat.Valore(m_testate), numRifFat));
            // The sum holds this movement's own credit rows too: take them out again.
            nettoMon = importi.primaMon - (tutti.mon - importi.propri.mon);
            netto = importi.prima - (tutti.importo - importi.propri.importo);
        }
        // Built before the block is touched: if a header value cannot be carried, the exception
        // leaves the block without a T line and the movement gets its reason.
        QByteArray t = m_linee.RigaT(m_testate, m_riestrazione, netto, nettoMon);
        // The header's codes are added after those of the rows, so in the tables they share, such
        // as Monete or Banche, they follow the accounts' codes in first-met order.
        mov.codici.Aggiungi(CodiciMovimento::Causali, m_tCausale.Testo(m_testate));
        mov.codici.Aggiungi(CodiciMovimento::Monete, m_tMoneta.Testo(m_testate));
        mov.codici.Aggiungi(CodiciMovimento::CentriDiCosto, m_tCentroDiCosto.Testo(m_testate));
        mov.codici.Aggiungi(CodiciMovimento::Banche, m_tBanca.Testo(m_testate));
        mov.codici.Aggiungi(CodiciMovimento::Pagamenti, m_tPagamento.Testo(m_testate));
        mov.codici.Aggiungi(CodiciMovimento::PagTipi, m_tPagTipo.Testo(m_testate));
        mov.blocco.prepend(t);
    } catch (const ErroreDato& errore) {
        mov.motivo = errore.Motivo();
    }
}

}  // namespace

EsportazioneGenerica::EsportazioneGenerica(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

std::optional<QString> EsportazioneGenerica::Esegui(const SelezioneEsportazione& s)
{
    DbAzienda& db = *m_contesto.db;
    const QString& conn = m_contesto.connessione;
    // The condition is joined directly to the end of the From clause, both in the count below and
    // in the header query, so it must bring its own leading space and keyword.
    const QString where = CondizioneMovimenti(m_contesto, s);
    EsecuzioneEsportazione esecuzione(m_contesto, m_avanzamento, EsecuzioneEsportazione::Movimenti(), s.riestrazione);
    // Counting comes first so that an empty selection returns before the catalogue is read, the
    // credits are summed or an output is opened.
    if (esecuzione.Conta(QStringLiteral("From MovPnTesFatt") + where) == 0) return std::nullopt;

    LineeGeneriche linee(db, conn);
    // Summed once for the whole run and then looked up per movement, which avoids a query for each
    // header. Like linee, it is declared outside the inner block because the reader keeps a
    // reference to it.
    const QHash<QString, Crediti> crediti = CreditiPerFattura(db, conn);
    FileUscita& file = esecuzione.File(s.nomeFile, s.accoda);
    FileUscita& fileTabelle = esecuzione.File(TabelleGeneriche::NomeFile(s.nomeFile), s.accoda);
    TabelleGeneriche tabelle;
    // An ErroreDato raised here, for a column name that the encoding cannot hold, is outside the
    // catches of the single movements and so ends the whole run.
    file.Scrivi(linee.PrimaRiga());
    // A movement goes into the file only with every master record it uses.
    esecuzione.AttendiAnagrafiche();
    {
        // The block around the reader ends the life of its three cursors before the tables are
        // written and the run is concluded.
        MovimentiGenerici movimenti(db, conn, where, linee, crediti, s.riestrazione);
        while (movimenti.Avanza()) {
            const MovimentoGenerico mov = movimenti.Leggi();
            // The codes of a movement that already has a reason are not merged, since they may be
            // incomplete and its lines do not go into the file.
            if (!mov.motivo) tabelle.Unisci(mov.codici);
            // Movements left out are registered too, so that they can be listed with their reason;
            // they are given an empty list of master records because none has to be checked for
            // them.
            esecuzione.Registra({mov.anno, mov.numReg}, file, mov.blocco, mov.motivo,
                                mov.motivo ? QList<QStringList>() : TabelleGeneriche::Anagrafiche(mov.codici));
        }
    }
    // Has to wait for the end of the loop, when the codes of all movements have been merged, and
    // must come before Concludi, which puts the files in place.
    tabelle.Scrivi(fileTabelle, m_contesto, esecuzione.Rapporto(), esecuzione.Rifiutate());
    return esecuzione.Concludi(primaDellaConclusione);
}
