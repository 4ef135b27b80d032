#include "bench/ledger/trasferimentosql.h"

#include "frame/arith/impostazioni_arith.h"
#include "frame/core/globali.h"

#include <cmath>

// "(columns) SELECT columns" of a table, with %1 standing for NumReg in the SELECT.
QString Colonne(DbAzienda& db, const QString& conn, const QString& tabella)
{
    QStringList nomi, valori;
    for (const CampoTabella& campo : db.Campi(conn, tabella)) {
        nomi << campo.nome;
        valori << (campo.nome.compare(QLatin1String("NumReg"), Qt::CaseInsensitive) == 0 ? QStringLiteral("%1")
                                                                                         : campo.nome);
    }
    return QStringLiteral("(%1) SELECT %2").arg(nomi.join(u','), valori.join(u','));
}

// The open items of a registration as the engine writes them: one row per
// instalment of its payment terms, with the same columns, the customer row
// (RigReg 1) and the header giving the references (a bank, current
// account, order bank or tender code left out written as the empty text, as
// the engine writes it); due date, instalment and amounts computed in C++
// from the terms read once per run.
QString ScadenzaSql(int anno, long numRegSorgente, long numReg, int rata, const RataSql& r, const TerminiSql& termini)
{
    const QString importo = QString::number(r.importo, 'f', 2);
    return QStringLiteral(
               "INSERT INTO Scadenze (Anno, NumProg, Tipo, GruppoScad, MastroScad, ContoScad, DataScad, Pagamento,"
               " PagTipo, BancaCF, CCorrente, NumReg, AnnoReg, Prefisso, NumDoc, DataDoc, PreProt, NumProt, DataProt,"
               " Causale, Rata, Moneta, Cambio, RagRB, EntrataUscita, ImportoScad, ImportoScadLire, ImportoScadEuro,"
               " ImportoFatt, ImpPagato, Insoluto, Manuale, CIG, CUP)"
               " SELECT d.Anno, (SELECT COALESCE(MAX(NumProg), 0) + 1 FROM Scadenze WHERE Anno = %1), d.TipoPartita,"
               " d.GruppoPartita, d.MastroPartita, d.ContoPartita, %4, t.Pagamento, %5, COALESCE(t.Banca, ''),"
               " COALESCE(p.CCorrente, ''), %3, d.Anno, t.PreDoc, t.NumDoc, t.DataDoc, t.PreProt, t.NumProt,"
               " t.DataProt, t.Causale, %6, t.Moneta, t.Cambio, COALESCE(t.RagRB, ''), 'E', %7, %8, %7, d.Importo, 0,"
               " 'N', 'N', COALESCE(t.CIG, ''), COALESCE(t.CUP, '')"
               " FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg"
               " LEFT JOIN PianoConti p ON p.Gruppo = d.GruppoPartita AND p.Mastro = d.MastroPartita"
               " AND p.Conto = d.ContoPartita WHERE d.Anno = %1 AND d.NumReg = %2 AND d.RigReg = 1")
        .arg(anno)
        .arg(numRegSorgente)
        .arg(numReg)
        .arg(UtilComuni::ValoreSql(r.data, TipoData), UtilComuni::ValoreSql(termini.pagTipo, TipoTesto))
        .arg(rata)
        .arg(importo, QString::number(std::round(r.importo * 1936.27), 'f', 0));
}

namespace {

// One registration of the plain transfer, in one transaction: `reg` gives its
// number, payment code, document date, the customer row's amount and the
// customer's excluded months with their days of the next month.
void RegistrazioneSql(Copia& c, int anno, const QVariantList& reg, const QStringList& copie,
                      const QHash<QString, TerminiSql>& termini)
{
    const QString chiave = QStringLiteral(" WHERE Anno = %1 AND NumReg = %2");
    const long k = reg[0].toLongLong();
    c.db.BeginTrans(c.conn);
    const long n =
        c.Numero(QStringLiteral("SELECT COALESCE(MAX(NumReg), 0) + 1 FROM MovPnTes WHERE Anno = %1").arg(anno));
    const QString sorgente = chiave.arg(anno).arg(k);
    for (const QString& copia : copie) c.Esegui(copia.arg(n) + sorgente);
    c.Esegui(QStringLiteral(
                 "INSERT INTO PdcProg (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto, SaldoIniziale, "
                 "ProgrDare,"
                 " ProgrAvere, UltAgg) SELECT d.Anno, d.TipoPartita, d.GruppoPartita, d.MastroPartita, d.ContoPartita, "
                 "0,"
                 " CASE WHEN d.DareAvere = 'D' THEN d.Importo ELSE 0 END, CASE WHEN d.DareAvere = 'D' THEN 0 ELSE "
                 "d.Importo END,"
                 " t.DataReg FROM MovPnDettFatt d JOIN MovPnTesFatt t ON t.Anno = d.Anno AND t.NumReg = d.NumReg"
                 " WHERE d.Anno = %1 AND d.NumReg = %2"
                 " ON CONFLICT (Anno, PartTipo, CoPartGruppo, CoPartMastro, CoPartConto) DO UPDATE SET"
                 " ProgrDare = ROUND(PdcProg.ProgrDare + excluded.ProgrDare, 2),"
                 " ProgrAvere = ROUND(PdcProg.ProgrAvere + excluded.ProgrAvere, 2),"
                 " UltAgg = CASE WHEN PdcProg.UltAgg IS NULL OR PdcProg.UltAgg < excluded.UltAgg THEN excluded.UltAgg"
                 " ELSE PdcProg.UltAgg END")
                 .arg(anno)
                 .arg(k));
    const TerminiSql& t = termini[reg[1].toString().toUpper()];
    const MesiEsclusiSql esclusi{reg[4].toInt(), reg[5].toInt(), reg[6].toInt(), reg[7].toInt()};
    const QList<RataSql> rate = RateSql(t, reg[2].toDate(), reg[3].toDouble(), esclusi);
    for (int rata = 1; rata <= rate.size(); ++rata) c.Esegui(ScadenzaSql(anno, k, n, rata, rate[rata - 1], t));
    c.Esegui(QStringLiteral("DELETE FROM MovPnDettFatt") + sorgente);
    c.Esegui(QStringLiteral("DELETE FROM MovPnIvaFatt") + sorgente);
    c.db.CommitTrans(c.conn);
}

}  // namespace

