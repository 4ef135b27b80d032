/*
 * Sets up and takes down the company, menu and scripted messages around each recovery test, and
 * gives the tests helpers to write journal rows, read tables as text and prepare a run. Corsa
 * reads back from the journal what Blocca wrote, so the rows must be in place before it is called.
 */
#include "tests/recovery/fixturerecupero.h"

#include "frame/core/globali.h"
#include "frame/locks/giornale.h"
#include "jobs/recovery/run/eseguipasso.h"
#include "platform/data/recdat.h"

void SuRecupero::SetUp()
{
    SuAzienda::SetUp();
    // A skip in the base SetUp only returns from that function; without this check the company
    // would be installed on a database that is not there.
    if (IsSkipped()) return;
    m_azienda.emplace(Prova());
    menu.utente = QStringLiteral("MARIO");
    ggMenuClient = &menu;
    msg.emplace();
}

void SuRecupero::TearDown()
{
    // Taken down in the reverse order of the setup, with the prepared run first. After a skipped
    // SetUp the optionals are empty and these resets do nothing.
    m_stato.reset();
    msg.reset();
    ggMenuClient = nullptr;
    m_azienda.reset();
    SuAzienda::TearDown();
}

ContestoAzienda SuRecupero::Contesto()
{
    return Prova().Contesto(&menu);
}

QStringList SuRecupero::Righe(const QString& sql)
{
    RecDat rs;
    const QString nome = rs.Open(Db(), Conn(), QString(), sql, false, RsSolaLettura);
    const QList<CampoTabella> campi = rs.Fields(nome);
    QStringList righe;
    for (; !rs.Eof(nome); rs.MoveNext(nome)) {
        QStringList valori;
        for (const CampoTabella& campo : campi) {
            // Null is kept apart from empty text: a row holding Null and '' reads "~|".
            const QVariant v = rs.ValueNull(nome, campo.nome);
            valori << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        righe << valori.join(u'|');
    }
    return righe;
}

void SuRecupero::Blocca(const Lock& lock)
{
    Valori valori{{"Tipo", lock.tipo},           {"Anno", lock.anno},   {"NumReg", qlonglong(lock.numReg)},
                  {"Utente", lock.utente},       {"Stato", lock.stato}, {"Gestione", lock.gestione},
                  {"Ora", "2024-03-15 10:30:05"}};
    const QStringList padre = lock.padre.split(u'/');
    // "F/2024/7" gives the three parent columns. An empty `padre` splits into one part, so the
    // columns are left out of the insert.
    if (padre.size() == 3)
        valori << qMakePair(QStringLiteral("PadreTipo"), QVariant(padre[0]))
               << qMakePair(QStringLiteral("PadreAnno"), QVariant(padre[1].toInt()))
               << qMakePair(QStringLiteral("PadreNumReg"), QVariant(padre[2].toLongLong()));
    Inserisci(QStringLiteral("LockGest"), valori);
}

QStringList SuRecupero::Giornale()
{
    return Righe(QStringLiteral("SELECT Tipo, Anno, NumReg, Stato FROM LockGest ORDER BY Tipo, Anno, NumReg"));
}

StatoRipristino& SuRecupero::Corsa(DialogoRipristino dialogo, const QString& tipo, long numReg, int anno)
{
    const ContestoAzienda contesto = Contesto();
    // Replaces the run of an earlier call, so a reference returned before is no longer valid.
    m_stato.emplace(dialogo, contesto, avanzamento, m_gestRs);
    RigaGiornale riga;
    // With no such journal row the parent stays default-constructed and the run is prepared all
    // the same.
    if (const std::optional<VoceGiornale> voce = LeggiVoceGiornale(contesto, tipo, anno, numReg)) riga.padre = *voce;
    const QList<VoceGiornale> figli = LeggiFigliGiornale(contesto, tipo, anno, numReg);
    if (!figli.isEmpty()) riga.figlio = figli.first();
    PreparaCorsa(*m_stato, riga);
    return *m_stato;
}
