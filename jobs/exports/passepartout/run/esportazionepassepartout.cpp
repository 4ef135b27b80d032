/*
 * Exports customers and accounting movements from the company database into semicolon-separated
 * text files. Esegui stores the selection, extracts the customers if asked, then walks the
 * movements twice through estraiMovimenti, invoices first and payments second, and lets
 * ConcludiEsportazione finish. The passes share m_dove as their condition, m_rapporto for what was
 * left out, and m_clientiEsclusi, which the customer pass fills and the movement passes consult,
 * so the customers must come first. m_contestoErrore follows the record in hand for the caller's
 * error message.
 */
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"

#include "frame/arith/trascodifica.h"
#include "frame/db/connessioneodbc.h"
#include "frame/files/concludiesportazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/esportazione.h"
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/selezionemovimenti.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/passepartout/run/formatipassepartout.h"
#include "jobs/exports/passepartout/run/lineepassepartout.h"
#include "platform/data/cursore.h"
#include "platform/data/riferimentiesterni.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/currency.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

using FormatoValori::Semplice;

// Stati and PianoConti1 are joined in estraiAnag, which also appends a CodErariale column. The
// aliases are the names under which the cursor's fields are read, so an alias and its reader have
// to change together.
const QString ColonneCliente = QStringLiteral(
    "SELECT PianoConti.Gruppo AS Gruppo, PianoConti.Mastro AS Mastro, PianoConti.Conto AS Conto,"
    " PianoConti.CodTrascodifica AS CodTrascodifica, PianoConti.RagSoc AS RagSoc, PianoConti.RagSoc2 AS RagSoc2,"
    " PianoConti.Descrizione AS Descrizione, PianoConti.StatoGiurid AS StatoGiurid, PianoConti.DataAp AS DataAp,"
    " PianoConti.Indirizzo AS Indirizzo, PianoConti.CAP AS CAP, PianoConti.Localita AS Localita,"
    " PianoConti.Pr AS Pr, PianoConti.PartIva AS PartIva, PianoConti.Stato AS Stato, PianoConti.Moneta AS Moneta,"
    " PianoConti.CodFisc AS CodFisc, PianoConti.DatNascita AS DatNascita,"
    " PianoConti.LocalitaNascita AS LocalitaNascita, PianoConti.PrNascita AS PrNascita,"
    " PianoConti.Telefono AS Telefono, PianoConti.SoggRitAcconto AS SoggRitAcconto, PianoConti.Fax AS Fax,"
    " PianoConti.Categoria AS Categoria, PianoConti.Zona AS Zona, PianoConti.MeseNoEf1 AS MeseNoEf1,"
    " PianoConti.MeseNoEf2 AS MeseNoEf2, PianoConti.GioMesSucc1 AS GioMesSucc1,"
    " PianoConti.GioMesSucc2 AS GioMesSucc2, PianoConti.Pagamento AS Pagamento, PianoConti.RagDDT AS RagDDT,"
    " PianoConti.RagRB AS RagRB, PianoConti.Fido AS Fido, PianoConti.Sconto AS Sconto, PianoConti.EMail AS EMail,"
    " PianoConti.OperazRilev AS OperazRilev, PianoConti.FECodIPA AS FECodIPA, Stati.Iso AS Iso, Stati.Cee AS Cee,"
    " PianoConti1.CodTrascodifica AS CodContr");

// Shared by the counts, the customers taken from invoices and the movement walk, so that they
// select the same rows. The inner join on Causali leaves out movements whose Causale is not in
// that table, so a Null TipoReg comes from the Causali record itself.
const QString MovimentiDa = QStringLiteral(
    " FROM MovPnTesFatt INNER JOIN MovPnDettFatt ON MovPnTesFatt.Anno = MovPnDettFatt.Anno"
    " AND MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
    " INNER JOIN Causali ON MovPnTesFatt.Causale = Causali.Causale");

