/*
 * Reads single rows of the ledger causals and the chart of accounts and turns their columns into
 * strings and yes/no answers. Each reader writes its codes into the SQL as literals, opens it on a
 * recordset of its own and tests for an empty result before taking a column. An error in
 * LeggiDatiCausale passes to its caller, while LeggiCausale and ContoBeneServizio show it and
 * still return a value.
 */
#include "engines/ledger/anagrafichecontabili.h"

#include "frame/core/contestoazienda.h"
#include "frame/messages/msgerrori.h"
#include "platform/data/recdat.h"
#include "platform/data/ripristinoperistruzione.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// Opens a read-only query; the caller reads its first row.
QString Apri(RecDat& rs, const ContestoAzienda& contesto, const QString& sql)
{
    // The name that Open returns is the one the caller must pass to NoRecords and Value on this
    // same RecDat.
    return rs.Open(*contesto.db, contesto.connessione, QString(), sql, false, RsSolaLettura);
}

QString Campo(const RecDat& rs, const QString& nome, const char* colonna)
{
    return rs.Value(nome, QLatin1String(colonna)).toString();
}

}  // namespace

// Just the first code is trimmed, so the second must come without outer blanks: " s " matches "S",
// while an empty code matches no flag letter.
bool StessoCodice(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

DatiCausale LeggiDatiCausale(const ContestoAzienda& contesto, const QString& causale)
{
    RecDat rs;
    const QString nome = Apri(rs, contesto,
                              QStringLiteral("Select TipoCausale, TipoReg, InValuta, RegInsoluto, CausRit, IntraCee,"
                                             " RevCharge, ImportNoCee, CausConcatenata from Causali where Causale = ")
                                  + contesto.Lit(causale, TipoTesto));
    DatiCausale dati;
    if (rs.NoRecords(nome)) return dati;
    dati.TipoCausale = Campo(rs, nome, "TipoCausale");
    dati.TipoReg = Campo(rs, nome, "TipoReg");
    dati.InValuta = Campo(rs, nome, "InValuta");
    dati.RegInsoluto = Campo(rs, nome, "RegInsoluto");
    dati.CausRit = Campo(rs, nome, "CausRit");
    dati.IntraCee = Campo(rs, nome, "IntraCee");
    dati.RevCharge = Campo(rs, nome, "RevCharge");
    dati.ImportNoCee = Campo(rs, nome, "ImportNoCee");
    dati.CausConcatenata = Campo(rs, nome, "CausConcatenata");
    return dati;
}

bool LeggiCausale(const ContestoAzienda& contesto, const QString& psCausale, bool& pbNonVendita, bool& pbSenzaCoPart)
{
    // Cleared before the read, so a missing causal or a failed Open gives false whatever the
    // caller's variables held.
    pbNonVendita = false;
    pbSenzaCoPart = false;
    try {
        // A failed read is reported and passed over: the transaction goes on.
        const RipristinoPerIstruzione ripristino;
        RecDat rs;
        const QString nome =
            Apri(rs, contesto,
                 QStringLiteral("Select * from causali Where Causale = ") + contesto.Lit(psCausale, TipoTesto));
        if (!rs.NoRecords(nome)) {
            // An empty TipoCausale differs from "V" too, so it counts as not a sales causal.
            pbNonVendita = !StessoCodice(Campo(rs, nome, "TipoCausale"), "V");
            pbSenzaCoPart = UtilComuni::Vuoto(rs.Value(nome, QStringLiteral("CoPartGruppo")));
        }
    } catch (const ErroreRuntime& errore) {
        // The recordset and the restore guard are locals of the try block, so both are already
        // destroyed when the message is shown.
        MsgErrfrm(errore);
    }
    return pbNonVendita;
}

bool ContoBeneServizio(const ContestoAzienda& contesto, const QString& psGruppo, const QString& psMastro,
                       const QString& psConto)
{
    try {
        // A failed read is reported and passed over: the transaction goes on.
        const RipristinoPerIstruzione ripristino;
        RecDat rs;
        const QString nome = Apri(rs, contesto,
                                  QStringLiteral("Select BeneServizio from Pianoconti Where Gruppo = ")
                                      + contesto.Lit(psGruppo, TipoTesto) + QStringLiteral(" And Mastro = ")
                                      + contesto.Lit(psMastro, TipoTesto) + QStringLiteral(" And Conto = ")
                                      + contesto.Lit(psConto, TipoTesto));
        return !rs.NoRecords(nome) && StessoCodice(Campo(rs, nome, "BeneServizio"), "C");
    } catch (const ErroreRuntime& errore) {
        MsgErrfrm(errore);
        return false;
    }
}
