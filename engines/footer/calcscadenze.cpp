#include "engines/footer/calcscadenze.h"

#include "engines/footer/anagrafichescadenze.h"
#include "frame/arith/confronta_importi.h"
#include "platform/data/erroridb.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

void ErroriScad::AccodaErrScad(long plNumero, const QString& psTesto)
{
    mErrori.Accoda(plNumero, psTesto, gsPassoScad);
    giNumErrScad = mErrori.Numero();
    gsErroriScad = mErrori.Testo();
}

namespace {

// The payment terms of one code. The codes are kept in upper case: they
// compare without regard to case.
struct TerminiPagamento {
    QString Decorrenza;
    QString Periodicita;
    QString TrattamIva;
    int NumScad = 0;
    int GiornoFisso = 0;
    int NumGGMM = 0;
    // Index k, from 1: the spacing before instalment k ("T" months, "A"
    // days) and its share in percent (0 = an equal share).
    QList<int> Periodo;
    QList<double> Percentuale;
};

// The customer's two excluded months and the day of the next month their due dates move to.
struct MesiEsclusi {
    int MeseNoEf1 = 0;
    int MeseNoEf2 = 0;
    int GioMesSucc1 = 0;
    int GioMesSucc2 = 0;
};

// A column of the current row. A column the query does not return is an
// error: a numbered column missing from the terms must not read as 0.
QVariant Colonna(const RigaAnagrafica& riga, const QString& colonna)
{
    if (riga.HaCampo(colonna)) return riga.Value(colonna);
    throw ErroreRuntime(ErroriDb::ElementoNonTrovato,
                        QStringLiteral("Elemento non trovato nell'insieme: %1.").arg(colonna));
}

int Intero(const RigaAnagrafica& riga, const QString& colonna)
{
    return UtilComuni::ConvIntero(Colonna(riga, colonna), true);
}

QString Codice(const RigaAnagrafica& riga, const QString& colonna)
{
    return Colonna(riga, colonna).toString().toUpper();
}

TerminiPagamento LeggiTermini(const RigaAnagrafica& riga)
{
    TerminiPagamento t;
    t.Decorrenza = Codice(riga, QStringLiteral("Decorrenza"));
    t.Periodicita = Codice(riga, QStringLiteral("Periodicita"));
    t.NumScad = Intero(riga, QStringLiteral("NumScad"));
    t.TrattamIva = Codice(riga, QStringLiteral("TrattamIva"));
    t.GiornoFisso = Intero(riga, QStringLiteral("GiornoFisso"));
    t.NumGGMM = Intero(riga, QStringLiteral("NumGGMM"));
    return t;
}

void LeggiQuote(const RigaAnagrafica& riga, int n, TerminiPagamento& t)
{
    t.Periodo = QList<int>(n + 1, 0);
    t.Percentuale = QList<double>(n + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
        t.Periodo[k] = Intero(riga, QStringLiteral("Periodo%1").arg(k));
        t.Percentuale[k] = UtilComuni::ConvDouble(Colonna(riga, QStringLiteral("Percentuale%1").arg(k)));
    }
}

MesiEsclusi LeggiMesiEsclusi(const RigaAnagrafica& riga)
{
    MesiEsclusi m;
    m.MeseNoEf1 = Intero(riga, QStringLiteral("MeseNoEf1"));
    m.MeseNoEf2 = Intero(riga, QStringLiteral("MeseNoEf2"));
    m.GioMesSucc1 = Intero(riga, QStringLiteral("GioMesSucc1"));
    m.GioMesSucc2 = Intero(riga, QStringLiteral("GioMesSucc2"));
    return m;
}

// The date of the year and month of `data` with day `giorno`: a day beyond
// the month's end runs on into the next month (day 31 of April is 1 May).
QDate GiornoDelMese(const QDate& data, int giorno)
{
    return QDate(data.year(), data.month(), 1).addDays(giorno - 1);
}

// The start date of the schedule: the end of the document's month ("F") or
// of the next month ("S"), plus the fixed days; or the fixed day of the
// document's month, of the next month when that day is already past ("D");
// otherwise the document date.
QDate DataDecorrenza(const TerminiPagamento& t, const QDate& dataDoc)
{
    if (t.Decorrenza == u"F" || t.Decorrenza == u"S") {
        QDate inizio = UtilComuni::FineMese(t.Decorrenza == u"F" ? dataDoc : dataDoc.addMonths(1));
        if (t.GiornoFisso > 0) inizio = inizio.addDays(t.GiornoFisso);
        return inizio;
    }
    if (t.Decorrenza == u"D" && t.GiornoFisso > 0) {
        const QDate inizio = GiornoDelMese(dataDoc, t.GiornoFisso);
        return t.GiornoFisso < dataDoc.day() ? inizio.addMonths(1) : inizio;
    }
    return dataDoc;
}

// The due dates, each counted from the previous one. A due date in an
// excluded month moves once into the next month; when it moves to the
// customer's day of the next month, the following instalment is counted
// from the date before the move.
class Scadenzario {
public:
    Scadenzario(const TerminiPagamento& termini, const MesiEsclusi& mesi, const QDate& inizio)
        : m_termini(termini), m_mesi(mesi), m_data(inizio)
    {
    }

