// Times the Passepartout export's first extraction on the generated export
// company (bench/exports/generaesportazioni.h) against plain SQL that reads
// the customers of the invoices, their co-holders, the invoice and the
// payment movements, lays out the lines of the three files and writes its
// own files (bench/exports/passepartoutsemplice.h), and marks the movements
// with one statement. Each measure runs in a child process on a fresh copy
// of the company; prints both times, the ratio and the peak memories. The
// files of the run and those of the plain SQL must be the same byte for
// byte: a file that differs is printed, with the first byte that differs,
// and ends the bench with 1; "--guasto-di-prova" changes one byte of the
// run's register file, which the comparison must find. Runs on SQLite, and
// on PostgreSQL too when CARDELLO_ODBC_CONNECT names a server.
//
//   bench_passepartout [movimenti=100000] [fatture=20000] [--guasto-di-prova]

#include "bench/exports/misuraprocesso.h"
#include "bench/exports/passepartoutsemplice.h"
#include "bench/purge/aziendebench.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <cstdio>

namespace {

constexpr int kAnno = 2024;
const QStringList kPrefissi{"rubr_", "pnt1_", "pnr1_"};
const QString kIdAzienda = QStringLiteral("1");

QString Data(Dialetto d)
{
    return UtilComuni::ValoreSql(QDate(kAnno, 12, 31), TipoData, d);
}

// The three files of a run into `cartella`.
QStringList File(const QString& cartella)
{
    QStringList file;
    for (const QString& prefisso : kPrefissi) file << cartella + u'/' + prefisso + QStringLiteral("000001.CSV");
    return file;
}

// The plain side: its own three files, then the marks of the selected
// movements of the two kinds in one statement.
void Sql(AziendaMisurata& azienda, const QString& cartella)
{
    EsportazioniSemplici::Passepartout(azienda.Contesto(), QDate(kAnno, 12, 31), cartella, kIdAzienda);
    DbAzienda& db = azienda.Db();
    db.BeginTrans(azienda.Connessione());
    db.Execute(
        azienda.Connessione(),
        QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where Trasferito Is Null And DataDoc <= ")
            + Data(db.DialettoConn(azienda.Connessione()))
            + QStringLiteral(" And Causale In (Select Causale From Causali Where TipoReg = 'V' Or TipoReg Is Null)"));
    db.CommitTrans(azienda.Connessione());
}

void Misura(const QString& base, const QStringList& argomenti)
{
    MisuraRunOSql(
        base, argomenti,
        [](AziendaMisurata& azienda, const QString& cartella) {
            AvanzamentoNullo avanzamento;
            SelezionePassepartout s;
            s.estrazione.finoAData = QDate(kAnno, 12, 31);
            s.cartella = cartella + u'/';
            s.idAzienda = kIdAzienda;
            EsportazionePassepartout(azienda.Contesto(), avanzamento).Esegui(s);
        },
        Sql);
}

bool Confronta(AziendaBench& azienda, const QStringList& argomenti)
{
    CreaAziendaEsportazioni(azienda, kAnno, argomenti);
    const double movimenti = argomenti.value(0, QStringLiteral("100000")).toDouble();
    return ConfrontaRunESql(azienda, QStringLiteral("Passepartout"), movimenti, File);
}

}  // namespace

int main(int argc, char** argv)
{
    return MainConfronto(
        argc, argv, "Esportazione Passepartout contro l'SQL semplice che scrive i propri file.",
        {{QStringLiteral("movimenti"), QStringLiteral("100000")}, {QStringLiteral("fatture"), QStringLiteral("20000")}},
        Misura, Confronta, "cambia un byte del file del lavoro");
}
