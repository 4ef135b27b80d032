/*
 * Gives back to each customer order in the open source list the quantities that one document took
 * from it. DisaggOrdineCliente walks the list; DisaggOrdine checks an order's journal row and
 * opens one query joining document rows, order rows and levels; RigheOrdine and RigaOrdine consume
 * that query and move its cursor. States are settled from the bottom up: level rows, then the
 * order row, then the header. The methods share m_rs, where a recordset is known by its name and
 * has one current row, so a helper works on whatever row its caller left current.
 */
#include "engines/docupdate/codici.h"
#include "engines/docupdate/disaggiornamentoprovenienza.h"
#include "engines/docupdate/impegniarticolo.h"
#include "frame/db/transazione.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "frame/messages/msgcom.h"
#include "platform/data/recdat.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

// Follows a chain of up to three look-ups: document type to stock causal, causal to its
// load/unload code and bill-of-materials causal, and that second causal to its component
// warehouse. The chain stops at the first empty link, and the texts not reached stay empty.
DisaggiornamentoProvenienza::Causali DisaggiornamentoProvenienza::LeggiCausali(const QVariant& fattDocumento)
{
    // Read once per document type for the life of the object (one run).
    const QString tipo = fattDocumento.toString();
    // An entry with empty texts counts as found too, so a document type without a causal is not
    // looked up again.
    const auto letta = m_causali.constFind(tipo);
    if (letta != m_causali.constEnd()) return *letta;
    Causali causali;
    // The columns of the first row of `sql`, empty texts when it has none.
    const auto leggi = [&](const QString& sql, const QStringList& colonne) {
        const QString nome = Apri(sql, RsSolaLettura);
        QStringList valori;
        // One value is added per requested column even when the query has no row, so the callers
        // can index the result or take its first entry without checking its size.
        for (const QString& colonna : colonne)
            valori << (m_rs->NoRecords(nome) ? QString() : m_rs->Value(nome, colonna).toString());
        m_rs->Close(nome);
        return valori;
    };
    const QString causale = leggi(QStringLiteral("Select MagCausale from FattDocumenti where FattDocumento = ")
                                      + m_contesto.Lit(fattDocumento, TipoTesto),
                                  {QStringLiteral("MagCausale")})
                                .constFirst();
    if (!causale.isEmpty()) {
        const QString sqlCausale = QStringLiteral(
            "Select CarScar, MagCausaleDiBa, MagScaricoComp from MagCausali where "
            "MagCausale = ");
        const QStringList propria = leggi(sqlCausale + m_contesto.Lit(causale, TipoTesto),
                                          {QStringLiteral("CarScar"), QStringLiteral("MagCausaleDiBa")});
        causali.carScar = propria[0];
        causali.causaleDiBa = propria[1];
        // The component warehouse is read from the row of the bill-of-materials causal, not from
        // that of the order's own causal, hence the second read of the same table.
        if (!causali.causaleDiBa.isEmpty())
            causali.magScaricoComp =
                leggi(sqlCausale + m_contesto.Lit(causali.causaleDiBa, TipoTesto), {QStringLiteral("MagScaricoComp")})
                    .constFirst();
    }
    // Stored whatever was found, after the last look-up: a run-time error on the way leaves no
    // half-filled entry behind.
    m_causali.insert(tipo, causali);
    return causali;
}

// Needs m_rsProvenienza already open on the source list. The first order that fails its lock check
// ends the walk with 2; a run-time error passes straight through to the caller.
int DisaggiornamentoProvenienza::DisaggOrdineCliente(const QString&, int16_t anno, int32_t numero)
{
    for (m_rs->MoveFirst(m_rsProvenienza); !m_rs->Eof(m_rsProvenienza); m_rs->MoveNext(m_rsProvenienza)) {
        // Orders handled before the failed one stay given back: each had its own transaction
        // confirmed and its journal row deleted. With three orders and a failure on the second,
        // the first is finished and the third is not touched.
        if (!DisaggOrdine(anno, numero)) return 2;
    }
    return 0;
}

