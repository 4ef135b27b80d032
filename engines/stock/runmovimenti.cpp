#include "engines/stock/disaggmovimenti.h"
#include "engines/stock/effettoriga.h"
#include "engines/stock/finestremagazzino.h"
#include "engines/stock/valoriscarico.h"
#include "engines/stock/vistemovimento.h"
#include "frame/arith/confronta_importi.h"
#include "frame/arith/conversione_valuta.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/arith/leggi_moneta.h"
#include "frame/config/configurazione.h"
#include "frame/db/transazione.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/progress/avanzamento.h"

#include <memory>
#include <optional>

using namespace Mag;

namespace {

// What one run does with each row: the company, the progress it reports
// on, and the tables it works on.
struct Corsa {
    Corsa(const ContestoAzienda& c, Avanzamento& a) : contesto(c), avanzamento(a) {}
    const ContestoAzienda& contesto;
    Avanzamento& avanzamento;
    bool posting = false;     // posting run, else reversal
    bool daAppoggio = false;  // posting from staging
    bool cancella = false;    // reversal deleting its rows
    QString flagStato;
    QString tipoRighe;
    QString tabellaRighe;  // the table the rows are read from and changed in
    QString tabellaViva;   // the live table of the kind
    QString copia;         // "Insert into <live> (<columns>) Select <columns> From <staging>", built once per run
    QString copiaRiga;     // the copy of one row by its key, with placeholders
    QString eliminaRiga;   // the removal of one row by its key from the table of the rows, with placeholders
    // The removal or state change of a row in place, with placeholders for
    // the values ValoriDisposizione gives, touching the row only while it is
    // still as the run reads it (see statoAtteso).
    QString disponiRiga;
    // The state that decides whether a row is still to be handled: a
    // reversal touches a row not in it, a posting of the reversed rows only
    // (pbSoloStato2) a row in it; none: any row of the key.
    std::optional<QString> statoAtteso;
    double baseRipart = 0;
    QString metodoRipart;
    const Riga* tes = nullptr;
    QString operatoreMoneta;  // of the header's currency, read once per run
    QString messaggio;
};

// FlagStato of a live row whose effect on the article summaries is removed.
const QString StatoStornato = QStringLiteral("2");

// A row the run read that is no longer there, or no longer in the state the
// run reads it in, when its unit comes to it: another program has reversed,
// deleted or posted it meanwhile, and owns the job now.
class RigaGiaElaborata : public ErroreRuntime {
public:
    explicit RigaGiaElaborata(const Corsa& corsa)
        : ErroreRuntime(ErroriDb::RecordEliminato,
                        corsa.posting ? QStringLiteral("Riga già aggiornata da un altro programma (non c'è più o "
                                                       "il suo stato è cambiato): aggiornamento interrotto")
                                      : QStringLiteral("Riga già disaggiornata da un altro programma (non c'è più o "
                                                       "il suo stato è cambiato): disaggiornamento interrotto"))
    {
    }
};

QString TabellaViva(const QString& tipoRighe)
{
    return Uguale(tipoRighe, "D") ? QStringLiteral("MovMagDett") : QStringLiteral("MovMagLiv");
}

// The condition that finds a row of the kind by key in its table, with
// placeholders for the values ValoriChiave gives: the same row
// RigaInLavoro::Chiave names.
QString DoveChiave(bool livello)
{
    return livello ? QStringLiteral(" Where Anno = ? AND NumReg = ? AND RigLiv = ? AND Livello1 = ? AND Livello2 = ?")
                   : QStringLiteral(" Where Anno = ? AND NumReg = ? AND RigReg = ?");
}

QList<QVariant> ValoriChiave(const RigaInLavoro& r)
{
    const auto numero = [&r](const char* colonna) {
        const QString nome = QLatin1String(colonna);
        return Nullo(r.riga, nome) ? QVariant() : QVariant(qlonglong(UtilComuni::ConvNumero(Val(r.riga, nome))));
    };
    QList<QVariant> valori{Int(r.riga, QStringLiteral("Anno")),
                           qlonglong(UtilComuni::ConvNumero(Val(r.riga, QStringLiteral("NumReg")).toLongLong()))};
    if (r.Livello()) {
        valori << numero("RigLiv") << TestoLegato(Txt(r.riga, QStringLiteral("Livello1")))
               << TestoLegato(Txt(r.riga, QStringLiteral("Livello2")));
    } else {
        valori << numero("RigReg");
    }
    return valori;
}

// The key of the row, then the state it must still be in, for disponiRiga;
// the state it takes comes first when the statement writes one.
QList<QVariant> ValoriDisposizione(const Corsa& corsa, const RigaInLavoro& r)
{
    QList<QVariant> valori;
    if (corsa.posting || !corsa.cancella) valori << TestoLegato(corsa.flagStato);
    valori << ValoriChiave(r);
    if (corsa.statoAtteso) valori << *corsa.statoAtteso;
    return valori;
}

// The removal or new state of a row reversed, or of a live row posted
// again, done first in its unit: a row that another program has handled
// since the run read it is left alone, and the unit goes no further.
void DisponiInPosto(const Corsa& corsa, const RigaInLavoro& r)
{
    if (corsa.contesto.db->EseguiConValori(corsa.contesto.connessione, corsa.disponiRiga, ValoriDisposizione(corsa, r))
        != 1)
        throw RigaGiaElaborata(corsa);
}

// The move of a staged row into the live table, after its effect (which
// writes its unload values into the staged row): the copy and the removal
// bound, their statements built once per run.
void Sposta(const Corsa& corsa, const RigaInLavoro& r)
{
    DbAzienda& db = *corsa.contesto.db;
    const QString& connessione = corsa.contesto.connessione;
    const QList<QVariant> valori = ValoriChiave(r);
    const long copiate = db.EseguiConValori(connessione, corsa.copiaRiga, valori);
    if (copiate != 1)
        throw ErroreRuntime(ErroriDb::Generico,
                            QStringLiteral("Riga non copiata nella tabella %1").arg(corsa.tabellaViva));
    db.EseguiConValori(connessione, corsa.eliminaRiga, valori);
}

// Posting of a live row: its lire and euro values from its total, first.
void RicalcolaValori(const Corsa& corsa, RigaInLavoro& r)
{
    const QString moneta = Txt(*corsa.tes, QStringLiteral("Moneta"));
    const QString& operatore = r.operatoreMoneta;
    double lire = 0;
    double euro = 0;
    double inMoneta = 0;
    ConvertiValuta(corsa.contesto, Val(r.riga, QStringLiteral("ValTotale")), Val(*corsa.tes, QStringLiteral("Cambio")),
                   operatore, moneta, lire, euro, inMoneta, -1, -1, -1, std::nullopt, std::nullopt, std::nullopt, 0, 0,
                   QStringLiteral("E"), QStringLiteral("E"), 0);
    Aggiorna(corsa.contesto, corsa.tabellaRighe,
             {{QStringLiteral("ValLire"), corsa.contesto.Lit(lire, TipoDouble)},
              {QStringLiteral("ValEuro"), corsa.contesto.Lit(euro, TipoDouble)}},
             r.Chiave());
    r.riga.insert(QStringLiteral("vallire"), lire);
    r.riga.insert(QStringLiteral("valeuro"), euro);
}

void Effetto(const Corsa& corsa, RigaInLavoro& r)
{
    if (corsa.posting && !corsa.daAppoggio) RicalcolaValori(corsa, r);
    double scaricoLire = 0;
    double scaricoEuro = 0;
    double base = corsa.posting ? corsa.baseRipart : -1;
    QString metodo = corsa.posting ? corsa.metodoRipart : QString();
    AggRigaMov(corsa.posting ? QStringLiteral("A") : QStringLiteral("D"), r, true, 0, scaricoLire, scaricoEuro, true,
               true, base, metodo);
}

QString Maschera(const Riga& riga, const char* colonna)
{
    return UtilComuni::FormatoNumero(Val(riga, QLatin1String(colonna)), QStringLiteral("#,###.^^^^^^"));
}

QString QuantitaRiga(const Riga& riga, const char* colonna)
{
    return UtilComuni::Maschera(Val(riga, QLatin1String(colonna)), giNumDecQtaIni, QStringLiteral("#,##0"),
                                QStringLiteral("^"));
}

QString ComeE(const QVariant& valore)
{
    if (valore.typeId() == QMetaType::QDate) return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valore.typeId() == QMetaType::QDateTime)
        return valore.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return valore.isNull() ? QString() : valore.toString();
}