    QDate Prossima(int k)
    {
        if (m_daRipristinare) {
            m_daRipristinare = false;
            m_data = m_salvata;
        }
        Avanza(k);
        SpostaMeseEscluso();
        return m_data;
    }

private:
    void Avanza(int k)
    {
        const QString& periodicita = m_termini.Periodicita;
        if (periodicita == u"M" || periodicita == u"T") {
            m_data = m_data.addMonths(periodicita == u"M" ? m_termini.NumGGMM : m_termini.Periodo.at(k));
            const bool fineMese = m_termini.Decorrenza == u"F" || m_termini.Decorrenza == u"S";
            if (fineMese && m_termini.GiornoFisso == 0) m_data = UtilComuni::FineMese(m_data);
        } else if (periodicita == u"G") {
            m_data = m_data.addDays(m_termini.NumGGMM);
        } else if (periodicita == u"A") {
            m_data = m_data.addDays(m_termini.Periodo.at(k));
        }
    }

    void SpostaMeseEscluso()
    {
        const int mese = m_data.month();
        if (mese != m_mesi.MeseNoEf1 && mese != m_mesi.MeseNoEf2) return;
        const int giornoMeseSucc = mese == m_mesi.MeseNoEf1 ? m_mesi.GioMesSucc1 : m_mesi.GioMesSucc2;
        int giorno = giornoMeseSucc;
        if (m_termini.GiornoFisso > 0 && giornoMeseSucc <= 0) giorno = m_termini.GiornoFisso;
        QDate scadenza = m_data.addMonths(1);
        if (giornoMeseSucc > 0) {
            m_salvata = m_data;
            m_daRipristinare = true;
        }
        if (giorno != 0) scadenza = GiornoDelMese(scadenza, giorno);
        m_data = scadenza;
    }

    const TerminiPagamento& m_termini;
    const MesiEsclusi& m_mesi;
    QDate m_data;
    bool m_daRipristinare = false;
    QDate m_salvata;
};

// The charge held between the minimum and the maximum (each only when above 0).
double LimitaMinMax(double pdMin, double pdMax, double pdValore)
{
    if (pdMin > 0 && ConfrontaImporti(pdValore, pdMin, -8) == -1) return pdMin;
    if (pdMax > 0 && ConfrontaImporti(pdValore, pdMax, -8) == 1) return pdMax;
    return pdValore;
}

}  // namespace