// The plain SQL of the transfer: per registration, in one transaction, the
// renumbered copies, the progressives, the open items of its payment terms
// and the source deletes. The registrations, with what the instalments are
// worked out from (payment code, document date, the customer row's amount,
// the excluded months of the customer's account), are read a page at a time
// in number order, as the run reads its headers, so that memory does not grow
// with the year; the payment terms are read once.
void TrasferimentoSql(Copia& c, int anno)
{
    const std::pair<const char*, const char*> tabelle[] = {
        {"MovPnTes", "MovPnTesFatt"}, {"MovPnDett", "MovPnDettFatt"}, {"MovPnIva", "MovPnIvaFatt"}};
    QStringList copie;
    for (const auto& [destinazione, origine] : tabelle)
        copie << QStringLiteral("INSERT INTO %1 ").arg(QLatin1String(destinazione))
                     + Colonne(c.db, c.conn, QLatin1String(origine))
                     + QStringLiteral(" FROM %1").arg(QLatin1String(origine));
    const QHash<QString, TerminiSql> termini = LeggiTerminiSql(c.db, c.conn);
    constexpr int Pagina = 500;
    long ultima = 0;
    for (bool altre = true; altre;) {
        const QList<QVariantList> pagina =
            c.Righe(QStringLiteral("SELECT t.NumReg, t.Pagamento, t.DataDoc, d.Importo, COALESCE(p.MeseNoEf1, 0),"
                                   " COALESCE(p.MeseNoEf2, 0), COALESCE(p.GioMesSucc1, 0),"
                                   " COALESCE(p.GioMesSucc2, 0) FROM MovPnTesFatt t JOIN"
                                   " MovPnDettFatt d ON d.Anno = t.Anno AND d.NumReg = t.NumReg AND d.RigReg = 1"
                                   " LEFT JOIN PianoConti p ON p.Gruppo = d.GruppoPartita"
                                   " AND p.Mastro = d.MastroPartita AND p.Conto = d.ContoPartita"
                                   " WHERE t.Anno = %1 AND t.NumReg > %2 ORDER BY t.NumReg LIMIT %3")
                        .arg(anno)
                        .arg(ultima)
                        .arg(Pagina));
        altre = pagina.size() == Pagina;
        for (const QVariantList& reg : pagina) RegistrazioneSql(c, anno, reg, copie, termini);
        if (!pagina.isEmpty()) ultima = pagina.last()[0].toLongLong();
    }
    c.Esegui(QStringLiteral("DELETE FROM MovPnTesFatt WHERE Anno = %1").arg(anno));
}

void InstallaMenuBench(MenuProva& menu, int anno, const QString& contFatt)
{
    const QString a = QString::number(anno);
    menu.utente = QStringLiteral("BENCH");
    menu.parametri = {{"CoGe.AnnoCorr", a},
                      {"CoGe.DataInizCont", QStringLiteral("01/01/") + a},
                      {"CoGe.DataFineCont", QStringLiteral("31/12/") + a},
                      {"CoGe.ApertoPrec", "N"},
                      {"Coge.Azzera", "S"},
                      {"Fat.ContFatt", contFatt},
                      {"Fat.FattCreaScad", "N"}};
    ggMenuClient = &menu;
    gsMonetaDitta = gsCodEuro = QStringLiteral("EUR");
    giDecImportiDitta = giDecImportiEuro = 2;
}
