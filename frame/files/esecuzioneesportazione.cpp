/*
 * Carries an export from the count of its rows to the closing message. Conta() comes first and
 * starts the progress, Registra() takes each row, and Concludi() ends the run. Every row passes
 * through scrivi(), which either reports it or writes, counts and marks it: at once in a plain
 * run, or from the queue in Concludi() once AttendiAnagrafiche() has been called. Refused master
 * records must therefore all be noted before Concludi().
 */
#include "frame/files/esecuzioneesportazione.h"

#include "frame/files/concludiesportazione.h"
#include "frame/files/erroredato.h"
#include "frame/files/formativalori.h"
#include "platform/data/cursore.h"
#include "platform/progress/avanzamento.h"
#include "platform/util/utilcomuni.h"

EsecuzioneEsportazione::Impostazioni EsecuzioneEsportazione::Movimenti()
{
    return {QStringLiteral("MovPnTesFatt"),
            {QStringLiteral("Anno"), QStringLiteral("NumReg")},
            {TipoIntero, TipoLungo},
            QStringLiteral("Movimenti non trasferiti:"),
            QStringLiteral("Trasferimento Movimenti"),
            QStringLiteral("Trasferimento movimenti in corso")};
}

// m_marche refers to what m_esportazione hands out for the table in m_imp, so those two members
// must stay declared before it.
EsecuzioneEsportazione::EsecuzioneEsportazione(const ContestoAzienda& contesto, Avanzamento& avanzamento,
                                               Impostazioni impostazioni, bool riestrazione)
    : m_contesto(contesto),
      m_avanzamento(avanzamento),
      m_imp(std::move(impostazioni)),
      m_riestrazione(riestrazione),
      m_esportazione(contesto),
      m_marche(m_esportazione.Marche(m_imp.tabella, m_imp.chiavi, m_imp.tipi)),
      m_rapporto(m_imp.titolo)
{
    m_avanzamento.ImpostaTitolo(m_imp.finestra);
}

long EsecuzioneEsportazione::Conta(const QString& daDove)
{
    long totale = 0;
    {
        // The inner block ends the cursor before the progress starts.
        Cursore conta(*m_contesto.db, m_contesto.connessione, QStringLiteral("Select Count(*) ") + daDove);
        if (conta.Avanza()) totale = conta.Valore(0).toLongLong();
    }
    if (totale > 0) m_avanzamento.Inizia(totale, m_imp.avvio);
    return totale;
}

void EsecuzioneEsportazione::Registra(const QVariantList& chiave, FileUscita& file, const QByteArray& linee,
                                      const std::optional<QString>& motivo, const QList<QStringList>& anagrafiche)
{
    if (m_attesa) {
        // A waiting row stores the number of its file, given in order of first use, and Concludi()
        // turns it back into the pointer; the files must stay alive until then.
        qsizetype numero = m_fileInAttesa.indexOf(&file);
        if (numero < 0) {
            numero = m_fileInAttesa.size();
            m_fileInAttesa.append(&file);
        }
        m_attesa->Aggiungi({chiave, int(numero), motivo ? QByteArray() : linee, motivo, anagrafiche});
    } else {
        scrivi(chiave, file, linee, motivo);
    }
    // Counts every row handled, refused and waiting ones included, and passes 0 for the first.
    m_avanzamento.Avanza(m_posizione++, m_imp.avanzamento);
}

void EsecuzioneEsportazione::scrivi(const QVariantList& chiave, FileUscita& file, const QByteArray& linee,
                                    const std::optional<QString>& motivo)
{
    // The label takes the first two key values as year and number, whatever the key columns are.
    const QString voce =
        QStringLiteral("Anno:%1 Num.Rif.%2").arg(chiave.value(0).toString(), chiave.value(1).toString());
    if (motivo) {
        m_rapporto.Aggiungi(voce, *motivo);
        return;
    }
    file.Scrivi(linee);
    ++m_scritti;
    // A re-extracted row counts as written but gets no new mark.
    if (!m_riestrazione) m_marche.Aggiungi(chiave, voce);
}

QString EsecuzioneEsportazione::Concludi(const std::function<void(Esportazione&)>& primaDellaConclusione)
{
    // The queue is emptied first, because the conclusion below needs the final count and all the
    // marks.
    if (m_attesa) {
        m_attesa->Rileggi(!m_rifiutate.Vuoto(), [&](const MovimentoInAttesa& m) {
            // A row's own reason comes before that of a refused master record.
            const std::optional<QString> motivo = m.motivo ? m.motivo : m_rifiutate.Motivo(m.anagrafiche);
            scrivi(m.chiave, *m_fileInAttesa.at(m.file), m.linee, motivo);
        });
    }
    const QString messaggio =
        ConcludiEsportazione(m_esportazione, m_rapporto, m_scritti, m_imp.unita,
                             QStringLiteral("Trasferito ma non aggiornato "), primaDellaConclusione);
    m_avanzamento.Chiudi();
    return messaggio;
}

void ControllaConto(const Cursore& riga)
{
    // A filled group means that the account was found. The reason below takes its codes from the
    // movement's own columns, since the account's are Null here.
    if (!riga.Valore(QStringLiteral("PianoConti.Gruppo")).isNull()) return;
    const auto parte = [&](const char* colonna) {
        return FormatoValori::Semplice(riga.Valore(QStringLiteral("MovPnDettFatt.") + QLatin1String(colonna)));
    };
    throw ErroreDato(QStringLiteral("conto %1 %2 %3 inesistente")
                         .arg(parte("GruppoPartita"), parte("MastroPartita"), parte("ContoPartita")));
}
