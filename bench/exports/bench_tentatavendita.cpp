// Times the van-sales download of every table for one agent on the export
// company (bench/exports/generaesportazioni.h) topped up with that agent's
// customers, articles and prices (bench/exports/generatentatavendita.h),
// against plain SQL that reads the same rows (customers, articles, price
// lists, special prices and group discounts, one ordered query each) and
// writes the same bytes into the four files. Each measure runs in a child
// process on a fresh copy of the company; prints both times, the ratio and
// the peak memories. Runs on SQLite, and on PostgreSQL too when
// CARDELLO_ODBC_CONNECT names a server.
//
//   bench_tentatavendita [clienti=20000] [articoli=50000] [prezzi=200000]

#include "bench/exports/generaesportazioni.h"
#include "bench/exports/generatentatavendita.h"
#include "bench/exports/misuraprocesso.h"
#include "bench/purge/aziendebench.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

const QString kAgente = QStringLiteral("T01");
const QString kListinoPrincipale = QStringLiteral("1");
const QStringList kTabelle{"ANACLI", "ANAPRO", "ARTLIS", "SIATAB"};

QStringList File(const QString& cartella)
{
    QStringList file;
    for (const QString& tabella : kTabelle) file << cartella + u'/' + tabella + u'.' + kAgente;
    return file;
}

void Sql(AziendaMisurata& azienda, const QString& cartella, const QList<QByteArray>& attesi)
{
    QSqlDatabase sql = azienda.Sql();
    const Dialetto d = azienda.Db().DialettoConn(azienda.Connessione());
    const QString agente = QStringLiteral("'") + kAgente + QStringLiteral("'");
    const QString nessuno = UtilComuni::ValoreSql(QStringLiteral("~ç~"), TipoTesto, d);
    const QString clienti = QStringLiteral(
                                " Inner Join PianoConti On Sconti.Gruppo = PianoConti.Gruppo"
                                " And Sconti.Mastro = PianoConti.Mastro And Sconti.Conto = PianoConti.Conto"
                                " Where Sconti.Tipo = '3' And PianoConti.Agente1 = ")
                            + agente;
    LeggiRighe(sql,
               QStringLiteral("Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                              " PianoConti.Descrizione, PianoConti.Indirizzo, PianoConti.Localita, PianoConti.Pr,"
                              " PianoConti.PartIva, PianoConti.Pagamento, PianoConti.Categoria, PianoConti.Listino,"
                              " PianoConti.Fido, PianoConti.Telefono, PianoConti.Rischio, PianoConti.Zona,"
                              " PianoConti.CAP, PianoConti.PersRiferimento, PianoConti.CodFisc,"
                              " Pagamenti.Descrizione, Categorie.Descrizione From PianoConti"
                              " Left Join Pagamenti On PianoConti.Pagamento = Pagamenti.Pagamento"
                              " Left Join Categorie On PianoConti.Categoria = Categorie.Categoria"
                              " Where PianoConti.Tipo = '3' And PianoConti.Agente1 = ")
                   + agente + QStringLiteral(" Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"));
    LeggiRighe(sql, QStringLiteral("Select Articoli.Articolo, Articoli.Descrizione, Articoli.ArtGruppo,"
                                   " Articoli.ArtSottoGru, Articoli.ArtUM, Articoli.IvaVendite, ArtGruppi.Descrizione,"
                                   " TabIva.Iva, TabIva.Descrizione"
                                   " From Articoli Left Join ArtGruppi On Articoli.ArtGruppo = ArtGruppi.ArtGruppo"
                                   " Left Join TabIva On Articoli.IvaVendite = TabIva.Iva Order By Articoli.Articolo"));
    LeggiRighe(sql,
               QStringLiteral("Select Listino, Articolo, Prezzo From ArtListini Where DataFine = ")
                   + UtilComuni::ValoreSql(QDate(9999, 12, 31), TipoData, d)
                   + QStringLiteral(" And Listino In (Select Listino From PianoConti Where Tipo = '3' And (Listino = '")
                   + kListinoPrincipale + QStringLiteral("' Or Agente1 = ") + agente
                   + QStringLiteral(")) Order By Listino, Articolo, Livello1, Livello2, DataInizio"));
    LeggiRighe(sql, QStringLiteral("Select Sconti.Articolo, Sconti.Prezzo, Sconti.Gruppo, Sconti.Mastro, Sconti.Conto"
                                   " From Sconti Inner Join Articoli On Sconti.Articolo = Articoli.Articolo")
                        + clienti + QStringLiteral(" And Sconti.ArtGruppo = ") + nessuno
                        + QStringLiteral(" And Sconti.ArtSottoGru = ") + nessuno
                        + QStringLiteral(" And Sconti.Categoria = ") + nessuno
                        + QStringLiteral(" And Sconti.Prezzo <> 0 And (Sconti.Sconto Is Null Or Sconti.Sconto = '0')"
                                         " Order By Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.Articolo"));
    LeggiRighe(sql,
               QStringLiteral("Select Sconti.Sconto, Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.ArtGruppo,"
                              " Sconti.ArtSottoGru From Sconti")
                   + clienti + QStringLiteral(" And Sconti.ArtGruppo <> ") + nessuno
                   + QStringLiteral(" And Sconti.Categoria = ") + nessuno
                   + QStringLiteral(" And Sconti.Sconto <> '0' Order By Sconti.Gruppo, Sconti.Mastro, Sconti.Conto,"
                                    " Sconti.ArtGruppo, Sconti.ArtSottoGru, Sconti.Articolo"));
    const QStringList file = File(cartella);
    for (qsizetype i = 0; i < file.size(); ++i) ScriviFile(file[i], attesi[i]);
}