// The order of the steps carries the guarantee: lock check, phase "L", rows and phase "M" in one
// transaction, header state, and the journal row deleted last. Wherever it stops, the journal row
// still tells the next run what is left to do.
bool DisaggiornamentoProvenienza::DisaggOrdine(int16_t anno, int32_t numero)
{
    const QVariant annoOrdine = UtilComuni::ConvIntero(m_rs->Value(m_rsProvenienza, QStringLiteral("AnnoRiferim")));
    const QVariant numOrdine = UtilComuni::ConvNumero(m_rs->Value(m_rsProvenienza, QStringLiteral("NumRiferim")));
    // The key, the columns the de-update reads and the state it writes.
    const QString rsTesta = Apri(QStringLiteral("Select OrdVenTest.Anno, OrdVenTest.NumRif, OrdVenTest.OrdAperto, "
                                                "OrdVenTest.FattDocumento, OrdVenTest.Stato")
                                     + QStringLiteral(" from  OrdVenTest") + QStringLiteral(" WHERE OrdVenTest.Anno= ")
                                     + m_contesto.Lit(annoOrdine, TipoIntero)
                                     + QStringLiteral(" AND OrdVenTest.NumRif=") + m_contesto.Lit(numOrdine, TipoLungo),
                                 RsAggiornabile);

    const int annoLock = annoOrdine.toInt();
    const long numLock = numOrdine.toInt();
    // Read again here, although the list was already filtered on the journal, because time may
    // have passed while the earlier orders were being processed. Nothing has been written for this
    // order yet, so both refusals below can simply return.
    const std::optional<VoceGiornale> lock = LeggiVoceGiornale(m_contesto, QStringLiteral("O"), annoLock, numLock);
    // Listed for its journal row, the order has none now: another program
    // gave its quantities back since the list was read, and owns the job.
    if (!lock) {
        msgCom({.psLabel = QStringLiteral("Ordine n.rif %1 anno %2: quantità già restituite da un altro programma "
                                          "(l'ordine non è più bloccato). Ripristino interrotto.")
                               .arg(numOrdine.toString(), annoOrdine.toString())});
        m_rs->Close(rsTesta);
        return false;
    }

    const QString utente = m_contesto.menu ? m_contesto.menu->Utente() : QString();
    // The journal row must belong to the current user. Without a menu the name compared is an
    // empty text.
    if (!Uguale(lock->utente, utente)) {
        msgCom({.psLabel = QString::number(UtilComuni::NumeroErrore(0)),
                .psCom1 = QStringLiteral("Errore nella riapertura del recordset di lock, Ordine n.rif ")
                          + numOrdine.toString() + QStringLiteral(" anno ") + annoOrdine.toString()
                          + QStringLiteral(" in uso da ") + lock->utente + QStringLiteral(" : ")});
        // Closed by hand, as in the refusal above: the catch that closes the recordsets covers
        // only the steps after this check.
        m_rs->Close(rsTesta);
        return false;
    }

    // Declared outside the try so that the catch can reach it.
    QString rsRighe;
    try {
        const bool aperto =
            !m_rs->NoRecords(rsTesta) && Uguale(m_rs->Value(rsTesta, QStringLiteral("OrdAperto")), QStringLiteral("S"));
        // An order with OrdAperto at "S", or one whose header is gone, skips the whole block: no
        // quantity or state changes. It still loses its journal row at the end and counts as done.
        if (!aperto && !m_rs->NoRecords(rsTesta)) {
            // A lock at "M" says the rows are committed: only the header state is left.
            if (!StessoCodice(lock->stato, FasiOrdine::Restituito)) {
                // Read before the transaction opens, so these look-ups do not lengthen it.
                const Causali causali = LeggiCausali(m_rs->Value(rsTesta, QStringLiteral("FattDocumento")));
                const QString& t = m_famiglia.Testata;
                const QString& d = m_famiglia.Dettagli;
                const QString& l = m_famiglia.Livelli;
                // One record per document row, or per level of it. The condition on
                // OrdVenDett.Anno drops document rows whose order row no longer exists, in spite
                // of the LEFT JOIN. Where the document has level rows, the Livello1 and Livello2
                // conditions pair each with the same level of the order; without them every
                // document level would meet every order level. The ORDER BY keeps the levels of a
                // document row next to each other, which the loop in RigaOrdine relies on.
                rsRighe = Apri(
                    // The columns the de-update reads, each named with its table.
                    QStringLiteral("SELECT ") + t + QStringLiteral(".Anno, ") + d + QStringLiteral(".QtaProv, ") + l
                        + QStringLiteral(".QtaProv, OrdVenTest.MagazzProv, OrdVenTest.PrezziIvati, OrdVenDett.Anno, "
                                         "OrdVenDett.NumRif, OrdVenDett.RigLiv, OrdVenDett.Articolo, OrdVenLiv.RigLiv, "
                                         "OrdVenLiv.Livello1, OrdVenLiv.Livello2, Articoli.ArtMag, TabIva.TipoIva, "
                                         "TabIva.Aliquota FROM ((((((")
                        + t + QStringLiteral(" LEFT JOIN ") + d + QStringLiteral(" ON ") + t
                        + QStringLiteral(".NumRif = ") + d + QStringLiteral(".NumRif AND ") + t
                        + QStringLiteral(".Anno = ") + d + QStringLiteral(".Anno) LEFT JOIN OrdVenDett ON ") + d
                        + QStringLiteral(".RigaRifProv = OrdVenDett.RigLiv AND ") + d
                        + QStringLiteral(".NumRifProv = OrdVenDett.NumRif AND ") + d
                        + QStringLiteral(".AnnoRifProv = OrdVenDett.Anno) LEFT JOIN OrdVenTest ON OrdVenDett.NumRif = "
                                         "OrdVenTest.NumRif AND OrdVenDett.Anno = OrdVenTest.Anno) LEFT JOIN ")
                        + l + QStringLiteral(" ON ") + d + QStringLiteral(".RigLiv = ") + l
                        + QStringLiteral(".RigLiv AND ") + d + QStringLiteral(".NumRif = ") + l
                        + QStringLiteral(".NumRif AND ") + d + QStringLiteral(".Anno = ") + l
                        + QStringLiteral(".Anno) LEFT JOIN OrdVenLiv ON OrdVenDett.RigLiv = OrdVenLiv.RigLiv AND "
                                         "OrdVenDett.NumRif = OrdVenLiv.NumRif AND OrdVenDett.Anno = OrdVenLiv.Anno) "
                                         "LEFT JOIN Articoli ON OrdVenDett.Articolo = Articoli.Articolo) "
                                         "LEFT JOIN TabIva ON OrdVenDett.Iva = TabIva.Iva WHERE (")
                        + l + QStringLiteral(".Livello1 = OrdVenLiv.Livello1 OR ") + l
                        + QStringLiteral(".Livello2 IS NULL) AND (") + l
                        + QStringLiteral(".Livello2 = OrdVenLiv.Livello2 OR ") + l
                        + QStringLiteral(".Livello2 IS NULL) AND ") + d + QStringLiteral(".TipoProv = ")
                        + m_contesto.Lit(QStringLiteral("O"), TipoTesto) + QStringLiteral(" AND OrdVenDett.Anno = ")
                        + m_contesto.Lit(annoOrdine, TipoIntero) + QStringLiteral(" AND OrdVenDett.NumRif = ")
                        + m_contesto.Lit(numOrdine, TipoLungo) + QStringLiteral(" AND ") + d
                        + QStringLiteral(".Anno = ") + m_contesto.Lit(anno, TipoIntero) + QStringLiteral(" AND ") + d
                        + QStringLiteral(".NumRif = ") + m_contesto.Lit(numero, TipoLungo)
                        + QStringLiteral(" ORDER BY ") + d + QStringLiteral(".RigDet, ") + l
                        + QStringLiteral(".Livello1, ") + l + QStringLiteral(".Livello2"),
                    RsSolaLettura);
                // A phase that cannot be written stops the order.
                const QString riferimento = QStringLiteral("Ordine n.rif %1 anno %2: ").arg(numLock).arg(annoLock);
                // Written before the transaction opens, so a rollback of the rows leaves the order
                // at "L". A resumed run then finds a phase other than "M" and gives the rows back
                // again, starting from quantities that were not changed.
                AvanzaFase(m_contesto, QStringLiteral("O"), annoLock, numLock, FasiOrdine::Restituzione)
                    .RichiediScritta(riferimento);
                Transazione ordine(m_contesto);
                RigheOrdine(rsRighe, causali);
                // The phase inside the order's transaction: committed rows are
                // never left under an "L", and a run that finds the journal row
                // gone (another program finished the order meanwhile) rolls back
                // what it gave back.
                AvanzaFase(m_contesto, QStringLiteral("O"), annoLock, numLock, FasiOrdine::Restituito)
                    .RichiediScritta(riferimento);
                // From here the rows are final. If the header state fails afterwards, the journal
                // row stays at "M" and the next run goes directly to StatoTestataOrdine.
                ordine.Conferma();
                m_rs->Close(rsRighe);
            }
            // Can be repeated without harm, because the state is worked out from the order rows
            // and not from the header's previous state.
            StatoTestataOrdine(rsTesta);
        }
        m_rs->Close(rsTesta);
    } catch (const ErroreRuntime&) {
        // The error leaves before SbloccaDocumento, so the journal row survives and the order can
        // still be listed by a resumed run.
        m_rs->Close(rsRighe);
        m_rs->Close(rsTesta);
        throw;
    }
    // Must stay the last step: the source list takes an order only while it has this row, so
    // deleting it earlier would hide an unfinished order from the next run.
    SbloccaDocumento(m_contesto, QStringLiteral("O"), annoLock, numLock);
    return true;
}