void CalcScadenze(const ContestoAzienda& contesto, QDate ptDataDoc, double pdImporto, double pdIva,
                  const QString& psPagamento, const QString& psGruppo, const QString& psMastro, const QString& psConto,
                  int piDecimali, QList<QDate>& patScadenze, QList<double>& padImporti, int& piNumScad,
                  int& piNumErrori, QString& psErrori, int piTipoSpese, Currency pcPercSpese,
                  QList<double>& pvSpeseScad, Currency pcArrotSpese, const QString& psArrotSpese, double pdMinSpese,
                  double pdMaxSpese, QDate& ptDecorrenza, AnagraficheScadenze* pAnagrafiche)
{
    // Charges given by the caller are part of the amount: they are not shared out.
    double netto = pdImporto;
    if (piTipoSpese == 2) {
        for (qsizetype i = 1; i < pvSpeseScad.size(); ++i) netto -= pvSpeseScad.at(i);
    }

    ErroriScad errori;
    AnagraficheScadenze proprie(contesto);
    AnagraficheScadenze& anagrafiche = pAnagrafiche ? *pAnagrafiche : proprie;

    const auto arrotonda = [&](double valore) {
        return UtilComuni::ArrotondaValore(valore, QStringLiteral("A"), 1, -piDecimali);
    };
    const auto calcolaSpesa = [&](double importo) {
        return LimitaMinMax(
            pdMinSpese, pdMaxSpese,
            UtilComuni::ArrotondaValore(pcPercSpese.toDouble() * importo / 100, psArrotSpese, pcArrotSpese.toDouble()));
    };
    const auto spesa = [&](int j) {
        if (j >= pvSpeseScad.size()) throw ErroreRuntime(9, QStringLiteral("Indice non compreso nell'intervallo"));
        return pvSpeseScad.at(j);
    };
    const auto nessunaScadenza = [&] {
        piNumScad = 0;
        patScadenze = QList<QDate>(1);
        padImporti = QList<double>(1, 0.0);
    };

    try {
        [&] {
            if (psPagamento.isEmpty()) {
                nessunaScadenza();
                return;
            }
            const RigaAnagrafica* pagamento = anagrafiche.Pagamento(psPagamento);
            // A code without terms gives no schedule, and no list of an
            // earlier document is left in the outputs to be taken for this one's.
            if (!pagamento) {
                nessunaScadenza();
                return;
            }
            const RigaAnagrafica* cliente = anagrafiche.Cliente(psGruppo, psMastro, psConto);
            if (!cliente) {
                errori.AccodaErrScad(
                    0, QStringLiteral("Manca il cliente con codice :") + psGruppo + u'-' + psMastro + u'-' + psConto);
                return;
            }
            TerminiPagamento termini = LeggiTermini(*pagamento);
            const MesiEsclusi mesi = LeggiMesiEsclusi(*cliente);
            piNumScad = termini.NumScad;
            if (piNumScad < 0) return;
            if (!ptDataDoc.isValid()) throw ErroreRuntime(13, QStringLiteral("Data del documento non valida"));

            if (piNumScad == 0) {
                piNumScad = 1;
                patScadenze = {QDate(), ptDataDoc};
                padImporti = {0.0, arrotonda(netto + pdIva)};
                if (piTipoSpese == 1) pvSpeseScad = {0.0, calcolaSpesa(netto + pdIva)};
                if (piTipoSpese > 0) padImporti[1] += spesa(1);
                ptDecorrenza = ptDataDoc;
                return;
            }

            // A single instalment cannot carry the VAT apart: it carries it with the amount.
            if (piNumScad == 1 && termini.TrattamIva == u"U") termini.TrattamIva = QStringLiteral("P");
            const int n = piNumScad;
            patScadenze = QList<QDate>(n + 1);
            padImporti = QList<double>(n + 1, 0.0);
            if (piTipoSpese == 1) pvSpeseScad = QList<double>(n + 1, 0.0);
            LeggiQuote(*pagamento, n, termini);

            const QDate inizio = DataDecorrenza(termini, ptDataDoc);
            ptDecorrenza = inizio;
            Scadenzario scadenzario(termini, mesi, inizio);

            // "U": the VAT is the first instalment on its own; "P": it is added
            // to the first instalment afterwards; otherwise it is shared with the amount.
            double daRipartire = netto;
            int prima = 1;
            if (termini.TrattamIva == u"U") {
                patScadenze[1] = scadenzario.Prossima(1);
                padImporti[1] = arrotonda(pdIva);
                if (piTipoSpese == 1) pvSpeseScad[1] = calcolaSpesa(pdIva);
                prima = 2;
            } else if (termini.TrattamIva != u"P") {
                daRipartire = netto + pdIva;
            }

            // Equal instalments ("M", "G") or shares by percentage ("T", "A"),
            // the rounding rest going to the last instalment. Any other spacing
            // leaves the instalments without dates and amounts.
            const QString& periodicita = termini.Periodicita;
            const bool uguali = periodicita == u"M" || periodicita == u"G";
            if (uguali || periodicita == u"T" || periodicita == u"A") {
                const double quotaUguale = arrotonda(daRipartire / (n - prima + 1));
                double resto = daRipartire;
                for (int j = prima; j <= n; ++j) {
                    patScadenze[j] = scadenzario.Prossima(j);
                    const double percentuale = termini.Percentuale.at(j);
                    padImporti[j] =
                        uguali || percentuale == 0 ? quotaUguale : arrotonda(daRipartire * percentuale / 100);
                    resto -= padImporti[j];
                    if (piTipoSpese == 1 && j < n) pvSpeseScad[j] = calcolaSpesa(padImporti[j]);
                }
                padImporti[n] = arrotonda(padImporti[n] + resto);
                if (piTipoSpese == 1) pvSpeseScad[n] = calcolaSpesa(padImporti[n]);
            }

            if (termini.TrattamIva == u"P") {
                padImporti[1] = arrotonda(padImporti[1] + pdIva);
                if (piTipoSpese == 1) pvSpeseScad[1] = calcolaSpesa(padImporti[1]);
            }
            if (piTipoSpese > 0) {
                for (int j = 1; j <= n; ++j) padImporti[j] += spesa(j);
            }
        }();
    } catch (const ErroreRuntime& e) {
        errori.AccodaErrScad(e.numero(), e.descrizione());
    }
    piNumErrori = errori.giNumErrScad;
    psErrori = errori.gsErroriScad;
}