void Misura(const QString& base, const QStringList& argomenti)
{
    MisuraRunOSql(
        base, argomenti, File,
        [](AziendaMisurata& azienda, const QString& cartella) {
            AvanzamentoNullo avanzamento;
            ScaricoTentataVendita run(azienda.Contesto(), kListinoPrincipale, avanzamento);
            if (!run.Esegui({.agente = kAgente, .cartella = cartella})) {
                throw ErroreRuntime(0, QStringLiteral("Scarico non riuscito"));
            }
        },
        Sql);
}

bool Confronta(AziendaBench& azienda, const QStringList& argomenti)
{
    const int clienti = argomenti.value(0, QStringLiteral("20000")).toInt();
    const int articoli = argomenti.value(1, QStringLiteral("50000")).toInt();
    const int prezzi = argomenti.value(2, QStringLiteral("200000")).toInt();
    QElapsedTimer cronometro;
    cronometro.start();
    azienda.CreaCon([&](DbAzienda& db, const QString& conn) {
        GeneraAziendaEsportazioni(db, conn, 2024, 1000, 0);
        GeneraTentataVendita(db, conn, kAgente, clienti, articoli, prezzi);
    });
    std::printf("%s: agente di %d clienti, %d articoli e %d prezzi creato in %lld ms\n", qPrintable(azienda.Motore()),
                clienti, articoli, prezzi, static_cast<long long>(cronometro.elapsed()));
    // The records written: customers, articles and prices.
    return ConfrontaRunESql(azienda, QStringLiteral("Tentata vendita"), clienti + articoli + prezzi, File);
}

}  // namespace

int main(int argc, char** argv)
{
    return MainConfronto(argc, argv,
                         "Scarico per la tentata vendita di un agente contro l'SQL semplice che scrive gli stessi "
                         "file.",
                         {{QStringLiteral("clienti"), QStringLiteral("20000")},
                          {QStringLiteral("articoli"), QStringLiteral("50000")},
                          {QStringLiteral("prezzi"), QStringLiteral("200000")}},
                         Misura, Confronta);
}
