#include "frame/locks/comlock.h"

#include "frame/core/accumulatoreerrori.h"
#include "frame/core/contestoazienda.h"
#include "frame/locks/fasi.h"
#include "frame/locks/lavorivivi.h"
#include "frame/messages/msgcom.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/dbazienda.h"
#include "platform/data/erroridb.h"
#include "platform/data/recdat.h"
#include "platform/data/sqldialetto.h"
#include "platform/menu/menuclient.h"
#include "platform/util/utilcomuni.h"
#include "platform/util/valori.h"

#include <QDateTime>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

UltimoErroreBlocco& Errore()
{
    static UltimoErroreBlocco errore;
    return errore;
}

QString Utente(const ContestoAzienda& contesto)
{
    return contesto.menu ? contesto.menu->Utente() : QString();
}

DbAzienda& Db(const ContestoAzienda& contesto)
{
    if (!contesto.db)
        throw ErroreRuntime(ErroriDb::OggettoNonValido, QStringLiteral("Il database aziendale non è aperto."),
                            QStringLiteral("ComLock"));
    return *contesto.db;
}

QString MessaggioConflitto(const Blocco& b)
{
    return b.descrizione + QStringLiteral(" (anno: ") + QString::number(b.anno) + QStringLiteral(" - Num.: ")
           + QString::number(b.numReg) + QStringLiteral(") è in uso da:") + kCrLf + b.utente + kCrLf
           + QStringLiteral("Impossibile effettuare variazioni") + kCrLf
           + QStringLiteral("Se nessuno lo sta usando sbloccare con l'utility: ") + kCrLf + QStringLiteral("Gestione ")
           + TitoloGestione(b.gestione);
}

// Adds the lock row of `b` through the updatable LockGest recordset `nome`,
// which then stands on it; its first phase goes to the phase observer. The
// row is marked first as a live job of this program (lavorivivi.h), so that
// no recovery elsewhere acts on it while the program runs, and written with
// the time its mark names; a key that a recovery step on another workstation
// claims all the while counts as taken.
void ScriviBlocco(const ContestoAzienda& contesto, RecDat& rs, const QString& nome, const Blocco& b)
{
    const std::optional<QDateTime> ora = MarcaNuovoLavoro(contesto, b.tipo, b.anno, b.numReg);
    if (!ora)
        throw ErroreRuntime(ErroriDb::ChiaveDuplicata,
                            QStringLiteral("Il documento è in ripristino su un'altra postazione."),
                            QStringLiteral("ComLock"));
    rs.AddNew(nome);
    rs.SetValue(nome, QStringLiteral("Tipo"), b.tipo);
    rs.SetValue(nome, QStringLiteral("Anno"), static_cast<qint16>(b.anno));
    rs.SetValue(nome, QStringLiteral("NumReg"), static_cast<qint32>(b.numReg));
    rs.SetValue(nome, QStringLiteral("Utente"), Utente(contesto));
    rs.SetValue(nome, QStringLiteral("Stato"), b.stato);
    rs.SetValue(nome, QStringLiteral("Ora"), *ora);
    rs.SetValue(nome, QStringLiteral("Gestione"), b.gestione);
    rs.SetValue(nome, QStringLiteral("Varie"), b.varie);
    rs.SetValue(nome, QStringLiteral("PadreTipo"), b.padreTipo);
    rs.SetValue(nome, QStringLiteral("PadreAnno"), static_cast<qint16>(b.padreAnno));
    rs.SetValue(nome, QStringLiteral("PadreNumReg"), static_cast<qint32>(b.padreNumReg));
    rs.Update(nome);
    rs.GoLastModified(nome);
    SegnalaFase(contesto, b.tipo, b.anno, b.numReg, b.stato);
}

// The result of a failed lock operation: the error kept for
// UltimoErroreDiBlocco, 2 for a key taken meanwhile, else 3; shown when asked.
int EsitoErrore(const ErroreRuntime& e, const Blocco& b)
{
    const long numero = UtilComuni::NumeroErrore(e.numero());
    Errore() = {numero, e.descrizione()};
    if (numero == 3022 || numero == 3146) {
        if (b.mostraMessaggi) {
            MsgBox(b.descrizione + QStringLiteral(" è in uso") + kCrLf
                       + QStringLiteral("Impossibile effettuare variazioni"),
                   MbOk, IconaCritica);
        }
        return BloccoDuplicato;
    }
    if (b.mostraMessaggi) MsgErrore(e.descrizione(), numero);
    return BloccoErrore;
}

