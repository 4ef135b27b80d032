#include "frame/core/contestoazienda.h"
#include "frame/db/transazione.h"
#include "frame/locks/cercablocco.h"
#include "frame/locks/comlock.h"
#include "frame/locks/fasi.h"
#include "frame/locks/giornale.h"
#include "frame/locks/sbloccafigli.h"
#include "platform/data/recdat.h"
#include "tests/support/guastoiniettato.h"
#include "tests/support/menuprova.h"
#include "tests/support/suazienda.h"
#include "tests/support/valoriprova.h"

#include <QSqlQuery>

namespace {

// The journal of a company with the real schema, reached through an explicit
// context; OsservatoreFasi records what it is told.
class Giornale : public SuAzienda {
protected:
    void SetUp() override
    {
        SuAzienda::SetUp();
        if (IsSkipped()) return;
        m_menu.utente = QStringLiteral("ANNA");
        m_contesto = {.db = &Db(), .connessione = Conn(), .dialetto = DialettoDb(), .menu = &m_menu};
        OsservatoreFasi = [this](const QString& tipo, int anno, long numReg, const QString& fase) {
            m_viste << QStringLiteral("%1 %2/%3 %4").arg(tipo).arg(anno).arg(numReg).arg(fase);
        };
    }
    void TearDown() override
    {
        OsservatoreFasi = nullptr;
        ggGestRs().Close(m_rs);
    }
    // A LockGest row as another program may have written it, at the time
    // `ora` ("YYYY-MM-DD hh:mm:ss"; Null when empty).
    void Riga(const QString& tipo, long numReg, const QString& stato, const QString& padre = QString(),
              long padreNumReg = 0, const QString& ora = QString())
    {
        const bool figlio = !padre.isNull();
        Db().Execute(Conn(),
                     QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, "
                                    "Varie, PadreTipo, PadreAnno, PadreNumReg) VALUES (%1, 2024, %2, 'Mario ', "
                                    "%3, %4, ' 4', 'nota ', %5, %6, %7)")
                         .arg(LetteraleProva(tipo))
                         .arg(numReg)
                         .arg(LetteraleProva(stato), ora.isEmpty() ? QStringLiteral("Null") : u'\'' + ora + u'\'',
                              figlio ? LetteraleProva(padre) : QStringLiteral("Null"),
                              figlio ? QStringLiteral("2024") : QStringLiteral("Null"),
                              figlio ? QString::number(padreNumReg) : QStringLiteral("Null")));
    }
    // A row of job `gestione` held by `utente`, under the parent `padre`
    // 2024/`padreNumReg` when one is given.
    void RigaDi(const QString& tipo, long numReg, const QString& utente, const QString& gestione,
                const QString& padre = QString(), long padreNumReg = 0)
    {
        const bool figlio = !padre.isNull();
        Db().Execute(Conn(),
                     QStringLiteral("INSERT INTO LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, PadreTipo, "
                                    "PadreAnno, PadreNumReg) VALUES (%1, 2024, %2, %3, '0', %4, %5, %6, %7)")
                         .arg(LetteraleProva(tipo))
                         .arg(numReg)
                         .arg(LetteraleProva(utente), LetteraleProva(gestione),
                              figlio ? LetteraleProva(padre) : QStringLiteral("Null"),
                              figlio ? QStringLiteral("2024") : QStringLiteral("Null"),
                              figlio ? QString::number(padreNumReg) : QStringLiteral("Null")));
    }
    // The NumReg of the rows left, in order.
    QList<long> Rimaste()
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT NumReg FROM LockGest ORDER BY NumReg"));
        QList<long> numeri;
        while (q.next()) numeri << q.value(0).toLongLong();
        return numeri;
    }
    QString Stato(long numReg)
    {
        QSqlQuery q(Db().Database(Conn()));
        q.exec(QStringLiteral("SELECT Stato FROM LockGest WHERE NumReg = %1").arg(numReg));
        return q.next() ? q.value(0).toString() : QStringLiteral("<nessuna riga>");
    }
    // The lock recordset of ggGestRs() on the rows of NumReg `numReg`, as an engine stands on it.
    const QString& ApriRs(long numReg)
    {
        m_rs =
            ggGestRs().Open(Db(), Conn(), m_rs, QStringLiteral("SELECT * FROM LockGest WHERE NumReg = %1").arg(numReg));
        return m_rs;
    }

    MenuProva m_menu;
    ContestoAzienda m_contesto;
    QStringList m_viste;
    QString m_rs;
};

