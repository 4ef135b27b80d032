/*
 * Produces a DDT exchange file from the test company and loads altered copies back into it. Bytes
 * from ScaricaESvuota can be cut by Linee, changed by ConCampo at the position Campo gives, and
 * rejoined by Unisci. Rifiutato then writes and loads the result, comparing tables and file around
 * the load.
 */
#include "tests/ddtexchange/fileddtprova.h"

#include "jobs/ddtexchange/run/scaricoddt.h"
#include "jobs/ddtexchange/run/tracciatoddt.h"
#include "tests/support/messaggi_scriptati.h"

#include <QFile>

QByteArray SuFileDdt::ScaricaESvuota()
{
    AvanzamentoNullo nullo;
    ScaricoDdt run(ContestoAzienda::Corrente(), nullo);
    run.Esegui({QDate(2024, 4, 30), 0, {}, File()});
    SvuotaDdt();
    return Leggi(File());
}

bool SuFileDdt::Carica(StatoCaricamento stato)
{
    CaricamentoDdt run(ContestoAzienda::Corrente(), m_avanzamento);
    run.stato = [stato] { return stato; };
    return run.Elabora(File());
}

void SuFileDdt::ScriviFile(const QByteArray& byte)
{
    QFile::remove(File() + QStringLiteral(".old"));
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(byte);
}

QStringList SuFileDdt::Tutto()
{
    QStringList righe;
    for (const char* t :
         {"DdtTest", "DdtSpese", "DdtDett", "DdtLiv", "DdtDettApp", "DdtLivApp", "LockGest", "DdtCaricati"}) {
        // A fixed order keeps two snapshots comparable as plain lists; each table listed needs at
        // least three columns.
        righe << Righe(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QString::fromLatin1(t)));
    }
    return righe;
}

QStringList SuFileDdt::Rifiutato(const QByteArray& file)
{
    ScriviFile(file);
    const QStringList prima = Tutto();
    MessaggiScriptati msg;
    EXPECT_FALSE(Carica());
    EXPECT_EQ(Tutto(), prima);
    EXPECT_EQ(Leggi(File()), file);
    return msg.Testi();
}

QList<QByteArray> SuFileDdt::Linee(const QByteArray& file)
{
    QList<QByteArray> linee = file.split('\n');
    // A closing newline leaves an empty last piece: "A\r\nB\r\n" splits into three, and two lines
    // remain.
    if (!linee.isEmpty() && linee.last().isEmpty()) linee.removeLast();
    for (QByteArray& l : linee) {
        if (l.endsWith('\r')) l.chop(1);
    }
    return linee;
}

QByteArray SuFileDdt::Unisci(const QList<QByteArray>& linee)
{
    QByteArray file;
    for (const QByteArray& l : linee) file += l + "\r\n";
    return file;
}

// `campo` must already exist in the line: "T\t2024\t1" with field 2 set to "5" gives "T\t2024\t5".
QByteArray SuFileDdt::ConCampo(const QByteArray& linea, int campo, const QByteArray& valore)
{
    QList<QByteArray> campi = linea.split('\t');
    campi[campo] = valore;
    return campi.join('\t');
}

int SuFileDdt::Campo(QChar lettera, const char* colonna)
{
    // The +1 skips the record letter, so the first column is 1; an unknown column gives 0, the
    // letter itself.
    return int(TracciatoDdt::PerLettera(QString(lettera))->colonne.indexOf(QLatin1String(colonna))) + 1;
}