// The failures of a delete that leave nothing to unlock: the row already
// deleted (by another workstation, or by this run before), or a recordset
// that stands on no row. A recordset that is not open (never opened under
// that name, closed meanwhile, or on a connection that is gone) tells nothing
// about the row, which may still be in the journal; that and any other
// failure (a company file that cannot be written, a lock held too long by
// another program, a full disk) the caller must know.
bool NienteDaSbloccare(const ErroreRuntime& errore)
{
    switch (UtilComuni::NumeroErrore(errore.numero())) {
    case ErroriDb::RecordEliminato:
    case ErroriDb::NessunRecordCorrente: return true;
    default: return false;
    }
}

int Cerca(const ContestoAzienda& contesto, Blocco& b, QString& nome)
{
    RecDat& rs = ggGestRs();
    const QString sql = QStringLiteral("Select * from LockGest") + QStringLiteral(" Where Tipo = ")
                        + contesto.Lit(b.tipo, TipoTesto) + QStringLiteral(" AND Anno = ")
                        + contesto.Lit(b.anno, TipoIntero) + QStringLiteral(" AND NumReg = ")
                        + contesto.Lit(static_cast<qlonglong>(b.numReg), TipoLungo);
    nome = rs.Open(Db(contesto), contesto.connessione, nome, sql, false, RsAggiornabile);
    if (rs.NoRecords(nome)) {
        if (b.soloControllo) return BloccoLibero;
        ScriviBlocco(contesto, rs, nome, b);
        return BloccoPreso;
    }
    b.utente = rs.Value(nome, QStringLiteral("Utente")).toString();
    b.varie = rs.Value(nome, QStringLiteral("Varie")).toString();
    b.statoRiga = rs.Value(nome, QStringLiteral("Stato")).toString();
    b.gestione = rs.Value(nome, QStringLiteral("Gestione")).toString();
    if (b.utente.compare(Utente(contesto), Qt::CaseInsensitive) == 0 && b.accettaProprio > 0) {
        return b.soloControllo ? BloccoPreso : BloccoProprio;
    }
    if (!b.soloControllo && b.mostraMessaggi) msgCom({.psLabel = MessaggioConflitto(b)});
    return b.soloControllo ? BloccoPreso : BloccoInUso;
}

}  // namespace

QString TitoloGestione(const QString& gestione)
{
    static const QList<std::pair<QString, QString>> titoli = {
        {"M", "Movimenti Interrotti"},
        {"D", "DDT Interrotti"},
        {"F", "Fatture Interrotte"},
        {"O", "Ordini Vendita Interrotti"},
        {"A", "Ordini Acquisto Interrotti"},
        {"P", "Preventivi Interrotti"},
        {"E", "Evasione Ddt in fattura: Interrotta"},
        {"0", "Evasione Ddt in fattura: Interrotta"},
        {"1", "Ripristino Ddt da stampa: Interrotto"},
        {"C", "Prima Nota Interrotti"},
    };
    for (const auto& [codice, titolo] : titoli) {
        if (codice.compare(gestione, Qt::CaseInsensitive) == 0) return titolo;
    }
    return QString();
}

UltimoErroreBlocco UltimoErroreDiBlocco()
{
    return Errore();
}

int BloccaDocumento(const ContestoAzienda& contesto, Blocco& b)
{
    b.utente.clear();
    b.varie.clear();
    b.statoRiga.clear();
    if (b.soloControllo) b.ricerca = true;
    const bool standard = RsLockStandard(b.nomeRs);
    QString nome = standard ? gsNomeRsLock : b.nomeRs;
    int risultato = BloccoInUso;
    try {
        if (!b.ricerca) {
            const RisultatoFase fase = AvanzaFase(contesto, nome, b.stato);
            if (fase.esito == EsitoFase::SenzaRiga) throw fase.Errore();
            if (fase.esito == EsitoFase::Fallita) throw ErroreRuntime(fase.numero, fase.errore);
            risultato = BloccoPreso;
        } else {
            risultato = Cerca(contesto, b, nome);
        }
    } catch (const ErroreRuntime& e) {
        risultato = EsitoErrore(e, b);
    }
    if (standard) {
        gsNomeRsLock = nome;
    } else {
        b.nomeRs = nome;
    }
    return risultato;
}

int InserisciBlocco(const ContestoAzienda& contesto, RecDat& rd, const QString& nomeRs, Blocco& blocco)
{
    blocco.utente.clear();
    blocco.varie.clear();
    blocco.statoRiga.clear();
    try {
        ScriviBlocco(contesto, rd, nomeRs, blocco);
        return BloccoPreso;
    } catch (const ErroreRuntime& e) {
        return EsitoErrore(e, blocco);
    }
}

void SbloccaDocumento(QString& nomeRs, bool chiudi)
{
    QString& nome = RsLockStandard(nomeRs) ? gsNomeRsLock : nomeRs;
    // No name: the caller holds no lock recordset, as after this service closed it.
    if (nome.isEmpty()) return;
    try {
        ggGestRs().Delete(nome);
    } catch (const ErroreRuntime& errore) {
        if (!NienteDaSbloccare(errore)) throw;
    }
    if (!chiudi) return;
    ggGestRs().Close(nome);
    nome.clear();
}