void MostraErroreMovimento(const QString& testo, const QString& titolo, const Riga& tes, const Riga& riga)
{
    DatiErrAggMov dati;
    dati.titolo = titolo;
    dati.testo = testo;
    const QString valori[15] = {ComeE(Val(tes, QStringLiteral("NumReg"))),
                                ComeE(Val(tes, QStringLiteral("DataReg"))),
                                ComeE(Val(tes, QStringLiteral("MagCausale"))),
                                ComeE(Val(tes, QStringLiteral("MagazzinoProv"))),
                                ComeE(Val(tes, QStringLiteral("MagazzinoDest"))),
                                ComeE(Val(tes, QStringLiteral("Listino"))),
                                ComeE(Val(tes, QStringLiteral("Moneta"))),
                                Maschera(tes, "Cambio"),
                                ComeE(Val(riga, QStringLiteral("Articolo"))),
                                QuantitaRiga(riga, "Qta"),
                                Maschera(riga, "ValUnitario"),
                                Maschera(riga, "ValTotale"),
                                QuantitaRiga(riga, "QtaAggMag"),
                                Maschera(riga, "ValLire"),
                                Maschera(riga, "ValEuro")};
    for (int i = 0; i < 15; ++i) dati.valori[i] = valori[i];
    Finestre().MostraErrAggMov(dati);
}