// The account appears twice: GruppoPartita, MastroPartita and ContoPartita as written on the row,
// and the Pc columns as found in PianoConti. A Null PcGruppo thus shows that the account does not
// exist.
const QString ColonneMovimento = QStringLiteral(
    "SELECT MovPnTesFatt.Anno AS Anno, MovPnTesFatt.NumReg AS NumReg, MovPnTesFatt.DataReg AS DataReg,"
    " MovPnTesFatt.Causale AS Causale, MovPnTesFatt.DescrAgg AS DescrAgg, MovPnTesFatt.PreDoc AS PreDoc,"
    " MovPnTesFatt.NumProt AS NumProt, MovPnTesFatt.NumDoc AS NumDoc, MovPnTesFatt.DataDoc AS DataDoc,"
    " Causali.TipoCausale AS TipoCausale, MovPnDettFatt.RigReg AS RigReg,"
    " MovPnDettFatt.GruppoPartita AS GruppoPartita, MovPnDettFatt.MastroPartita AS MastroPartita,"
    " MovPnDettFatt.ContoPartita AS ContoPartita, MovPnDettFatt.DareAvere AS DareAvere,"
    " MovPnDettFatt.Importo AS Importo, MovPnDettFatt.Imposta AS Imposta, MovPnDettFatt.Iva AS Iva,"
    " MovPnDettFatt.Forzatura AS Forzatura, PianoConti.Gruppo AS PcGruppo, PianoConti.Mastro AS PcMastro,"
    " PianoConti.Conto AS PcConto, PianoConti.CodTrascodifica AS CodTrascodifica");

// Folding makes codes that differ only in case count as one account. The separator keeps the parts
// apart: without it 1, 23 and 12, 3 would give the same key.
QString Chiave(const QString& gruppo, const QString& mastro, const QString& conto)
{
    return gruppo.toCaseFolded() + u'\x1f' + mastro.toCaseFolded() + u'\x1f' + conto.toCaseFolded();
}

}  // namespace

// The names stand in the order of the values in a customer line, so a column added here needs its
// value at the same place in RigaRubrica.
const QString& EsportazionePassepartout::IntestazioneRubrica()
{
    static const QString testo = QStringLiteral(
        "_PCCOD;_PCDES;TIPO;_PCDCR;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCPAE;_PCCFI;POSIZ;_PCDTN;"
        "_PCLON;_PCPRN;_PCTEL;_PCRIC;_PCSRA;_PCFAX;_PCCST;_PCONA;_PCMES(1);_PCMES(2);_PCMAP(1);_PCMAP(2);_PCPAG;"
        "_PCRBL;_PCREF;_PCFID;_PCSCO;_PCINTI;_PCCTRPPC;_PCCATASTD;PCNOSPESOM;PCCODUPA;PCFATELEPA");
    return testo;
}

// The last sixteen columns, PNCIC1 to PNCIC8 and then PNCIP1 to PNCIP8, have the same layout as
// the list cointestatari returns: eight codes, then eight shares.
const QString& EsportazionePassepartout::IntestazioneTestate()
{
    static const QString testo = QStringLiteral(
        "PNPRN;PNDRE;PNOPE;PNCAU;PNTDE;PNRPR;PNSPR;PNNPR;PNNDO;PNDDO;PNCIC1;PNCIC2;PNCIC3;PNCIC4;PNCIC5;PNCIC6;"
        "PNCIC7;PNCIC8;PNCIP1;PNCIP2;PNCIP3;PNCIP4;PNCIP5;PNCIP6;PNCIP7;PNCIP8");
    return testo;
}

// Four fixed columns are followed by four groups of four, numbered 1 to 4, twenty in all.
const QString& EsportazionePassepartout::IntestazioneRighe()
{
    static const QString testo = QStringLiteral(
        "PNPRN;PNDRE;PNCTO;PNIMP;PNIMB1;PNIVA1;PNALI1;PNALD1;PNIMB2;PNIVA2;PNALI2;PNALD2;PNIMB3;PNIVA3;PNALI3;"
        "PNALD3;PNIMB4;PNIVA4;PNALI4;PNALD4");
    return testo;
}

