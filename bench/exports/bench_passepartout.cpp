// Times the Passepartout export's first extraction on the generated export
// company (bench/exports/generaesportazioni.h) against plain SQL that reads
// the same rows (the customers of the invoices, their co-holders in one
// query, the invoice and the payment movements), writes the same bytes into
// the three files and marks the movements with one statement. Each measure
// runs in a child process on a fresh copy of the company; prints both times,
// the ratio and the peak memories. Runs on SQLite, and on PostgreSQL too
// when CARDELLO_ODBC_CONNECT names a server.
//
//   bench_passepartout [movimenti=100000] [fatture=20000]

#include "bench/exports/misuraprocesso.h"
#include "bench/purge/aziendebench.h"
#include "jobs/exports/passepartout/run/esportazionepassepartout.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

#include <cstdio>

namespace {

constexpr int kAnno = 2024;
const QStringList kPrefissi{"rubr_", "pnt1_", "pnr1_"};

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

void Sql(AziendaMisurata& azienda, const QString& cartella, const QList<QByteArray>& attesi)
{
    QSqlDatabase sql = azienda.Sql();
    const Dialetto d = azienda.Db().DialettoConn(azienda.Connessione());
    const QString dove =
        QStringLiteral(" Where MovPnTesFatt.Trasferito Is Null And MovPnTesFatt.DataDoc <= ") + Data(d);
    const QString movimenti = QStringLiteral(
        " From MovPnTesFatt Inner Join MovPnDettFatt On MovPnTesFatt.Anno = MovPnDettFatt.Anno"
        " And MovPnTesFatt.NumReg = MovPnDettFatt.NumReg"
        " Inner Join Causali On MovPnTesFatt.Causale = Causali.Causale");
    const QString conti = QStringLiteral(
        " Join PianoConti On MovPnDettFatt.GruppoPartita = PianoConti.Gruppo"
        " And MovPnDettFatt.MastroPartita = PianoConti.Mastro"
        " And MovPnDettFatt.ContoPartita = PianoConti.Conto");
    LeggiRighe(sql,
               QStringLiteral("Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                              " PianoConti.CodTrascodifica, PianoConti.RagSoc, PianoConti.RagSoc2,"
                              " PianoConti.Descrizione, PianoConti.StatoGiurid, PianoConti.DataAp,"
                              " PianoConti.Indirizzo, PianoConti.CAP, PianoConti.Localita, PianoConti.Pr,"
                              " PianoConti.PartIva, PianoConti.Stato, PianoConti.Moneta, PianoConti.CodFisc,"
                              " PianoConti.DatNascita, PianoConti.LocalitaNascita, PianoConti.PrNascita,"
                              " PianoConti.Telefono, PianoConti.SoggRitAcconto, PianoConti.Fax,"
                              " PianoConti.Categoria, PianoConti.Zona, PianoConti.MeseNoEf1, PianoConti.MeseNoEf2,"
                              " PianoConti.GioMesSucc1, PianoConti.GioMesSucc2, PianoConti.Pagamento,"
                              " PianoConti.RagDDT, PianoConti.RagRB, PianoConti.Fido, PianoConti.Sconto,"
                              " PianoConti.EMail, PianoConti.OperazRilev, PianoConti.FECodIPA, Stati.Iso,"
                              " Stati.Cee, PianoConti1.CodTrascodifica")
                   + movimenti + QStringLiteral(" Inner") + conti
                   + QStringLiteral(" Left Join Stati On PianoConti.Stato = Stati.Stato"
                                    " Left Join PianoConti PianoConti1 On PianoConti.ContoContr = PianoConti1.Conto"
                                    " And PianoConti.MastroContr = PianoConti1.Mastro"
                                    " And PianoConti.GruppoContr = PianoConti1.Gruppo")
                   + dove
                   + QStringLiteral(" And MovPnDettFatt.RigReg = 1 And Causali.TipoReg = 'V'"
                                    " Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto"));
    LeggiRighe(sql,
               QStringLiteral("Select PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                              " PianoConti_1.CodTrascodifica, PianoConti_1.Gruppo, PianoConti_1.Mastro,"
                              " PianoConti_1.Conto, PdcCointDett.Perc"
                              " From PianoConti Inner Join PdcCointTest On PianoConti.Cointest = PdcCointTest.Cointest"
                              " Inner Join PdcCointDett On PdcCointTest.Cointest = PdcCointDett.Cointest"
                              " Inner Join PianoConti PianoConti_1 On PdcCointDett.Conto = PianoConti_1.Conto"
                              " And PdcCointDett.Mastro = PianoConti_1.Mastro"
                              " And PdcCointDett.Gruppo = PianoConti_1.Gruppo"
                              " Order By PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                              " PianoConti_1.Gruppo, PianoConti_1.Mastro, PianoConti_1.Conto"));
    for (const QString& registro : {QStringLiteral(" = 'V'"), QStringLiteral(" Is Null")}) {
        LeggiRighe(sql,
                   QStringLiteral("Select MovPnTesFatt.Anno, MovPnTesFatt.NumReg, MovPnTesFatt.DataReg,"
                                  " MovPnTesFatt.Causale, MovPnTesFatt.DescrAgg, MovPnTesFatt.PreDoc,"
                                  " MovPnTesFatt.NumProt, MovPnTesFatt.NumDoc, MovPnTesFatt.DataDoc,"
                                  " Causali.TipoCausale, MovPnDettFatt.RigReg, MovPnDettFatt.GruppoPartita,"
                                  " MovPnDettFatt.MastroPartita, MovPnDettFatt.ContoPartita, MovPnDettFatt.DareAvere,"
                                  " MovPnDettFatt.Importo, MovPnDettFatt.Imposta, MovPnDettFatt.Iva,"
                                  " MovPnDettFatt.Forzatura, PianoConti.Gruppo, PianoConti.Mastro, PianoConti.Conto,"
                                  " PianoConti.CodTrascodifica")
                       + movimenti + QStringLiteral(" Left") + conti + dove + QStringLiteral(" And Causali.TipoReg")
                       + registro
                       + QStringLiteral(" Order By MovPnDettFatt.Anno, MovPnDettFatt.NumReg, MovPnDettFatt.RigReg"));
    }
    const QStringList file = File(cartella);
    for (qsizetype i = 0; i < file.size(); ++i) ScriviFile(file[i], attesi[i]);
    DbAzienda& db = azienda.Db();
    db.BeginTrans(azienda.Connessione());
    db.Execute(
        azienda.Connessione(),
        QStringLiteral("Update MovPnTesFatt Set Trasferito = 'S' Where Trasferito Is Null And DataDoc <= ") + Data(d)
            + QStringLiteral(" And Causale In (Select Causale From Causali Where TipoReg = 'V' Or TipoReg Is Null)"));
    db.CommitTrans(azienda.Connessione());
}

void Misura(const QString& base, const QStringList& argomenti)
{
    MisuraRunOSql(
        base, argomenti, File,
        [](AziendaMisurata& azienda, const QString& cartella) {
            AvanzamentoNullo avanzamento;
            SelezionePassepartout s;
            s.estrazione.finoAData = QDate(kAnno, 12, 31);
            s.cartella = cartella + u'/';
            s.idAzienda = QStringLiteral("1");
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
        argc, argv, "Esportazione Passepartout contro l'SQL semplice che scrive gli stessi file.",
        {{QStringLiteral("movimenti"), QStringLiteral("100000")}, {QStringLiteral("fatture"), QStringLiteral("20000")}},
        Misura, Confronta);
}