enum class Conflitto { Riprova, Rinuncia };

// One conflict of the row: the counter moves, the user sees the attempt, and
// after the last automatic attempt is asked whether to retry.
Conflitto GestisciConflitto(const Corsa& corsa, long numero, int& contatore, long passo)
{
    Avanzamento& avanzamento = corsa.avanzamento;
    const bool bloccati = numero == ErroriDb::DatiBloccati;
    const QString tentativo =
        bloccati ? QStringLiteral("Dati bloccati tentativo n. ") : QStringLiteral("Dati modificati tentativo n. ");
    if (contatore < 10) {
        if (corsa.posting && !bloccati) {
            avanzamento.Avanza(passo,
                               corsa.messaggio + QStringLiteral("\r\n") + tentativo + QString::number(contatore));
            ++contatore;
        } else {
            ++contatore;
            avanzamento.Avanza(passo,
                               corsa.messaggio + QStringLiteral("\r\n") + tentativo + QString::number(contatore));
        }
        return Conflitto::Riprova;
    }
    ++contatore;
    const QString domanda =
        (bloccati ? QStringLiteral("Dati in uso da altri: RIPROVARE")
                  : QStringLiteral("Dati modificati da altri: RIPROVARE"))
        + QStringLiteral("\r\n(In caso contrario i dati delle sintesi movimenti potrebbero non essere giusti)");
    if (MsgBox(domanda, MbSiNo, IconaDomanda) == RispSi) {
        contatore = 1;
        avanzamento.Avanza(passo, corsa.messaggio + QStringLiteral("\r\n") + tentativo + QString::number(contatore));
        return Conflitto::Riprova;
    }
    return Conflitto::Rinuncia;
}

// What the handling of one row came to: 0 when done, else the error number
// (the row rolled back); `ferma` when the run must not go on to its next row.
struct EsitoRiga {
    long numero = 0;
    bool ferma = false;
};