EsportazionePassepartout::EsportazionePassepartout(const ContestoAzienda& contesto, Avanzamento& avanzamento)
    : m_contesto(contesto), m_avanzamento(avanzamento)
{
}

// Reads folder and company from m_selezione, so it is usable only after Esegui has stored the
// selection.
QString EsportazionePassepartout::nomeFile(const char* prefisso) const
{
    return FormatiPassepartout::NomeFile(m_selezione.cartella, QLatin1String(prefisso), m_selezione.idAzienda);
}

// Returns the closing message, or no value when there are no invoices to extract. An ErroreRuntime
// is not caught here: it reaches the caller, with m_contestoErrore still naming the record in
// hand.
std::optional<QString> EsportazionePassepartout::Esegui(const SelezionePassepartout& selezione)
{
    // Nothing below names this object: it is held for its lifetime, which lasts until the run
    // returns.
    const MemoriaTrascodifiche traduzioni;
    m_avanzamento.ImpostaTitolo(QStringLiteral("Trasferimento Fatture"));
    // Members left from an earlier run are reset here, so the same object can run again without
    // carrying over refusals or co-holders.
    m_selezione = selezione;
    m_dove = CondizioneMovimenti(m_contesto, selezione.estrazione);
    m_rapporto = RapportoNonTrasferiti(QStringLiteral("Movimenti non trasferiti:"));
    m_contestoErrore.clear();
    m_clientiEsclusi = AnagraficheRifiutate();
    m_cointestatari.clear();

    Esportazione esportazione(m_contesto);
    // With Nessuna no customer is tried, m_clientiEsclusi stays empty and no movement is held back
    // because of its customer.
    if (selezione.anagrafiche != AnagrafichePassepartout::Nessuna) estraiAnag(esportazione);
    FileUscita& testate = esportazione.File(nomeFile("pnt1_"), false);
    FileUscita& righe = esportazione.File(nomeFile("pnr1_"), false);
    testate.Scrivi(IntestazioneTestate().toLatin1() + "\r\n");
    righe.Scrivi(IntestazioneRighe().toLatin1() + "\r\n");
    // The key columns and their types are listed in the order in which estraiMovimenti passes the
    // values: year, then registration number.
    MarcheTrasferito& marche = esportazione.Marche(
        QStringLiteral("MovPnTesFatt"), {QStringLiteral("Anno"), QStringLiteral("NumReg")}, {TipoIntero, TipoLungo});
    // Set once for both passes, so the total covers invoices and payments together.
    m_scritti = 0;
    const std::pair<long, long> movimenti = contaMovimenti();
    // No invoices ends the whole run, whatever the number of payments: with counts of 0 and 12 the
    // payments are not extracted and ConcludiEsportazione is not reached.
    if (!estraiMovimenti(testate, righe, marche, true, movimenti.first)) {
        m_avanzamento.Chiudi();
        return std::nullopt;
    }
    // The result is ignored on purpose of the flow: having no payments is normal and the invoices
    // still have to be concluded.
    estraiMovimenti(testate, righe, marche, false, movimenti.second);
    // Without this, an error while concluding would be shown as belonging to the last movement
    // read.
    m_contestoErrore.clear();
    const QString messaggio =
        ConcludiEsportazione(esportazione, m_rapporto, m_scritti, QStringLiteral("Movimenti"),
                             QStringLiteral("Scaricati ma non segnati come trasferiti "), primaDellaConclusione);
    m_avanzamento.Chiudi();
    return messaggio;
}