void SbloccaDocumento(bool chiudi)
{
    SbloccaDocumento(gsNomeRsLock, chiudi);
}

void SbloccaDocumento(const ContestoAzienda& contesto, const QString& tipo, int anno, long numReg)
{
    Db(contesto).EseguiConValori(
        contesto.connessione,
        QStringLiteral("DELETE FROM LockGest WHERE Anno = ? AND NumReg = ? AND UPPER(TRIM(Tipo)) = ?"),
        {anno, static_cast<qlonglong>(numReg), tipo.trimmed().toUpper()});
}

bool EsisteLock(const ContestoAzienda& contesto, int anno, const QString& tipo)
{
    QString sql =
        QStringLiteral("Select * from LockGest") + QStringLiteral(" Where Tipo = ") + contesto.Lit(tipo, TipoTesto);
    if (anno > 0) sql += QStringLiteral(" and Anno = ") + contesto.Lit(anno, TipoIntero);
    RecDat rs;
    const QString nome = rs.Open(Db(contesto), contesto.connessione, QString(), sql, false, RsSolaLettura);
    return !rs.NoRecords(nome);
}

long ProssimoNumero(const ContestoAzienda& contesto, int anno, const QString& tabella, const QString& campo,
                    bool traAnni, bool usaMassimo)
{
    QString sql = usaMassimo ? QStringLiteral("Select max(") + campo + QStringLiteral(") as MaxNum from ") + tabella
                             : QStringLiteral("Select ") + campo + QStringLiteral(" from ") + tabella;
    QList<QVariant> valori;
    if (!traAnni) {
        sql += QStringLiteral(" where anno = ?");
        valori.append(anno);
    } else {
        const QVariant parametro =
            contesto.menu ? contesto.menu->LeggiPar(QStringLiteral("Coge.AnnoAzzera"), QString()) : QVariant();
        const int azzera = UtilComuni::ConvIntero(parametro);
        if (azzera != 0) {
            sql += QStringLiteral(" where anno ") + (anno < azzera ? QStringLiteral("<") : QStringLiteral(">="))
                   + QStringLiteral(" ?");
            valori.append(azzera);
        }
    }
    if (!usaMassimo) {
        sql += QStringLiteral(" order by ") + campo + QStringLiteral(" DESC");
        sql = SqlDialetto::Limita(contesto.dialetto, sql, 1);
    }
    // One row of one column, its year bound: the statement stays prepared
    // for the next number of the same table.
    const QList<QVariant> riga = Db(contesto).LeggiRigaLetta(contesto.connessione, sql, valori);
    if (riga.isEmpty() || Valori::Nullo(riga.first())) return 1;
    return UtilComuni::ConvNumero(riga.first()) + 1;
}

void RegistraTentativo(long numero, const QString& testo)
{
    static AccumulatoreErrori tentativi;
    tentativi.Accoda(numero, testo);
    giNumTentativi = tentativi.Numero();
    gsLogTentativi = tentativi.Testo();
}

int BloccaConRiprova(const ContestoAzienda& contesto, bool& abbandona, Blocco& blocco, int& numTentativi,
                     QString& logTentativi)
{
    int codice = BloccoPreso;
    while (true) {
        Blocco tentativo = blocco;
        tentativo.accettaProprio = 0;
        codice = BloccaDocumento(contesto, tentativo);
        const QString statoRiga = blocco.statoRiga;
        blocco = tentativo;
        blocco.statoRiga = statoRiga;
        if (codice == BloccoInUso || codice == BloccoDuplicato) {
            const int risposta = msgCom({.psLabel = blocco.descrizione + QStringLiteral(" in uso da ") + blocco.utente,
                                         .psCom1 = QStringLiteral("Riprova"),
                                         .pvCom2 = QStringLiteral("Esci")});
            // "Esci", and also no answer at all (the message dialog was
            // already open and answered 0): asking again could never end.
            if (risposta != 1) abbandona = true;
        } else if (codice == BloccoErrore) {
            RegistraTentativo(Errore().numero, blocco.descrizione + QStringLiteral(" n.rif ")
                                                   + QString::number(blocco.numReg) + QStringLiteral(" anno ")
                                                   + QString::number(blocco.anno)
                                                   + QStringLiteral(" errore nel loccaggio: ") + Errore().testo);
            abbandona = true;
            codice = BloccoPreso;
        }
        // Only a key in use is asked again: a check-only call (free key: 4)
        // would otherwise repeat for ever.
        if (abbandona || (codice != BloccoInUso && codice != BloccoDuplicato)) break;
    }
    numTentativi = giNumTentativi;
    logTentativi = gsLogTentativi;
    return codice;
}