// Expects `rsRighe` on its first record. The loop has no MoveNext of its own because RigaOrdine
// moves the cursor, by one record or by a whole group of levels.
void DisaggiornamentoProvenienza::RigheOrdine(const QString& rsRighe, const Causali& causali)
{
    const auto riga = [&](const QString& colonna) { return m_rs->Value(rsRighe, colonna); };
    // With no rows to undo nothing is written here, and the caller still takes the order on to
    // "M".
    if (m_rs->Eof(rsRighe)) return;
    // The order's rows, opened once; each undone row is found by its link.
    const QVariant annoOrdine = riga(QStringLiteral("OrdVenDett.Anno"));
    const QVariant numOrdine = riga(QStringLiteral("OrdVenDett.NumRif"));
    // A single updatable recordset serves all the rows, so two document rows made from the same
    // order row add up: with QtaEvasa 10 and rows of 3 and 4, the first leaves 7 and the second
    // starts from 7 and leaves 3.
    const QString rsRiga = Apri(QStringLiteral("Select OrdVenDett.* from OrdVenDett") + QStringLiteral(" WHERE Anno= ")
                                    + m_contesto.Lit(annoOrdine, TipoIntero) + QStringLiteral(" AND NumRif=")
                                    + m_contesto.Lit(numOrdine, TipoLungo),
                                RsAggiornabile);
    try {
        while (!m_rs->Eof(rsRighe)) {
            const QVariant rigaOrdine = riga(QStringLiteral("OrdVenDett.RigLiv"));
            // Besides checking that the row exists, the search makes it the current row of
            // `rsRiga`, which RigaOrdine edits. The rows query had found this order row, so a miss
            // means it was deleted in the meantime; the error rolls the whole order back.
            if (!m_rs->FindFirst(rsRiga, QStringLiteral("RigLiv = ") + m_contesto.Lit(rigaOrdine, TipoLungo)))
                throw ErroreRuntime(3021, QStringLiteral("La riga %1 dell'ordine n.rif %2 anno %3 non esiste più")
                                              .arg(rigaOrdine.toString(), numOrdine.toString(), annoOrdine.toString()));
            RigaOrdine(rsRighe, rsRiga, causali);
        }
    } catch (const ErroreRuntime&) {
        m_rs->Close(rsRiga);
        throw;
    }
    m_rs->Close(rsRiga);
}

