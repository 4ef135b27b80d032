#include "frame/files/erroredato.h"
#include "frame/files/fileuscita.h"
#include "frame/files/formativalori.h"
#include "frame/files/rigadelimitata.h"
#include "frame/messages/msgcom.h"
#include "jobs/exports/vansales/run/scaricotentatavendita.h"
#include "platform/data/cursore.h"
#include "platform/util/utilcomuni.h"

#include <QDate>

namespace {

using FormatoValori::Semplice;

const QString FlagPrezzo = QStringLiteral("10000000000000000000");
const QString FlagSconto = QStringLiteral("01000000000100000000");

void Vuoti(RigaDelimitata& riga, int numero)
{
    for (int i = 0; i < numero; ++i) riga.Fisso(QString());
}

}  // namespace

bool ScaricoTentataVendita::ScaricoListini()
{
    const QString tipoCliente = valore(QStringLiteral("3"));
    const QString nessuno = valore(QStringLiteral("~ç~"));
    const QString agente = valore(m_agente);

    // Price lists: the current period of every list the agent's customers
    // use, and of the main list when any customer uses it. Where one list and
    // article have several current periods (one per level pair) the price of
    // the lowest level pair is taken.
    const QString daListini = QStringLiteral(" FROM ArtListini WHERE ArtListini.DataFine = ")
                              + UtilComuni::ValoreSql(QDate(9999, 12, 31), TipoData, m_contesto.dialetto)
                              + QStringLiteral(
                                  " AND ArtListini.Listino IN (SELECT PianoConti.Listino FROM PianoConti"
                                  " WHERE PianoConti.Tipo = ")
                              + tipoCliente + QStringLiteral(" AND (PianoConti.Listino = ")
                              + valore(m_listinoPrincipale) + QStringLiteral(" OR PianoConti.Agente1 = ") + agente
                              + QStringLiteral("))");
    const QString sqlListini = QStringLiteral(
                                   "SELECT ArtListini.Listino AS Listino, ArtListini.Articolo AS Articolo,"
                                   " ArtListini.Prezzo AS Prezzo")
                               + daListini
                               + QStringLiteral(
                                   " ORDER BY ArtListini.Listino, ArtListini.Articolo,"
                                   " ArtListini.Livello1, ArtListini.Livello2, ArtListini.DataInizio");
    // The progress walks every row read (a pair's further periods included).
    const QString contaListini = QStringLiteral("SELECT COUNT(*)") + daListini;
    const long listini = conta(contaListini);
    if (listini == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Listini dati da estrarre")});
        return false;
    }
    FileUscita file(nomeFile(QStringLiteral("ARTLIS")), false);
    RigaDelimitata riga(FormatoDelimitato{.separatore = '\t'});
    QString listinoPrec;
    QString articoloPrec;
    bool primo = true;
    scorri(sqlListini, listini, QStringLiteral("Trasferimento Listini"),
           QStringLiteral("Trasferimento Listini in corso"), &file, [&](const Cursore& r) {
               const QString listino = Semplice(r, "Listino");
               const QString articolo = Semplice(r, "Articolo");
               const bool stessaCoppia = !primo && listino.compare(listinoPrec, Qt::CaseInsensitive) == 0
                                         && articolo.compare(articoloPrec, Qt::CaseInsensitive) == 0;
               primo = false;
               listinoPrec = listino;
               articoloPrec = articolo;
               if (stessaCoppia) return QByteArray();
               const bool principale = listino.compare(m_listinoPrincipale, Qt::CaseInsensitive) == 0;
               riga.Reimposta();
               try {
                   riga.Testo(principale ? QString() : listino, QStringLiteral("Listino"))
                       .Testo(articolo, QStringLiteral("Articolo"))
                       .Testo(Semplice(r, "Prezzo"), QStringLiteral("Prezzo"));
                   Vuoti(riga, 8);
                   riga.Fisso(principale ? QStringLiteral("5") : QStringLiteral("2"));
                   Vuoti(riga, 4);
                   riga.Fisso(FlagPrezzo);
                   Vuoti(riga, 9);
                   return riga.Chiudi(Chiusura::SenzaSeparatore);
               } catch (const ErroreDato& errore) {
                   m_rapporto.Aggiungi(
                       QStringLiteral("ARTLIS listino ") + listino + QStringLiteral(" articolo ") + articolo,
                       errore.Motivo());
                   return QByteArray();
               }
           });

    // Special prices of single articles for the agent's customers. An agent
    // without any still gets its group discounts and the later files.
    const QString daSpeciali = QStringLiteral(
                                   " FROM Sconti INNER JOIN Articoli ON Sconti.Articolo = Articoli.Articolo"
                                   " INNER JOIN PianoConti ON Sconti.Gruppo = PianoConti.Gruppo"
                                   " AND Sconti.Mastro = PianoConti.Mastro AND Sconti.Conto = PianoConti.Conto"
                                   " WHERE Sconti.Tipo = ")
                               + tipoCliente + QStringLiteral(" AND Sconti.ArtGruppo = ") + nessuno
                               + QStringLiteral(" AND Sconti.ArtSottoGru = ") + nessuno
                               + QStringLiteral(" AND Sconti.Categoria = ") + nessuno
                               + QStringLiteral(
                                   " AND Sconti.Prezzo IS NOT NULL AND Sconti.Prezzo <> 0"
                                   " AND (Sconti.Sconto IS NULL OR Sconti.Sconto = ")
                               + valore(QStringLiteral("0")) + QStringLiteral(") AND PianoConti.Agente1 = ") + agente;
    const long speciali = conta(QStringLiteral("SELECT COUNT(*)") + daSpeciali);
    if (speciali == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Listini da sconti particolari")});
    } else {
        scorri(QStringLiteral("SELECT Sconti.Articolo AS Articolo, Sconti.Prezzo AS Prezzo, Sconti.Gruppo AS Gruppo,"
                              " Sconti.Mastro AS Mastro, Sconti.Conto AS Conto")
                   + daSpeciali
                   + QStringLiteral(" ORDER BY Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.Articolo"),
               speciali, QStringLiteral("Trasferimento Prezzi particolari da Sconti"),
               QStringLiteral("Trasferimento Listini in corso"), &file, [&](const Cursore& r) {
                   const QString conto = Semplice(r, "Gruppo") + Semplice(r, "Mastro") + Semplice(r, "Conto");
                   const QString articolo = Semplice(r, "Articolo");
                   riga.Reimposta();
                   try {
                       riga.Fisso(QStringLiteral("X"))
                           .Testo(articolo, QStringLiteral("Articolo"))
                           .Testo(Semplice(r, "Prezzo"), QStringLiteral("Prezzo"));
                       Vuoti(riga, 6);
                       riga.Testo(conto, QStringLiteral("Conto")).Fisso(QString()).Fisso(QStringLiteral("1"));
                       Vuoti(riga, 4);
                       riga.Fisso(FlagPrezzo);
                       Vuoti(riga, 9);
                       return riga.Chiudi(Chiusura::SenzaSeparatore);
                   } catch (const ErroreDato& errore) {
                       m_rapporto.Aggiungi(
                           QStringLiteral("ARTLIS cliente ") + conto + QStringLiteral(" articolo ") + articolo,
                           errore.Motivo());
                       return QByteArray();
                   }
               });
    }

    // Discounts of the agent's customers on article groups.
    const QString daSconti = QStringLiteral(
                                 " FROM Sconti INNER JOIN PianoConti ON Sconti.Gruppo = PianoConti.Gruppo"
                                 " AND Sconti.Mastro = PianoConti.Mastro AND Sconti.Conto = PianoConti.Conto"
                                 " WHERE Sconti.Tipo = ")
                             + tipoCliente + QStringLiteral(" AND Sconti.ArtGruppo <> ") + nessuno
                             + QStringLiteral(" AND Sconti.Categoria = ") + nessuno
                             + QStringLiteral(" AND Sconti.Sconto IS NOT NULL AND Sconti.Sconto <> ")
                             + valore(QStringLiteral("0")) + QStringLiteral(" AND PianoConti.Agente1 = ") + agente;
    const long sconti = conta(QStringLiteral("SELECT COUNT(*)") + daSconti);
    if (sconti == 0) {
        msgCom({.psLabel = QStringLiteral("Non ci sono Sconti Cliente/Gruppo-SGruppo")});
    } else {
        scorri(QStringLiteral("SELECT Sconti.Sconto AS Sconto, Sconti.Gruppo AS Gruppo, Sconti.Mastro AS Mastro,"
                              " Sconti.Conto AS Conto, Sconti.ArtGruppo AS ArtGruppo,"
                              " Sconti.ArtSottoGru AS ArtSottoGru")
                   + daSconti
                   + QStringLiteral(" ORDER BY Sconti.Gruppo, Sconti.Mastro, Sconti.Conto, Sconti.ArtGruppo,"
                                    " Sconti.ArtSottoGru, Sconti.Articolo"),
               sconti, QStringLiteral("Trasferimento Prezzi particolari da Sconti"),
               QStringLiteral("Trasferimento Listini in corso"), &file, [&](const Cursore& r) {
                   const QString conto = Semplice(r, "Gruppo") + Semplice(r, "Mastro") + Semplice(r, "Conto");
                   const QString gruppo = Semplice(r, "ArtGruppo") + u' ' + Semplice(r, "ArtSottoGru");
                   riga.Reimposta();
                   try {
                       riga.Fisso(QStringLiteral("X")).Fisso(QString()).Fisso(QString());
                       riga.Testo(Semplice(r, "Sconto"), QStringLiteral("Sconto"));
                       Vuoti(riga, 5);
                       riga.Testo(conto, QStringLiteral("Conto")).Fisso(QString()).Fisso(QStringLiteral("4"));
                       Vuoti(riga, 4);
                       riga.Fisso(FlagSconto);
                       Vuoti(riga, 4);
                       riga.Testo(gruppo, QStringLiteral("ArtGruppo"));
                       Vuoti(riga, 4);
                       return riga.Chiudi(Chiusura::SenzaSeparatore);
                   } catch (const ErroreDato& errore) {
                       m_rapporto.Aggiungi(
                           QStringLiteral("ARTLIS cliente ") + conto + QStringLiteral(" gruppo ") + gruppo,
                           errore.Motivo());
                       return QByteArray();
                   }
               });
    }
    file.Completa();
    file.Rinomina();
    return true;
}