// Codes with blanks around them or in lower case, a Null time and rows
// without a parent are read safely, whoever wrote them; the user name and
// Varie stay as stored.
TEST_P(Giornale, LetturaDiCodiciSpaziatiMinuscoliEOraNulla)
{
    const QDateTime ora(QDate(2024, 3, 15), QTime(10, 30));
    Riga(QStringLiteral(" f "), 7, QStringLiteral("2 "));
    Riga(QStringLiteral("T "), 2, QStringLiteral("0"), QStringLiteral("f"), 7, QStringLiteral("2024-03-15 10:30:00"));
    Riga(QStringLiteral("m"), 1, QStringLiteral("0"), QStringLiteral("F "), 7);
    Riga(QStringLiteral("C"), 3, QStringLiteral("0"), QStringLiteral("F"), 8);  // another invoice's child
    Riga(QStringLiteral("C"), 4, QStringLiteral("0"), QStringLiteral("D"), 7);  // a DDT's child

    for (const char* tipo : {"F", "f", " F"}) {
        SCOPED_TRACE(tipo);
        const std::optional<VoceGiornale> voce = LeggiVoceGiornale(m_contesto, QString::fromLatin1(tipo), 2024, 7);
        ASSERT_TRUE(voce.has_value());
        EXPECT_TRUE(StessoCodice(voce->tipo, QStringLiteral("F")));
        EXPECT_EQ(voce->tipo, QStringLiteral("f"));
        EXPECT_EQ(voce->anno, 2024);
        EXPECT_EQ(voce->numReg, 7);
        EXPECT_EQ(voce->utente, QStringLiteral("Mario "));
        EXPECT_TRUE(voce->ora.isNull());
        EXPECT_EQ(voce->gestione, QStringLiteral("4"));
        EXPECT_EQ(voce->stato, QStringLiteral("2"));
        EXPECT_EQ(voce->varie, QStringLiteral("nota "));
        EXPECT_TRUE(voce->padreTipo.isEmpty());
        EXPECT_EQ(voce->padreAnno, 0);
        EXPECT_EQ(voce->padreNumReg, 0);
    }
    EXPECT_FALSE(LeggiVoceGiornale(m_contesto, QStringLiteral("F"), 2023, 7).has_value());
    EXPECT_FALSE(LeggiVoceGiornale(m_contesto, QStringLiteral("D"), 2024, 7).has_value());

    const QList<VoceGiornale> figli = LeggiFigliGiornale(m_contesto, QStringLiteral("f"), 2024, 7);
    ASSERT_EQ(figli.size(), 2);
    EXPECT_EQ(figli[0].tipo, QStringLiteral("m"));
    EXPECT_EQ(figli[0].padreTipo, QStringLiteral("F"));
    EXPECT_TRUE(figli[0].ora.isNull());
    EXPECT_EQ(figli[1].tipo, QStringLiteral("T"));
    EXPECT_EQ(figli[1].padreTipo, QStringLiteral("f"));
    EXPECT_EQ(figli[1].padreNumReg, 7);
    EXPECT_EQ(figli[1].ora, ora);

    // The current row of a lock recordset gives the same row; no row, nothing.
    const std::optional<VoceGiornale> corrente = VoceCorrente(ggGestRs(), ApriRs(2));
    ASSERT_TRUE(corrente.has_value());
    EXPECT_EQ(corrente->tipo, QStringLiteral("T"));
    EXPECT_EQ(corrente->ora, ora);
    EXPECT_FALSE(VoceCorrente(ggGestRs(), ApriRs(99)).has_value());
}