// The undone document row under the current row of `rsRighe` given back to
// the order row `rsRiga` stands on (or to its level rows), with the
// commitments; `rsRighe` moves past the document row.
void DisaggiornamentoProvenienza::RigaOrdine(const QString& rsRighe, const QString& rsRiga, const Causali& causali)
{
    // Reads the row current at the moment of the call, so the same expression gives new values
    // once `rsRighe` has moved.
    const auto riga = [&](const QString& colonna) { return m_rs->Value(rsRighe, colonna); };
    const auto importo = [](const QVariant& valore) { return UtilComuni::ConvCurrency(valore); };
    const QString& d = m_famiglia.Dettagli;
    const QString& l = m_famiglia.Livelli;
    // The commitment of the current row of the rows query, from the order row or level just written.
    const auto impegno = [&](const QString& rs, bool livello, Currency prima, Currency resa, bool eraChiusa) {
        // To be called after the Update and before `rsRighe` moves. The delivered quantity after
        // the change is read from the record `rs`, while the earlier quantity and the closed flag
        // come as arguments because the record no longer holds them.
        RigaImpegno r;
        r.anno = UtilComuni::ConvIntero(riga(QStringLiteral("OrdVenDett.Anno")));
        r.magazzino = riga(QStringLiteral("OrdVenTest.MagazzProv")).toString();
        r.articolo = riga(QStringLiteral("OrdVenDett.Articolo")).toString();
        if (livello) {
            r.livello1 = riga(QStringLiteral("OrdVenLiv.Livello1")).toString();
            r.livello2 = riga(QStringLiteral("OrdVenLiv.Livello2")).toString();
        }
        r.qtaOrdinata = importo(m_rs->Value(rs, QStringLiteral("Qta")));
        r.qtaEvasaDopo = importo(m_rs->Value(rs, QStringLiteral("QtaEvasa")));
        r.qtaEvasaPrima = prima;
        r.qtaResa = resa;
        r.valEuro = importo(m_rs->Value(rs, QStringLiteral("ValEuro")));
        r.valLire = importo(m_rs->Value(rs, QStringLiteral("ValLire")));
        r.chiusa = eraChiusa;
        r.tipoIva = riga(QStringLiteral("TabIva.TipoIva")).toString();
        r.aliquota = UtilComuni::ConvDouble(riga(QStringLiteral("TabIva.Aliquota")));
        r.prezziIvati = riga(QStringLiteral("OrdVenTest.PrezziIvati")).toString();
        r.artMag = riga(QStringLiteral("Articoli.ArtMag")).toString();
        r.carScar = causali.carScar;
        // Only a row without levels passes on the bill-of-materials causal and its warehouse; for
        // a level both fields keep their initial value.
        if (!livello) {
            r.causaleDiBa = causali.causaleDiBa;
            r.magScaricoComp = causali.magScaricoComp;
        }
        AggImpegniArticolo(m_contesto, r);
    };

    const Currency prima = importo(m_rs->Value(rsRiga, QStringLiteral("QtaEvasa")));
    const Currency resa = importo(riga(d + QStringLiteral(".QtaProv")));
    // Levels are used only if the order row has one with a Livello1 and m_gesTaglie is "S";
    // otherwise the quantity is given back on the order row itself.
    const bool livelli =
        !riga(QStringLiteral("OrdVenLiv.Livello1")).toString().isEmpty() && Uguale(m_gesTaglie, QStringLiteral("S"));
    if (!livelli) {
        const bool descrittiva = Uguale(m_rs->Value(rsRiga, QStringLiteral("TipoRiga")), QStringLiteral("D"));
        // A descriptive row goes to zero whatever the document took. For the others, 10 delivered
        // and 4 given back leaves 6 and state "P"; giving back all 10 leaves zero and an empty
        // state.
        const Currency dopo = descrittiva ? Currency() : prima - resa;
        // Must be read before the Edit below, which overwrites StatoRiga.
        const bool eraChiusa = Uguale(m_rs->Value(rsRiga, QStringLiteral("StatoRiga")), QStringLiteral("E"));
        m_rs->Edit(rsRiga);
        m_rs->SetValue(rsRiga, QStringLiteral("QtaEvasa"), dopo.toVariant());
        m_rs->SetValue(rsRiga, QStringLiteral("StatoRiga"), dopo.isZero() ? TestoVuoto() : QStringLiteral("P"));
        m_rs->Update(rsRiga);
        impegno(rsRiga, false, prima, resa, eraChiusa);
        m_rs->MoveNext(rsRighe);
    } else {
        // The key of the group: the loop takes consecutive records as long as they point to this
        // same order row. The first one is taken without a test, since the key comes from it.
        const QVariant rigLiv = riga(QStringLiteral("OrdVenLiv.RigLiv"));
        Currency somma;
        do {
            const Currency resaLivello = importo(riga(l + QStringLiteral(".QtaProv")));
            // The sum of the level quantities, not the document row's own QtaProv, is what the
            // order row loses in StatoRigaDaLivelli.
            somma += resaLivello;
            const QString rsLivello = Apri(QStringLiteral("SELECT OrdVenLiv.*") + QStringLiteral(" From OrdVenLiv")
                                               + QStringLiteral(" WHERE") + QStringLiteral(" OrdVenLiv.Anno=")
                                               + m_contesto.Lit(riga(QStringLiteral("OrdVenDett.Anno")), TipoIntero)
                                               + QStringLiteral(" AND OrdVenLiv.NumRif=")
                                               + m_contesto.Lit(riga(QStringLiteral("OrdVenDett.NumRif")), TipoLungo)
                                               + QStringLiteral(" AND OrdVenLiv.RigLiv=")
                                               + m_contesto.Lit(riga(QStringLiteral("OrdVenLiv.RigLiv")), TipoLungo)
                                               + QStringLiteral(" AND OrdVenLiv.Livello1=")
                                               + m_contesto.Lit(riga(QStringLiteral("OrdVenLiv.Livello1")), TipoTesto)
                                               + QStringLiteral(" AND OrdVenLiv.Livello2=")
                                               + m_contesto.Lit(riga(QStringLiteral("OrdVenLiv.Livello2")), TipoTesto),
                                           RsAggiornabile);
            const Currency primaLivello = importo(m_rs->Value(rsLivello, QStringLiteral("QtaEvasa")));
            const bool eraChiusa = Uguale(m_rs->Value(rsLivello, QStringLiteral("StatoRiga")), QStringLiteral("E"));
            // With 5 delivered on this level and 2 given back, 3 remain and the state is "P"; with
            // 5 given back, or more, the state is emptied.
            const Currency dopo = primaLivello - resaLivello;
            m_rs->Edit(rsLivello);
            m_rs->SetValue(rsLivello, QStringLiteral("QtaEvasa"), dopo.toVariant());
            m_rs->SetValue(rsLivello, QStringLiteral("StatoRiga"),
                           dopo <= Currency() ? TestoVuoto() : QStringLiteral("P"));
            m_rs->Update(rsLivello);
            // Called while `rsLivello` is still open and `rsRighe` still stands on this level,
            // since it reads from both.
            impegno(rsLivello, true, primaLivello, resaLivello, eraChiusa);
            m_rs->Close(rsLivello);
            m_rs->MoveNext(rsRighe);
        } while (!m_rs->Eof(rsRighe) && riga(QStringLiteral("OrdVenLiv.RigLiv")) == rigLiv);
        // The loop ends one record past the group, at the end or on the next order row. Stepping
        // back puts `rsRighe` on a record of this group, from which StatoRigaDaLivelli takes the
        // order key; the MoveNext after it returns to where the loop stopped, so no record is
        // skipped or handled twice.
        if (m_rs->Eof(rsRighe))
            m_rs->MoveLast(rsRighe);
        else
            m_rs->MovePrevious(rsRighe);
        StatoRigaDaLivelli(rsRiga, rsRighe, somma);
        m_rs->MoveNext(rsRighe);
    }
}