// Writes the customer file from one of two sources: the accounts on the selected invoices, or
// PianoConti itself. A customer whose line cannot be built is reported and put in
// m_clientiEsclusi, which later holds back the movements that have it on their first row.
void EsportazionePassepartout::estraiAnag(Esportazione& esportazione)
{
    m_contestoErrore = QStringLiteral("Anag");
    const bool soloFatture = m_selezione.anagrafiche == AnagrafichePassepartout::SoloFatture;
    QString da = soloFatture ? MovimentiDa
                                   + QStringLiteral(
                                       " INNER JOIN PianoConti"
                                       " ON MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                                       " AND MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                                       " AND MovPnDettFatt.ContoPartita = PianoConti.Conto")
                             : QStringLiteral(" FROM PianoConti");
    // The count for the progress needs none of the joins that only add columns.
    const QString daConteggio = da;
    da += QStringLiteral(" LEFT JOIN Stati ON PianoConti.Stato = Stati.Stato");
    QString colonne = ColonneCliente;
    if (!m_selezione.dbMenu.isEmpty()) {
        // Comuni lives in the menu database, not in the company's. An ODBC connection reaches it
        // by a server table name, otherwise the path goes into the table reference itself.
        const QString comuni = IsOdbc(m_selezione.dbMenu)
                                   ? TabellaDbMenuServer(QStringLiteral("Comuni"))
                                   : QStringLiteral("[;Database=") + m_selezione.dbMenu + QStringLiteral(";].Comuni");
        da += QStringLiteral(" LEFT JOIN ") + comuni
              + QStringLiteral(" Comuni ON PianoConti.Comune = Comuni.Comune AND PianoConti.Pr = Comuni.SiglaProv");
        colonne += QStringLiteral(", Comuni.CodErariale AS CodErariale");
    } else {
        // Keeps the column present under the same name, so the line is built alike with or without
        // the menu database.
        colonne += QStringLiteral(", NULL AS CodErariale");
    }
    // A left join, so customers with no matching counterpart account stay in the result with a
    // Null CodContr.
    da += QStringLiteral(
        " LEFT JOIN PianoConti PianoConti1 ON PianoConti.ContoContr = PianoConti1.Conto"
        " AND PianoConti.MastroContr = PianoConti1.Mastro"
        " AND PianoConti.GruppoContr = PianoConti1.Gruppo");
    QString dove;
    if (soloFatture) {
        // m_dove already opens the WHERE clause, so conditions are only appended with AND. Row 1
        // is the row whose account estraiMovimenti treats as the movement's customer.
        dove = m_dove + QStringLiteral(" AND MovPnDettFatt.RigReg = 1 AND Causali.TipoReg = ")
               + m_contesto.Lit(QStringLiteral("V"), TipoTesto);
    } else {
        dove = QStringLiteral(" WHERE PianoConti.Tipo = ") + m_contesto.Lit(QStringLiteral("3"), TipoTesto);
    }
    // A Null DataAp fails this comparison too, so such customers are left out. Customers filtered
    // here are not refused ones: their movements are still exported.
    if (m_selezione.creazioneDa.isValid())
        dove += QStringLiteral(" AND PianoConti.DataAp >= ") + m_contesto.Lit(m_selezione.creazioneDa, TipoData);

    // Counts joined rows, not distinct customers, because the progress below also advances once
    // per row: a customer with three invoices counts three times.
    const long righe = conta(QStringLiteral("SELECT COUNT(*)") + daConteggio + dove);
    // No customer file is requested in this case, and the run carries on with the movements.
    if (righe == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Clienti da estrarre")});
        return;
    }
    m_avanzamento.Inizia(righe, QStringLiteral("Trasferimento Anagrafiche"));
    FileUscita& file = esportazione.File(nomeFile("rubr_"), false);
    file.Scrivi(IntestazioneRubrica().toLatin1() + "\r\n");
    // The order is needed, not cosmetic: the loop recognises a repeated customer only by comparing
    // it with the row just before.
    Cursore clienti(
        *m_contesto.db, m_contesto.connessione,
        colonne + da + dove + QStringLiteral(" ORDER BY PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"));
    QString precedente;
    for (long posizione = 0; clienti.Avanza(); ++posizione) {
        const QString gruppo = Semplice(clienti, "Gruppo");
        const QString mastro = Semplice(clienti, "Mastro");
        const QString conto = Semplice(clienti, "Conto");
        m_contestoErrore =
            QStringLiteral("Anag - ") + gruppo + QStringLiteral(" / ") + mastro + QStringLiteral(" / ") + conto;
        m_avanzamento.Avanza(posizione, QStringLiteral("Trasferimento Anagrafiche in corso"));
        const QString chiave = Chiave(gruppo, mastro, conto);
        // A customer on three invoices comes as three adjacent rows and gives one line. The key is
        // stored before the line is tried, so a refused customer is reported once as well.
        if (chiave == precedente) continue;
        precedente = chiave;
        try {
            // The line is built before Scrivi is called, so a value that throws leaves nothing of
            // it in the file.
            file.Scrivi(LineePassepartout::RigaRubrica(m_contesto, clienti, m_selezione.ragDdt));
        } catch (const ErroreDato& errore) {
            // The same four-part key, table name first, is what estraiMovimenti looks up.
            m_clientiEsclusi.Aggiungi({QStringLiteral("PianoConti"), gruppo, mastro, conto},
                                      QStringLiteral("cliente %1 %2 %3 non trasferito").arg(gruppo, mastro, conto));
            m_rapporto.Aggiungi(QStringLiteral("Cliente ") + gruppo + u' ' + mastro + u' ' + conto + u' '
                                    + LineePassepartout::NomeCliente(clienti),
                                errore.Motivo());
        }
    }
}

