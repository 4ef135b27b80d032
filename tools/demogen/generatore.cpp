#include "tools/demogen/generatore.h"

#include "platform/util/errore.h"
#include "schema/schema.h"
#include "tools/demogen/articolidemo.h"
#include "tools/demogen/casuale.h"
#include "tools/demogen/componi.h"
#include "tools/demogen/contidemo.h"
#include "tools/demogen/controllodemo.h"
#include "tools/demogen/intransazione.h"
#include "tools/demogen/menudemo.h"
#include "tools/demogen/primanotademo.h"
#include "tools/demogen/scrividoc.h"
#include "tools/demogen/tabelledemo.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The date of document `indice` (from 0) of `totale`, spread over the year.
QDate DataDocumento(int anno, int indice, int totale)
{
    const QDate inizio(anno, 1, 1);
    return inizio.addDays(qint64(indice) * inizio.daysInYear() / qMax(1, totale));
}

// Documents of the year's first part are already handled further than the
// recent ones: DDTs invoiced, invoices printed, posted and exported.
QString StatoDdt(int indice, int totale, Casuale& caso)
{
    if (indice >= totale * 9 / 10) return QString();
    return caso.Probabile(60) ? QStringLiteral("E") : QStringLiteral("S");
}

QString StatoFattura(int indice, int totale)
{
    if (indice < totale * 4 / 10) return QStringLiteral("C");
    if (indice < totale * 9 / 10) return QStringLiteral("S");
    return QString();
}

class Generatore {
public:
    Generatore(Scrittura& s, const OpzioniDemo& opzioni, int anno)
        : m_s(s), m_caso(opzioni.seme), m_opzioni(opzioni), m_anno(anno)
    {
    }

    RiepilogoDemo Genera(const AvanzamentoDemo& avanzamento)
    {
        const int documenti = m_opzioni.documenti;
        m_riepilogo.clienti = qBound(5, documenti / 20, 5000);
        m_riepilogo.articoli = qBound(12, documenti / 50, 2000);
        ScriviTabelleDemo(m_s, m_anno, m_a);
        ScriviContiDemo(m_s, m_caso, m_riepilogo.clienti, m_anno, m_a);
        // The price lists are valid from the first year of the documents.
        const int anni = qBound(1, m_opzioni.anni, 10);
        ScriviArticoliDemo(m_s, m_caso, m_riepilogo.articoli, m_anno - (anni - 1), m_a);

        // Each year its share of the documents, the last year the rest; only
        // the last year is still at work, with the lock rows of its
        // interrupted jobs, the earlier ones are wholly handled.
        for (int k = 0; k < anni; ++k) {
            const bool ultimo = k == anni - 1;
            const int documentiAnno = ultimo ? documenti - documenti / anni * (anni - 1) : documenti / anni;
            GeneraAnno(m_anno - (anni - 1 - k), documentiAnno, ultimo, avanzamento);
        }
        if (avanzamento && documenti % 1000 != 0) avanzamento(documenti, documenti);
        return m_riepilogo;
    }

private:
    void GeneraAnno(int anno, int documenti, bool ultimo, const AvanzamentoDemo& avanzamento)
    {
        m_annoDoc = anno;
        m_annoInCorso = ultimo;
        m_numeroFatture = 0;
        m_numeroNote = 0;
        const int numeroDdt = documenti / 2;
        const int numeroFatture = documenti - numeroDdt;
        for (int i = 0; i < numeroDdt; ++i) {
            Ddt(i, numeroDdt);
            Avanza(avanzamento, m_opzioni.documenti);
        }
        for (int i = 0; i < numeroFatture; ++i) {
            Fattura(i, numeroFatture);
            Avanza(avanzamento, m_opzioni.documenti);
        }
        if (ultimo) {
            // The first printed invoice, not yet posted, when it is not one of the two locked already.
            const int inContabilizzazione = numeroFatture * 4 / 10 + 1;
            ScriviLockDemo(m_s, anno, numeroFatture, numeroFatture - 1, numeroDdt,
                           inContabilizzazione < numeroFatture - 1 ? inContabilizzazione : 0,
                           DataDocumento(anno, documenti, documenti + 1));
        }
        ScriviFattureRicevuteDemo(m_s, m_caso, anno, qBound(3, documenti / 20, 5000));
    }

    Documento Nuovo(bool fattura, const QString& tipo, int numRif, QDate data)
    {
        Documento doc;
        doc.fattura = fattura;
        doc.fattDocumento = tipo;
        doc.anno = m_annoDoc;
        doc.numRif = numRif;
        doc.data = data;
        doc.cliente = &m_caso.Scegli(m_a.clienti);
        doc.moneta = doc.cliente->moneta;
        doc.decimali = m_a.Moneta(doc.moneta).numDec;
        doc.cambio = doc.moneta == m_a.dollaro.codice ? CambioDollaro(data.month()) : 1;
        doc.percProvv = m_a.provvigioni.value(doc.cliente->agente);
        doc.pagTipo = m_a.pagamenti.value(doc.cliente->pagamento).pagTipo;
        return doc;
    }

