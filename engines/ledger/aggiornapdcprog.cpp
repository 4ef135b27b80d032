#include "engines/ledger/aggiornapdcprog.h"

#include "engines/ledger/anagrafichecontabili.h"
#include "engines/ledger/letterali.h"
#include "frame/arith/impostazioni_arith.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/dbazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QStringList>

namespace {

// The column a row moves and the sign of its amount there.
struct Movimento {
    QString colonna;
    Currency importo;
};

Movimento MovimentoDi(const RigaProgressivi& riga)
{
    const bool dare = StessoCodice(riga.dareAvere, "D");
    if (StessoCodice(riga.tipoCausale, "AP"))
        return {QStringLiteral("SaldoIniziale"), dare ? riga.importo : -riga.importo};
    return {dare ? QStringLiteral("ProgrDare") : QStringLiteral("ProgrAvere"), riga.importo};
}

QString Somma(const QString& colonna, const QString& addendo)
{
    return QStringLiteral("ROUND(COALESCE(PdcProg.%1, 0) + %2, %3)").arg(colonna, addendo).arg(giDecImportiDitta);
}

}  // namespace

RigaProgressivi RigaProgressiviDi(const RecDat& rd, const QString& nome, const QString& tipoCausale)
{
    const auto valore = [&](const char* colonna) { return rd.Value(nome, QLatin1String(colonna)); };
    RigaProgressivi riga;
    riga.anno = UtilComuni::ConvIntero(valore("Anno"));
    riga.tipoPartita = valore("TipoPartita").toString();
    riga.gruppo = valore("GruppoPartita").toString();
    riga.mastro = valore("MastroPartita").toString();
    riga.conto = valore("ContoPartita").toString();
    riga.dareAvere = valore("DareAvere").toString();
    riga.importo = UtilComuni::ConvCurrency(valore("Importo"));
    riga.tipoCausale = tipoCausale;
    return riga;
}

void AggiornaPdcProg(const ContestoAzienda& contesto, const RigaProgressivi& riga, const QDate& dataReg)
{
    const Letterali l(contesto.dialetto);
    const Movimento m = MovimentoDi(riga);
    const QString importo = l.Valuta(QVariant::fromValue(m.importo));
    const QString data = l.Data(dataReg.isValid() ? QVariant(dataReg) : QVariant());
    const auto importoIn = [&](const char* colonna) {
        return m.colonna == QLatin1String(colonna) ? QStringLiteral("ROUND(%1, %2)").arg(importo).arg(giDecImportiDitta)
                                                   : QStringLiteral("0");
    };
    const QString sql =
        QStringLiteral(
            "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto,"
            " SaldoIniziale, ProgrDare, ProgrAvere, UltAgg) VALUES (")
        + QStringList{l.Intero(riga.anno),    l.Testo(riga.tipoPartita), l.Testo(riga.gruppo),
                      l.Testo(riga.mastro),   l.Testo(riga.conto),       importoIn("SaldoIniziale"),
                      importoIn("ProgrDare"), importoIn("ProgrAvere"),   data}
              .join(QStringLiteral(", "))
        + QStringLiteral(") ON CONFLICT (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) DO UPDATE SET ")
        + m.colonna + QStringLiteral(" = ") + Somma(m.colonna, importo)
        + QStringLiteral(
            ", UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg"
            " THEN excluded.UltAgg ELSE PdcProg.UltAgg END");
    contesto.db->Execute(contesto.connessione, sql);
}

void StornaPdcProg(const ContestoAzienda& contesto, const RigaProgressivi& riga)
{
    const Letterali l(contesto.dialetto);
    const Movimento m = MovimentoDi(riga);
    const QString storno = l.Valuta(QVariant::fromValue(-m.importo));
    const QString sql = QStringLiteral("UPDATE PdcProg SET ") + m.colonna + QStringLiteral(" = ")
                        + Somma(m.colonna, storno) + QStringLiteral(" WHERE Anno = ") + l.Intero(riga.anno)
                        + QStringLiteral(" AND PartTipo = ") + l.Testo(riga.tipoPartita)
                        + QStringLiteral(" AND CoPartGruppo = ") + l.Testo(riga.gruppo)
                        + QStringLiteral(" AND CoPartMastro = ") + l.Testo(riga.mastro)
                        + QStringLiteral(" AND CoPartConto = ") + l.Testo(riga.conto);
    contesto.db->Execute(contesto.connessione, sql);
}