// Gives 0 when the query returns no row.
long EsportazionePassepartout::conta(const QString& sql) const
{
    // One row: read at once, without the server cursor of a walk.
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(m_contesto.connessione, sql, {});
    return riga.isEmpty() ? 0 : riga.first().toLongLong();
}

// Fills m_cointestatari with one list of sixteen strings per account that has co-holders. A single
// query covers all accounts, so the invoice walk needs only a lookup per head.
void EsportazionePassepartout::leggiCointestatari()
{
    m_cointestatari.clear();
    Cursore cursore(
        *m_contesto.db, m_contesto.connessione,
        QStringLiteral("SELECT PianoConti.Gruppo AS Gruppo, PianoConti.Mastro AS Mastro, PianoConti.Conto AS Conto,"
                       " PianoConti_1.CodTrascodifica AS CodTrascodifica,"
                       " PianoConti_1.Gruppo AS GruppoCointestatario, PianoConti_1.Mastro AS MastroCointestatario,"
                       " PianoConti_1.Conto AS ContoCointestatario, PdcCointDett.Perc AS Perc"
                       " FROM PianoConti INNER JOIN PdcCointTest ON PianoConti.Cointest = PdcCointTest.Cointest"
                       " INNER JOIN PdcCointDett ON PdcCointTest.Cointest = PdcCointDett.Cointest"
                       " INNER JOIN PianoConti PianoConti_1 ON PdcCointDett.Conto = PianoConti_1.Conto"
                       " AND PdcCointDett.Mastro = PianoConti_1.Mastro"
                       " AND PdcCointDett.Gruppo = PianoConti_1.Gruppo"
                       " ORDER BY PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                       " PianoConti_1.Gruppo, PianoConti_1.Mastro, PianoConti_1.Conto"));
    // Column positions are found once, before the walk, instead of by name on each row.
    const int gruppo = cursore.Indice(QStringLiteral("Gruppo"));
    const int mastro = cursore.Indice(QStringLiteral("Mastro"));
    const int conto = cursore.Indice(QStringLiteral("Conto"));
    const int codTrascodifica = cursore.Indice(QStringLiteral("CodTrascodifica"));
    const int gruppoCointestatario = cursore.Indice(QStringLiteral("GruppoCointestatario"));
    const int mastroCointestatario = cursore.Indice(QStringLiteral("MastroCointestatario"));
    const int contoCointestatario = cursore.Indice(QStringLiteral("ContoCointestatario"));
    const int perc = cursore.Indice(QStringLiteral("Perc"));
    // Each account's co-holders in their order: the codes, then the shares.
    QHash<QString, std::pair<QStringList, QStringList>> letti;
    while (cursore.Avanza()) {
        auto& [codici, quote] =
            letti[Chiave(Semplice(cursore, gruppo), Semplice(cursore, mastro), Semplice(cursore, conto))];
        // The head has columns for eight co-holders; further ones, in account order, are passed
        // over.
        if (codici.size() == 8) continue;
        codici += LineePassepartout::CodiceConto(
            Semplice(cursore, codTrascodifica), Semplice(cursore, gruppoCointestatario),
            Semplice(cursore, mastroCointestatario), Semplice(cursore, contoCointestatario));
        quote += FormatiPassepartout::Importo(Currency::fromVariant(cursore.Valore(perc)));
    }
    for (auto voce = letti.begin(); voce != letti.end(); ++voce) {
        auto& [codici, quote] = voce.value();
        // Padding puts the shares at fixed places. With two co-holders, positions 0 and 1 hold the
        // codes, 2 to 7 are empty, 8 and 9 hold the shares and 10 to 15 are empty.
        while (codici.size() < 8) {
            codici += QString();
            quote += QString();
        }
        m_cointestatari.insert(voce.key(), codici + quote);
    }
}

QStringList EsportazionePassepartout::cointestatari(const QString& gruppo, const QString& mastro,
                                                    const QString& conto) const
{
    // Sixteen empty strings, so that an account without co-holders still fills the same number of
    // columns.
    static const QStringList nessuno(16);
    return m_cointestatari.value(Chiave(gruppo, mastro, conto), nessuno);
}

// Returns rows of invoices first and rows of payments second, counted per detail row as the
// progress needs. Other values of TipoReg count in neither. When nothing is selected SUM gives
// Null, which converts to 0.
std::pair<long, long> EsportazionePassepartout::contaMovimenti() const
{
    // Both kinds in one pass over the selected movements' rows.
    const QList<QVariant> riga = m_contesto.db->LeggiRigaLetta(
        m_contesto.connessione,
        QStringLiteral("SELECT SUM(CASE WHEN Causali.TipoReg = ") + m_contesto.Lit(QStringLiteral("V"), TipoTesto)
            + QStringLiteral(" THEN 1 ELSE 0 END) AS Fatture,"
                             " SUM(CASE WHEN Causali.TipoReg IS NULL THEN 1 ELSE 0 END) AS Pagamenti")
            + MovimentiDa + m_dove,
        {});
    return {riga.value(0).toLongLong(), riga.value(1).toLongLong()};
}

// Walks the rows of one kind, invoices or payments, and writes each movement's head and lines.
// `numero` is the row count from contaMovimenti; 0 returns false without opening the cursor, and
// only the invoice pass shows a message for it.
bool EsportazionePassepartout::estraiMovimenti(FileUscita& testate, FileUscita& righe, MarcheTrasferito& marche,
                                               bool fatture, long numero)
{
    const char* tipo = fatture ? "Fat" : "Pag";
    m_contestoErrore = QLatin1String(tipo);
    const QString dove =
        m_dove
        + (fatture ? QStringLiteral(" AND Causali.TipoReg = ") + m_contesto.Lit(QStringLiteral("V"), TipoTesto)
                   : QStringLiteral(" AND Causali.TipoReg IS NULL"));
    // A left join, so a row whose account is missing from PianoConti still arrives and refuses its
    // movement with a reason, instead of silently vanishing from it.
    const QString da = MovimentiDa
                       + QStringLiteral(
                           " LEFT JOIN PianoConti"
                           " ON MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
                           " AND MovPnDettFatt.MastroPartita = PianoConti.Mastro"
                           " AND MovPnDettFatt.ContoPartita = PianoConti.Conto")
                       + dove;
    if (numero == 0) {
        if (fatture) msgCom({.psLabel = QStringLiteral("Non ci sono Fatture da estrarre")});
        return false;
    }
    // The co-holders of every account, read in one query for the invoices' heads.
    if (fatture) leggiCointestatari();
    const QString testo = fatture ? QStringLiteral("Trasferimento Fatture") : QStringLiteral("Trasferimento Pagamenti");
    const QString inCorso = testo + QStringLiteral(" in corso");
    m_avanzamento.Inizia(numero, testo);
    // Movements are told apart by a change of year or number, so their rows must be adjacent;
    // RigReg then puts row 1 first, which carries the head.
    Cursore cursore(*m_contesto.db, m_contesto.connessione,
                    ColonneMovimento + da
                        + QStringLiteral(" ORDER BY MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"));

    // The lines of one movement are gathered and written only when all of
    // them could be built: a movement goes into the files whole or not at all.
    QVariant anno;
    QVariant numReg;
    QByteArray lineeTestata;
    QByteArray lineeRighe;
    QString motivo;
    bool aperto = false;
    // Ends the movement in hand: reports it if `motivo` is set, otherwise writes its gathered
    // lines and counts it, then empties the buffers for the next. Before the first movement it
    // does nothing.
    const auto chiudi = [&] {
        if (!aperto) return;
        const QString voce = QStringLiteral("Anno:%1 Num.Reg.%2").arg(anno.toString(), numReg.toString());
        if (!motivo.isEmpty()) {
            m_rapporto.Aggiungi(voce, motivo);
        } else {
            testate.Scrivi(lineeTestata);
            righe.Scrivi(lineeRighe);
            ++m_scritti;
            // In a re-extraction the movements are written but not added to the marks.
            if (!m_selezione.estrazione.riestrazione) marche.Aggiungi({anno, numReg}, voce);
        }
        lineeTestata.clear();
        lineeRighe.clear();
        motivo.clear();
    };
    const LineePassepartout::ColonneMovimento c(cursore);
    for (long posizione = 0; cursore.Avanza(); ++posizione) {
        const QVariant annoRiga = cursore.Valore(c.anno);
        const QVariant numRegRiga = cursore.Valore(c.numReg);
        // `aperto` covers the first row, when there is no earlier key to compare with. The old
        // movement is closed before anno and numReg change, because chiudi reports and marks with
        // them.
        if (!aperto || annoRiga.toLongLong() != anno.toLongLong() || numRegRiga.toLongLong() != numReg.toLongLong()) {
            chiudi();
            anno = annoRiga;
            numReg = numRegRiga;
            aperto = true;
            m_contestoErrore = QLatin1String(tipo) + QStringLiteral(" - ") + anno.toString() + QStringLiteral(" / ")
                               + numReg.toString();
        }
        m_avanzamento.Avanza(posizione, inCorso);
        // Once a row has failed, the movement's other rows only advance the progress, so the first
        // reason is the one reported.
        if (!motivo.isEmpty()) continue;
        const QString gruppo = Semplice(cursore, c.gruppoPartita);
        const QString mastro = Semplice(cursore, c.mastroPartita);
        const QString conto = Semplice(cursore, c.contoPartita);
        try {
            // Thrown to the catch below, so a missing account refuses the movement just as an
            // unusable value does.
            if (cursore.Valore(c.pcGruppo).isNull())
                throw ErroreDato(
                    QStringLiteral("conto %1 %2 %3 inesistente nel piano dei conti").arg(gruppo, mastro, conto));
            // Only row 1 yields a head, and its account is the one checked against the refused
            // customers. Payments get an empty co-holder list, since leggiCointestatari runs for
            // invoices alone.
            if (cursore.Valore(c.rigReg).toLongLong() == 1) {
                if (const std::optional<QString> escluso =
                        m_clientiEsclusi.Motivo({{QStringLiteral("PianoConti"), gruppo, mastro, conto}}))
                    throw ErroreDato(*escluso);
                lineeTestata += LineePassepartout::RigaTestata(
                    m_contesto, cursore, c, fatture, fatture ? cointestatari(gruppo, mastro, conto) : QStringList());
            }
            // Row 1 gives a line here too, besides the head.
            lineeRighe += LineePassepartout::RigaMovimento(m_contesto, cursore, c, fatture);
        } catch (const ErroreDato& errore) {
            // This text is also the flag that makes chiudi drop the lines already gathered.
            motivo = errore.Motivo();
        }
    }
    // No change of key follows the last movement, so without this call it would be neither written
    // nor reported.
    chiudi();
    return true;
}