    void Ddt(int indice, int totale)
    {
        Documento doc = Nuovo(false, QStringLiteral("DDT"), indice + 1, DataDocumento(m_annoDoc, indice, totale));
        doc.numDoc = indice + 1;
        doc.stato = m_annoInCorso ? StatoDdt(indice, totale, m_caso)
                                  : (m_caso.Probabile(60) ? QStringLiteral("E") : QStringLiteral("S"));
        // This year's first DDTs went out to the exchange file; the year before
        // went out up to its last weeks, which still wait for the export.
        doc.trasferito = m_annoInCorso ? indice < totale / 10 : m_annoDoc < m_anno - 1 || indice < totale * 9 / 10;
        ComponiDocumento(doc, m_caso, m_a, m_matricole);
        ScriviDdt(m_s, doc);
        RegistraLotti(doc);
        ++m_riepilogo.ddt;
        m_riepilogo.righe += int(doc.righe.size());
    }

    void Fattura(int indice, int totale)
    {
        const bool notaCredito = indice > 0 && m_caso.Probabile(10);
        Documento doc = Nuovo(true, notaCredito ? QStringLiteral("NC") : QStringLiteral("FV"), indice + 1,
                              DataDocumento(m_annoDoc, indice, totale));
        doc.preDoc = notaCredito ? QStringLiteral("NC") : QStringLiteral("A");
        doc.numDoc = notaCredito ? ++m_numeroNote : ++m_numeroFatture;
        doc.stato = m_annoInCorso ? StatoFattura(indice, totale) : QStringLiteral("C");
        doc.trasferito = !m_annoInCorso || indice < totale * 15 / 100;
        if (notaCredito) {
            doc.preDocOrig = QStringLiteral("A");
            doc.numDocOrig = qMax(1, m_numeroFatture - m_caso.Intero(0, 10));
            doc.dataDocOrig = DataDocumento(m_annoDoc, qMax(0, indice - 10), totale);
        }
        ComponiDocumento(doc, m_caso, m_a, m_matricole);
        ScriviFattura(m_s, doc);
        RegistraLotti(doc);
        if (doc.stato == QLatin1String("C")) {
            ScriviMovimentoFattura(m_s, doc, m_a, ++m_numeroMovimenti, doc.trasferito);
            ++m_riepilogo.movimenti;
        }
        ++m_riepilogo.fatture;
        m_riepilogo.righe += int(doc.righe.size());
    }

    // Every lot the documents name has its row in the lot register, open.
    void RegistraLotti(const Documento& doc)
    {
        for (const RigaDoc& r : doc.righe) {
            for (const LottoDoc& l : r.lotti) {
                const QString chiave = r.articolo->codice + u'|' + l.lotto;
                if (m_lotti.contains(chiave)) continue;
                m_lotti.insert(chiave);
                m_s.Inserisci("Lotti", {{"Articolo", r.articolo->codice},
                                        {"GruppoCliFor", l.fornitore.gruppo},
                                        {"MastroCliFor", l.fornitore.mastro},
                                        {"ContoCliFor", l.fornitore.conto},
                                        {"Lotto", l.lotto},
                                        {"NrProgLotto", 1},
                                        {"Chiuso", QStringLiteral("A")}});
            }
        }
    }

    void Avanza(const AvanzamentoDemo& avanzamento, int totale)
    {
        if (++m_fatti % 1000 == 0 && avanzamento) avanzamento(m_fatti, totale);
    }

    Scrittura& m_s;
    Casuale m_caso;
    const OpzioniDemo& m_opzioni;
    int m_anno;
    int m_annoDoc = 0;          // the year of the documents being written
    bool m_annoInCorso = true;  // that year is the last one, still at work
    Anagrafiche m_a;
    RiepilogoDemo m_riepilogo;
    int m_matricole = 0;
    int m_numeroFatture = 0;
    int m_numeroNote = 0;
    int m_numeroMovimenti = 0;
    int m_fatti = 0;
    QSet<QString> m_lotti;
};

int AnnoDemo(const OpzioniDemo& opzioni)
{
    return opzioni.anno > 0 ? opzioni.anno : QDate::currentDate().year();
}

}  // namespace

RiepilogoDemo GeneraAziendaDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniDemo& opzioni,
                                const AvanzamentoDemo& avanzamento)
{
    RiepilogoDemo riepilogo;
    InTransazione(db, dialetto, QStringLiteral("GeneraAziendaDemo"),
                  [&](Scrittura& s) { riepilogo = Generatore(s, opzioni, AnnoDemo(opzioni)).Genera(avanzamento); });
    return riepilogo;
}

void GeneraMenuDemo(QSqlDatabase& db, Dialetto dialetto, const OpzioniDemo& opzioni)
{
    InTransazione(db, dialetto, QStringLiteral("GeneraMenuDemo"), [&](Scrittura& s) {
        if (dialetto == Dialetto::Postgres) {
            // On PostgreSQL the menu tables live in their own schema of the company database.
            QSqlQuery q(db);
            const QString istruzione =
                QStringLiteral("SET LOCAL search_path TO %1, public").arg(QLatin1String(SchemaDbMenu));
            if (!q.exec(istruzione))
                throw ErroreRuntime(0, istruzione + u'\n' + q.lastError().text(), QStringLiteral("GeneraMenuDemo"));
        }
        ScriviMenuDemo(s, opzioni, AnnoDemo(opzioni));
    });
}