// Takes the order row's state from its levels as they now stand in the table, so every level of
// the group must be written first. `resa` is the total given back by those levels.
void DisaggiornamentoProvenienza::StatoRigaDaLivelli(const QString& rsRigaOrdine, const QString& rsRighe, Currency resa)
{
    const auto riga = [&](const QString& colonna) { return m_rs->Value(rsRighe, colonna); };
    // Only whether an open level row is left: the key alone is read.
    const QString nome = Apri(
        QStringLiteral("SELECT OrdVenLiv.RigLiv") + QStringLiteral(" From OrdVenLiv") + QStringLiteral(" WHERE")
            + QStringLiteral(" OrdVenLiv.Anno=") + m_contesto.Lit(riga(QStringLiteral("OrdVenDett.Anno")), TipoIntero)
            + QStringLiteral(" AND OrdVenLiv.NumRif=")
            + m_contesto.Lit(riga(QStringLiteral("OrdVenDett.NumRif")), TipoLungo)
            + QStringLiteral(" AND OrdVenLiv.RigLiv=")
            + m_contesto.Lit(riga(QStringLiteral("OrdVenDett.RigLiv")), TipoLungo)
            + QStringLiteral(" AND (Ordvenliv.StatoRiga=") + m_contesto.Lit(QStringLiteral("E"), TipoTesto)
            + QStringLiteral(" OR Ordvenliv.StatoRiga=") + m_contesto.Lit(QStringLiteral("P"), TipoTesto)
            + QStringLiteral(")"),
        RsSolaLettura);
    // A level still at "E" or "P" makes the row "P", even if the row was "E" before. Example: two
    // levels delivered for 5 and 3, and only the 5 given back: the second is still "E", so the row
    // becomes "P" with 3 delivered.
    const QString stato = m_rs->NoRecords(nome) ? TestoVuoto() : QStringLiteral("P");
    m_rs->Close(nome);
    // `rsRigaOrdine` must still stand on the row that RigheOrdine found: both the read and the
    // Edit act on its current row.
    const Currency evasa = UtilComuni::ConvCurrency(m_rs->Value(rsRigaOrdine, QStringLiteral("QtaEvasa"))) - resa;
    m_rs->Edit(rsRigaOrdine);
    m_rs->SetValue(rsRigaOrdine, QStringLiteral("QtaEvasa"), evasa.toVariant());
    m_rs->SetValue(rsRigaOrdine, QStringLiteral("StatoRiga"), stato);
    m_rs->Update(rsRigaOrdine);
}

