#include "engines/ledger/decontabmovpn.h"

#include "engines/ledger/aggiornapdcprog.h"
#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/tabelleprimanota.h"
#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "platform/data/recdat.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <optional>

namespace {

QString Chiave(const QString& tabella, int anno, long numReg)
{
    return QStringLiteral(" where ") + tabella + QStringLiteral(".Anno=") + UtilComuni::ValoreSql(anno, TipoIntero)
           + QStringLiteral(" and ") + tabella + QStringLiteral(".NumReg=")
           + UtilComuni::ValoreSql(static_cast<qlonglong>(numReg), TipoLungo);
}

// Takes every row of the movement out of the progressives of its account.
void StornaProgressivi(const ContestoAzienda& contesto, const TabellePrimaNota& t, int anno, long numReg)
{
    RecDat rd;
    const QString testata = rd.Open(*contesto.db, contesto.connessione, QString(),
                                    QStringLiteral("Select Causale from ") + t.testate + Chiave(t.testate, anno, numReg),
                                    false, RsSolaLettura);
    const QString tipoCausale =
        rd.NoRecords(testata)
            ? QString()
            : LeggiDatiCausale(contesto, rd.Value(testata, QStringLiteral("Causale")).toString()).TipoCausale;
    const QString righe = rd.Open(*contesto.db, contesto.connessione, QString(),
                                  QStringLiteral("Select Anno, TipoPartita, GruppoPartita, MastroPartita, ContoPartita,"
                                                 " DareAvere, Importo from ")
                                      + t.righe + Chiave(t.righe, anno, numReg),
                                  false, RsSolaLettura);
    for (; !rd.Eof(righe); rd.MoveNext(righe)) {
        const auto valore = [&](const char* colonna) { return rd.Value(righe, QLatin1String(colonna)); };
        RigaProgressivi riga;
        riga.anno = UtilComuni::ConvIntero(valore("Anno"));
        riga.tipoPartita = valore("TipoPartita").toString();
        riga.gruppo = valore("GruppoPartita").toString();
        riga.mastro = valore("MastroPartita").toString();
        riga.conto = valore("ContoPartita").toString();
        riga.dareAvere = valore("DareAvere").toString();
        riga.importo = UtilComuni::ConvCurrency(valore("Importo"));
        riga.tipoCausale = tipoCausale;
        StornaPdcProg(contesto, riga);
    }
}

}  // namespace

bool CancellaMovPn(const QString& psTabella, int piAnno, long plNumReg, long& plNumErr, QString& psErr)
{
    try {
        const ContestoAzienda contesto = ContestoAzienda::Corrente();
        contesto.db->Execute(contesto.connessione,
                             QStringLiteral("Delete from ") + psTabella + Chiave(psTabella, piAnno, plNumReg));
        return true;
    } catch (const ErroreRuntime& errore) {
        plNumErr = UtilComuni::NumeroErrore(errore.numero());
        psErr = errore.descrizione();
        return false;
    }
}

bool DeContabMovPn(int piAnno, long plNumReg, long& plNumErr, QString& psErr, bool pbTransazioneEsterna,
                   bool pbCancTestata, const QString& psTipoMov)
{
    plNumErr = 0;
    psErr.clear();
    const TabellePrimaNota t = TabellePrimaNota::DiTipo(psTipoMov);
    if (!t.Valide()) {
        plNumErr = 5;
        psErr = QStringLiteral("Tipo di movimento di prima nota sconosciuto: ") + psTipoMov;
        return false;
    }
    try {
        const ContestoAzienda contesto = ContestoAzienda::Corrente();
        std::optional<Transazione> transazione;
        if (!pbTransazioneEsterna) transazione.emplace(contesto.db, contesto.connessione);
        if (StessoCodice(psTipoMov, "N")) StornaProgressivi(contesto, t, piAnno, plNumReg);
        if (!CancellaMovPn(t.iva, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (!CancellaMovPn(t.righe, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (pbCancTestata && !CancellaMovPn(t.testate, piAnno, plNumReg, plNumErr, psErr)) return false;
        if (transazione) transazione->Conferma();
        return true;
    } catch (const ErroreRuntime& errore) {
        plNumErr = UtilComuni::NumeroErrore(errore.numero());
        psErr = errore.descrizione();
        return false;
    }
}