// The phase writer tells a written phase from a document without journal
// row and from a failed write, through a recordset and by key alike; a
// failed write leaves the phase as it was and the recordset usable.
TEST_P(Giornale, AvanzaFaseDistingueScrittaSenzaRigaEFallita)
{
    Riga(QStringLiteral(" m"), 5, QStringLiteral("0"));
    Riga(QStringLiteral("M"), 6, QStringLiteral("0"));
    const GuastoIniettato guasto(Db(), Conn(), QStringLiteral("LockGest"), QStringLiteral("UPDATE"),
                                 QStringLiteral("NEW.Stato = 'X'"));

    RisultatoFase esito = AvanzaFase(m_contesto, ApriRs(6), QStringLiteral("9"));
    EXPECT_EQ(esito.esito, EsitoFase::Scritta);
    EXPECT_EQ(Stato(6), QStringLiteral("9"));
    esito = AvanzaFase(m_contesto, m_rs, QStringLiteral("X"));
    EXPECT_EQ(esito.esito, EsitoFase::Fallita);
    EXPECT_NE(esito.numero, 0);
    EXPECT_TRUE(esito.errore.contains(QStringLiteral("guasto iniettato"))) << esito.errore.toStdString();
    EXPECT_TRUE(esito.Motivo().startsWith(QStringLiteral("Fase X non scritta nel giornale: ")));
    // As an error it carries the number, shown by its message ("Errore(n): ..."): the text does not repeat it.
    const ErroreRuntime errore = esito.Errore(QStringLiteral("Fattura 7: "));
    EXPECT_EQ(errore.numero(), esito.numero);
    EXPECT_EQ(errore.descrizione(), QStringLiteral("Fattura 7: Fase X non scritta nel giornale: ") + esito.errore);
    EXPECT_EQ(Stato(6), QStringLiteral("9"));
    EXPECT_EQ(AvanzaFase(m_contesto, m_rs, QStringLiteral("1")).esito, EsitoFase::Scritta);
    EXPECT_EQ(Stato(6), QStringLiteral("1"));
    // The row deleted under the recordset, and a recordset on no row.
    Db().Execute(Conn(), QStringLiteral("DELETE FROM LockGest WHERE NumReg = 6"));
    EXPECT_EQ(AvanzaFase(m_contesto, m_rs, QStringLiteral("2")).esito, EsitoFase::SenzaRiga);
    EXPECT_EQ(AvanzaFase(m_contesto, ApriRs(99), QStringLiteral("2")).esito, EsitoFase::SenzaRiga);

    EXPECT_EQ(AvanzaFase(m_contesto, QStringLiteral("M"), 2024, 5, QStringLiteral("3")).esito, EsitoFase::Scritta);
    EXPECT_EQ(Stato(5), QStringLiteral("3"));
    esito = AvanzaFase(m_contesto, QStringLiteral("m"), 2024, 5, QStringLiteral("X"));
    EXPECT_EQ(esito.esito, EsitoFase::Fallita);
    EXPECT_TRUE(esito.errore.contains(QStringLiteral("guasto iniettato"))) << esito.errore.toStdString();
    EXPECT_EQ(Stato(5), QStringLiteral("3"));
    esito = AvanzaFase(m_contesto, QStringLiteral("M"), 2023, 5, QStringLiteral("3"));
    EXPECT_EQ(esito.esito, EsitoFase::SenzaRiga);
    EXPECT_EQ(esito.Motivo(), QStringLiteral("Fase 3 non scritta: il documento non ha la sua riga nel giornale"));
    EXPECT_EQ(m_viste, QStringList({"M 2024/6 9", "M 2024/6 1", "M 2024/5 3"}));
}

// The observer hears of a phase once it is committed: at once outside a
// transaction, after the outermost commit inside one, never for a phase
// rolled back with its transaction or with its savepoint.
TEST_P(Giornale, LOsservatoreSenteSoloLeFasiConfermate)
{
    Riga(QStringLiteral("F"), 1, QStringLiteral("0"));
    EXPECT_EQ(AvanzaFase(m_contesto, QStringLiteral("F"), 2024, 1, QStringLiteral("1")).esito, EsitoFase::Scritta);
    EXPECT_EQ(m_viste, QStringList({"F 2024/1 1"}));
    m_viste.clear();

    {
        Transazione esterna(m_contesto);
        Blocco blocco{.stato = QStringLiteral("0"), .tipo = QStringLiteral("M"), .anno = 2024, .numReg = 2};
        ASSERT_EQ(BloccaDocumento(m_contesto, blocco), BloccoPreso);
        ggGestRs().Close(blocco.nomeRs);
        {
            Transazione interna(m_contesto);
            EXPECT_TRUE(AvanzaFase(m_contesto, QStringLiteral("F"), 2024, 1, QStringLiteral("2")).Scritta());
            interna.Conferma();
        }
        {
            Transazione annullata(m_contesto);
            EXPECT_TRUE(AvanzaFase(m_contesto, QStringLiteral("F"), 2024, 1, QStringLiteral("3")).Scritta());
        }
        EXPECT_TRUE(m_viste.isEmpty());
        esterna.Conferma();
    }
    EXPECT_EQ(m_viste, QStringList({"M 2024/2 0", "F 2024/1 2"}));
    EXPECT_EQ(Stato(1), QStringLiteral("2"));
    m_viste.clear();

    {
        Transazione annullata(m_contesto);
        EXPECT_TRUE(AvanzaFase(m_contesto, QStringLiteral("F"), 2024, 1, QStringLiteral("4")).Scritta());
    }
    EXPECT_EQ(Stato(1), QStringLiteral("2"));
    EXPECT_TRUE(m_viste.isEmpty());
}