// Handles one row. A row whose conflict the user gives up on stays rolled
// back whole, as it was before the run: its effect on the article summaries
// and its disposal go together or not at all, and a later run handles it
// again. A row that another program has handled since the run read it is
// rolled back too, reported as any row error, and stops the run.
EsitoRiga ElaboraRiga(const Corsa& corsa, RigaInLavoro& r, int piModoErr, long passo)
{
    int contatore = corsa.posting ? 1 : 0;
    const Riga originale = r.riga;
    for (;;) {
        try {
            Transazione transazione(corsa.contesto);
            if (!corsa.daAppoggio) DisponiInPosto(corsa, r);
            Effetto(corsa, r);
            if (corsa.daAppoggio) Sposta(corsa, r);
            transazione.Conferma();
            return {};
        } catch (const ErroreRuntime& errore) {
            r.riga = originale;
            // A row another program handled, or a program the others took for
            // ended (its next row would be refused the same way): the run stops.
            const bool giaElaborata = dynamic_cast<const RigaGiaElaborata*>(&errore) != nullptr
                                      || errore.numero() == ErroriDb::ProgrammaTerminato;
            const long numero = UtilComuni::NumeroErrore(errore.numero());
            if (numero == ErroriDb::DatiBloccati || numero == ErroriDb::DatiModificati) {
                if (GestisciConflitto(corsa, numero, contatore, passo) == Conflitto::Rinuncia) return {numero};
                continue;
            }
            if (piModoErr == 0) {
                MostraErroreMovimento(
                    QStringLiteral("Errore (") + QString::number(numero) + QStringLiteral(") ") + errore.descrizione(),
                    corsa.posting ? QStringLiteral("Errore durante l'Aggiornamento")
                                  : QStringLiteral("Errore durante il Disaggiornamento"),
                    *corsa.tes, r.riga);
            }
            return {numero, giaElaborata};
        }
    }
}

// The rows a run handles, one at a time: those of the run's own view, read
// a page at a time (a forward read, without a recordset), so that a run
// holds one page however long the movement, or those of the recordset the
// caller handed over, walked in place.
class RigheCorsa {
public:
    RigheCorsa(const ContestoAzienda& contesto, const VistaRigheMov& vista) : m_contesto(&contesto), m_vista(&vista)
    {
        LeggiPagina();
        // A first page that is not full holds every row: they are counted only when there are more.
        if (m_altre) {
            const std::optional<Riga> conta = LeggiRiga(contesto, vista.Conta());
            m_numero = conta ? static_cast<long>(Num(*conta, QStringLiteral("n"))) : 0;
        } else {
            m_numero = static_cast<long>(m_pagina.size());
        }
    }
    RigheCorsa(RecDat& recDat, const QString& nome) : m_recDat(&recDat), m_nome(nome)
    {
        m_recDat->MoveFirst(m_nome);
        m_colonne = ColonneDi(*m_recDat, m_nome);
    }
    long Numero() const { return m_recDat ? m_recDat->RecordCount(m_nome) : m_numero; }
    bool Finite() const { return m_recDat ? m_recDat->Eof(m_nome) : m_posizione >= m_pagina.size(); }
    Riga Corrente() const { return m_recDat ? RigaCorrente(*m_recDat, m_nome, m_colonne) : m_pagina.at(m_posizione); }
    void Avanza()
    {
        if (m_recDat) {
            m_recDat->MoveNext(m_nome);
        } else if (++m_posizione >= m_pagina.size() && m_altre) {
            LeggiPagina();
        }
    }

private:
    static constexpr int Pagina = 500;

    long NumeroDi(const Riga& riga) const { return static_cast<long>(Num(riga, m_vista->ColonnaNumero())); }
    // The rows after the last row number read. A full page stops before its
    // last number, whose rows may go on in the next page (a number with more
    // rows than a page is read whole): the rows already handled, whatever
    // the run did with them, are never read again.
    void LeggiPagina()
    {
        QList<Riga> righe = LeggiRighe(*m_contesto, m_vista->Pagina(m_dopo, Pagina));
        m_altre = righe.size() == Pagina;
        if (m_altre) {
            const long ultimo = NumeroDi(righe.last());
            qsizetype fine = righe.size();
            while (fine > 0 && NumeroDi(righe.at(fine - 1)) == ultimo) --fine;
            if (fine == 0)
                righe = LeggiRighe(*m_contesto, m_vista->Numero(ultimo));
            else
                righe.resize(fine);
        }
        if (!righe.isEmpty()) m_dopo = NumeroDi(righe.last());
        m_pagina = std::move(righe);
        m_posizione = 0;
    }

    const ContestoAzienda* m_contesto = nullptr;
    const VistaRigheMov* m_vista = nullptr;
    QList<Riga> m_pagina;
    qsizetype m_posizione = 0;
    std::optional<long> m_dopo;
    bool m_altre = false;
    long m_numero = 0;
    RecDat* m_recDat = nullptr;
    QString m_nome;
    ColonneRiga m_colonne;
};

