#include "engines/ledger/copiatabella.h"

#include "frame/core/contestoazienda.h"
#include "frame/locks/giornale.h"
#include "platform/data/dbazienda.h"
#include "platform/data/sqldialetto.h"
#include "platform/util/utilcomuni.h"

#include <QHash>
#include <QStringList>

CopiaTabella::CopiaTabella(const ContestoAzienda& contesto, const QString& origine, const QString& destinazione,
                           const QString& testateDestinazione)
{
    QHash<QString, QString> sorgente;  // by folded name: the source's own name
    QString nomeOrigine;
    for (const CampoTabella& c : contesto.db->Campi(contesto.connessione, origine)) {
        sorgente.insert(c.nome.toCaseFolded(), c.nome);
        nomeOrigine = c.tabella;
    }
    const Dialetto dialetto = contesto.db->DialettoConn(contesto.connessione);
    m_origine = SqlDialetto::Identificatore(dialetto, nomeOrigine);
    const QList<CampoTabella> campiTestate = contesto.db->Campi(contesto.connessione, testateDestinazione);
    m_testate = SqlDialetto::Identificatore(
        dialetto, campiTestate.isEmpty() ? testateDestinazione : campiTestate.first().tabella);
    QString nomeDestinazione;
    QStringList colonne, valori, rinumerati;
    for (const CampoTabella& c : contesto.db->Campi(contesto.connessione, destinazione)) {
        nomeDestinazione = c.tabella;
        const auto trovata = sorgente.constFind(c.nome.toCaseFolded());
        if (trovata == sorgente.cend()) continue;
        colonne.append(SqlDialetto::Identificatore(dialetto, c.nome));
        const QString valore = m_origine + u'.' + SqlDialetto::Identificatore(dialetto, *trovata);
        valori.append(valore);
        rinumerati.append(StessoCodice(c.nome, "NumReg") ? m_testate + QStringLiteral(".NumReg") : valore);
    }
    const QString inserisci = QStringLiteral("Insert Into ") + SqlDialetto::Identificatore(dialetto, nomeDestinazione)
                              + QStringLiteral(" (") + colonne.join(QStringLiteral(", ")) + QStringLiteral(") Select ");
    m_copia = inserisci + valori.join(QStringLiteral(", ")) + QStringLiteral(" From ") + m_origine;
    m_copiaRinumerata = inserisci + rinumerati.join(QStringLiteral(", ")) + QStringLiteral(" From ") + m_origine
                        + QStringLiteral(" Inner Join ") + m_testate + QStringLiteral(" On ") + m_testate
                        + QStringLiteral(".Anno = ");
}

void CopiaTabella::Esegui(const ContestoAzienda& contesto, int anno, long numReg, bool rinumera,
                          long numRegDestinazione) const
{
    const QString annoSql = contesto.Lit(anno, TipoIntero);
    const QString sql = rinumera ? m_copiaRinumerata + annoSql + QStringLiteral(" And ") + m_testate
                                       + QStringLiteral(".NumReg = ")
                                       + contesto.Lit(static_cast<qlonglong>(numRegDestinazione), TipoLungo)
                                 : m_copia;
    contesto.db->Execute(contesto.connessione, sql + QStringLiteral(" where ") + m_origine + QStringLiteral(".Anno=")
                                                   + annoSql + QStringLiteral(" and ") + m_origine
                                                   + QStringLiteral(".NumReg=")
                                                   + contesto.Lit(static_cast<qlonglong>(numReg), TipoLungo));
}