// Needs a header record in `rsTesta`, which the caller has checked. Only rows with TipoRiga "A" or
// "M" count, so a descriptive row does not keep the order in progress.
void DisaggiornamentoProvenienza::StatoTestataOrdine(const QString& rsTesta)
{
    // Only whether an open row is left: the key alone is read.
    const QString nome =
        Apri(QStringLiteral("Select OrdVenDett.RigLiv") + QStringLiteral(" from OrdVenDett")
                 + QStringLiteral(" Where OrdVenDett.Anno = ")
                 + m_contesto.Lit(m_rs->Value(rsTesta, QStringLiteral("Anno")), TipoIntero)
                 + QStringLiteral(" AND OrdVenDett.NumRif = ")
                 + m_contesto.Lit(m_rs->Value(rsTesta, QStringLiteral("NumRif")), TipoLungo)
                 + QStringLiteral(" AND (OrdVenDett.TipoRiga= ") + m_contesto.Lit(QStringLiteral("A"), TipoTesto)
                 + QStringLiteral(" OR OrdVenDett.TipoRiga= ") + m_contesto.Lit(QStringLiteral("M"), TipoTesto)
                 + QStringLiteral(") AND (OrdVenDett.StatoRiga=") + m_contesto.Lit(QStringLiteral("E"), TipoTesto)
                 + QStringLiteral(" OR OrdVenDett.StatoRiga =") + m_contesto.Lit(QStringLiteral("P"), TipoTesto)
                 + QStringLiteral(")"),
             RsSolaLettura);
    // The header ends either empty or at "P", not at "E": one counted row still at "E" or "P" is
    // enough for "P", and with none left the order is back to having nothing delivered.
    const QString stato = m_rs->NoRecords(nome) ? TestoVuoto() : QStringLiteral("P");
    m_rs->Close(nome);
    m_rs->Edit(rsTesta);
    m_rs->SetValue(rsTesta, QStringLiteral("Stato"), stato);
    m_rs->Update(rsTesta);
}