// The frame shared by both runs: header and row views, progress, then each row.
int EseguiCorsa(Corsa& corsa, int piAnno, long plNumReg, RecDat& pgRecDat, QString& psRsTes, QString& psRsRighe,
                const VistaRigheMov* vista, bool pvAvanzProprio, int& piModoErr)
{
    const ContestoAzienda& contesto = corsa.contesto;
    const ParametriCorsa parametri(contesto);
    Avanzamento& avanzamento = corsa.avanzamento;
    const int esitoTestata = LeggiTestataMov(contesto, piAnno, plNumReg, pgRecDat, psRsTes);
    if (esitoTestata > 0) return esitoTestata;
    bool avviato = false;
    Riga tes;
    std::optional<TestataMov> testata;
    std::unique_ptr<RigheCorsa> righe;
    try {
        if (pgRecDat.NoRecords(psRsTes)) {
            MsgErrore(QStringLiteral("Movimento di magazzino %1 del %2 senza testata o senza causale")
                          .arg(plNumReg)
                          .arg(piAnno),
                      ErroriDb::NessunRecordCorrente);
            return ErroriDb::NessunRecordCorrente;
        }
        tes = RigaCorrente(pgRecDat, psRsTes);
        corsa.tes = &tes;
        testata.emplace(tes);
        righe =
            vista ? std::make_unique<RigheCorsa>(contesto, *vista) : std::make_unique<RigheCorsa>(pgRecDat, psRsRighe);
        // The currency's rate operator, read once for the rows of the run (none: nothing to read it for).
        if (righe->Numero() > 0)
            LeggiMoneta(contesto, Txt(tes, QStringLiteral("Moneta")), nullptr, nullptr, &corsa.operatoreMoneta);
        if (corsa.posting && corsa.daAppoggio) {
            QStringList colonne;
            for (const CampoTabella& campo : contesto.db->Campi(contesto.connessione, corsa.tabellaViva))
                colonne << campo.nome;
            const QString elenco = colonne.join(QStringLiteral(", "));
            corsa.copia = QStringLiteral("Insert into ") + corsa.tabellaViva + QStringLiteral(" (") + elenco
                          + QStringLiteral(") Select ") + elenco + QStringLiteral(" From ") + corsa.tabellaRighe;
        }
        const QString dove = DoveChiave(!Uguale(corsa.tipoRighe, "D"));
        corsa.copiaRiga = corsa.copia + dove;
        corsa.eliminaRiga = QStringLiteral("Delete from ") + corsa.tabellaRighe + dove;
        if (!corsa.daAppoggio) {
            corsa.disponiRiga = !corsa.posting && corsa.cancella ? corsa.eliminaRiga
                                                                 : QStringLiteral("Update ") + corsa.tabellaRighe
                                                                       + QStringLiteral(" Set FlagStato = ?") + dove;
            if (corsa.statoAtteso)
                corsa.disponiRiga += corsa.posting ? QStringLiteral(" AND FlagStato = ?")
                                                   : QStringLiteral(" AND (FlagStato IS NULL OR FlagStato <> ?)");
        }
        corsa.messaggio = (corsa.posting ? QStringLiteral("Aggiornamento movimenti in corso: ")
                                         : QStringLiteral("Disaggiornamento movimenti in corso: "))
                          + (Uguale(corsa.tipoRighe, "D") ? QStringLiteral("Righe di dettaglio")
                                                          : QStringLiteral("Righe dei livelli"));
        avanzamento.Inizia(righe->Numero(), corsa.messaggio);
        avviato = true;
        if (corsa.posting && ConfrontaImporti(Num(tes, QStringLiteral("ImportoSpese")), 0.0, -8) == 0) {
            corsa.metodoRipart.clear();
            corsa.baseRipart = 0;
        } else if (corsa.posting) {
            corsa.metodoRipart = LeggiParametro(contesto.menu, QStringLiteral("Magazzino"),
                                                QStringLiteral("RipartSpesePercVal"), QStringLiteral("V"))
                                     .toString();
            // The movement's rows already moved live by an interrupted posting
            // count too, so that a resumed posting shares the expenses as the
            // whole one would.
            const QString ripart = Txt(tes, QStringLiteral("RipartSpese"));
            corsa.baseRipart = TotaliMov(contesto, ripart, piAnno, plNumReg, QStringLiteral("App"));
            if (corsa.daAppoggio) corsa.baseRipart += TotaliMov(contesto, ripart, piAnno, plNumReg, QString());
        }
    } catch (const ErroreRuntime& errore) {
        MsgErrore(errore);
        if (avviato && pvAvanzProprio) avanzamento.Chiudi();
        return static_cast<int>(UtilComuni::NumeroErrore(errore.numero()));
    }

    long esito = 0;
    long passo = 0;
    for (bool altre = !righe->Finite(); altre;) {
        Riga riga = righe->Corrente();
        RigaInLavoro r{contesto, tes, *testata, riga, corsa.tipoRighe, corsa.tabellaRighe, corsa.operatoreMoneta};
        avanzamento.Avanza(++passo, corsa.messaggio);
        const EsitoRiga elaborata = ElaboraRiga(corsa, r, piModoErr, passo);
        if (elaborata.numero != 0) {
            esito = elaborata.numero;
            if (piModoErr == -2) {
                piModoErr = static_cast<int>(elaborata.numero);
                break;
            }
            if (elaborata.ferma) break;
        }
        // The next page of rows that cannot be read ends the run as a failed first read does.
        try {
            righe->Avanza();
            altre = !righe->Finite();
        } catch (const ErroreRuntime& errore) {
            MsgErrore(errore);
            esito = UtilComuni::NumeroErrore(errore.numero());
            break;
        }
    }
    if (pvAvanzProprio) avanzamento.Chiudi();
    return static_cast<int>(esito);
}

}  // namespace