// The child delete takes the rows under the one parent only, codes matched
// trimmed and without case: of that kind and user, or all of them; a
// parent, another parent's rows and rows under the same number of another
// kind stay.
TEST_P(Giornale, SbloccaFigliToglieSoloIFigliDelPadre)
{
    RigaDi(QStringLiteral("F"), 7, QStringLiteral("Mario "), QStringLiteral("7"));
    RigaDi(QStringLiteral("t "), 1, QStringLiteral("Mario "), QStringLiteral("7"), QStringLiteral(" f"), 7);
    RigaDi(QStringLiteral("C"), 2, QStringLiteral("Mario "), QStringLiteral("7"), QStringLiteral("F"), 7);
    RigaDi(QStringLiteral("T"), 3, QStringLiteral("Luca"), QStringLiteral("7"), QStringLiteral("F"), 7);
    RigaDi(QStringLiteral("T"), 4, QStringLiteral("Mario "), QStringLiteral("7"), QStringLiteral("F"), 8);
    RigaDi(QStringLiteral("T"), 5, QStringLiteral("Mario "), QStringLiteral("7"), QStringLiteral("D"), 7);

    SbloccaFigli(m_contesto, QStringLiteral("F"), 2024, 7, QStringLiteral("T"), QStringLiteral("Mario "));
    EXPECT_EQ(Rimaste(), QList<long>({2, 3, 4, 5, 7}));
    SbloccaFigli(m_contesto, QStringLiteral("F"), 2024, 7, QStringLiteral("T"), QStringLiteral("Mario "));
    EXPECT_EQ(Rimaste(), QList<long>({2, 3, 4, 5, 7}));
    SbloccaFigli(m_contesto, QStringLiteral("f"), 2024, 7);
    EXPECT_EQ(Rimaste(), QList<long>({4, 5, 7}));
}

// Only the user's rows of that job and kind without a child left go: a row
// with a child stays, so that no child is left without its parent.
TEST_P(Giornale, SbloccaSenzaFigliLasciaIPadriConFigli)
{
    RigaDi(QStringLiteral("D"), 10, QStringLiteral("Mario "), QStringLiteral("0"));
    RigaDi(QStringLiteral("M"), 11, QStringLiteral("Mario "), QStringLiteral("E"), QStringLiteral("d "), 10);
    RigaDi(QStringLiteral("d"), 12, QStringLiteral("Mario "), QStringLiteral(" 0"));
    RigaDi(QStringLiteral("D"), 13, QStringLiteral("Luca"), QStringLiteral("0"));
    RigaDi(QStringLiteral("D"), 14, QStringLiteral("Mario "), QStringLiteral("1"));
    RigaDi(QStringLiteral("F"), 15, QStringLiteral("Mario "), QStringLiteral("0"));

    SbloccaSenzaFigli(m_contesto, QStringLiteral("0"), QStringLiteral("D"), QStringLiteral("Mario "));
    EXPECT_EQ(Rimaste(), QList<long>({10, 11, 13, 14, 15}));
}

// The look-up finds the row and its holder, stands on it and writes
// nothing; a free key is told as free, and stays free.
TEST_P(Giornale, CercaBloccoNonScriveNulla)
{
    RigaDi(QStringLiteral("V"), 3, QStringLiteral("Luca"), QStringLiteral("2"));

    const BloccoCercato trovato = CercaBlocco(m_contesto, QStringLiteral("V"), 2024, 3, m_rs);
    EXPECT_EQ(trovato.esito, BloccoPreso);
    EXPECT_EQ(trovato.utente, QStringLiteral("Luca"));
    const std::optional<VoceGiornale> voce = VoceCorrente(ggGestRs(), m_rs);
    ASSERT_TRUE(voce.has_value());
    EXPECT_EQ(voce->numReg, 3);

    QString libero;
    EXPECT_EQ(CercaBlocco(m_contesto, QStringLiteral("V"), 2024, 4, libero).esito, BloccoLibero);
    EXPECT_FALSE(VoceCorrente(ggGestRs(), libero).has_value());
    ggGestRs().Close(libero);
    EXPECT_EQ(Rimaste(), QList<long>({3}));
    EXPECT_TRUE(m_viste.isEmpty());
}

ISTANZIA_SU_MOTORE(Giornale);

}  // namespace