int DisaggMovimenti(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg,
                    RecDat& pgRecDat, QString& psRsRighe, const QString& psTipoRighe, bool pvAvanzProprio,
                    QString& psRsTes, bool pbCancella, const QString& psFlagStato, int& piModoErr)
{
    Corsa corsa{contesto, avanzamento};
    corsa.cancella = pbCancella;
    corsa.flagStato = psFlagStato;
    corsa.statoAtteso = StatoStornato;
    corsa.tipoRighe = Uguale(psTipoRighe, "D") ? QStringLiteral("D") : QStringLiteral("L");
    corsa.tabellaRighe = TabellaViva(psTipoRighe);
    corsa.tabellaViva = corsa.tabellaRighe;
    const VistaRigheMov vista(contesto, piAnno, plNumReg, psTipoRighe, QStringLiteral("MovMagDett"),
                              QStringLiteral("MovMagLiv"));
    return EseguiCorsa(corsa, piAnno, plNumReg, pgRecDat, psRsTes, psRsRighe, &vista, pvAvanzProprio, piModoErr);
}

int AggMovimenti(const ContestoAzienda& contesto, Avanzamento& avanzamento, int piAnno, long plNumReg, RecDat& pgRecDat,
                 const QString& psTipoRighe, bool pvAvanzProprio, QString& psRsTes, QString& psRsRighe,
                 bool pbDaAppoggio, const QString& psFlagStato, int& piModoErr, bool pbSoloStato2)
{
    Corsa corsa{contesto, avanzamento};
    corsa.posting = true;
    corsa.daAppoggio = pbDaAppoggio;
    corsa.flagStato = psFlagStato;
    if (!pbDaAppoggio && pbSoloStato2) corsa.statoAtteso = StatoStornato;
    corsa.tipoRighe = Uguale(psTipoRighe, "D") ? QStringLiteral("D") : QStringLiteral("L");
    corsa.tabellaViva = TabellaViva(psTipoRighe);
    corsa.tabellaRighe = pbDaAppoggio ? corsa.tabellaViva + QStringLiteral("App") : corsa.tabellaViva;
    std::optional<VistaRigheMov> vista;
    if (psRsRighe.trimmed().isEmpty()) {
        const QString suffisso = pbDaAppoggio ? QStringLiteral("App") : QString();
        vista.emplace(contesto, piAnno, plNumReg, psTipoRighe, QStringLiteral("MovMagDett") + suffisso,
                      QStringLiteral("MovMagLiv") + suffisso,
                      !pbDaAppoggio && pbSoloStato2 ? std::optional<QString>(QStringLiteral("2")) : std::nullopt);
    }
    return EseguiCorsa(corsa, piAnno, plNumReg, pgRecDat, psRsTes, psRsRighe, vista ? &*vista : nullptr, pvAvanzProprio,
                       piModoErr);
}
