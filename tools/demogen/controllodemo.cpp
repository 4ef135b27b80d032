/*
 * Writes the control rows of a demo year: locks left by interrupted jobs in LockGest, and received
 * e-invoices in the FatXml tables. The two functions are independent and keep no state; both
 * insert through the Scrittura they are given.
 */
#include "tools/demogen/controllodemo.h"

#include <QDateTime>

// The caller chooses the documents. With 50 invoices and 50 DDTs, GeneraAnno passes invoices 50
// and 49, DDT 50, and invoice 21 for the posting, the first one that StatoFattura leaves printed
// but not posted.
void ScriviLockDemo(Scrittura& s, int anno, int ultimaFattura, int penultimaFattura, int ultimoDdt,
                    int fatturaInContabilizzazione, QDate data)
{
    struct {
        const char* tipo;
        int numero;
        const char* utente;
        const char* stato;
        const char* gestione;
        // Minute after 18:00 on `data`, so it must stay between 0 and 59 for the time to be valid.
        int minuto;
    } righe[] = {
        {"F", ultimaFattura, "demo", "5", "F", 10},
        {"F", penultimaFattura, "mario", "0", "F", 25},
        {"D", ultimoDdt, "demo", "5", "D", 40},
        {"F", fatturaInContabilizzazione, "demo", "1", "4", 55},
    };
    for (const auto& r : righe) {
        // A year with a single invoice has penultimaFattura 0, and its row is left out.
        if (r.numero <= 0) continue;
        s.Inserisci("LockGest", {{"Tipo", QString::fromLatin1(r.tipo)},
                                 {"Anno", anno},
                                 {"NumReg", r.numero},
                                 {"Utente", QString::fromLatin1(r.utente)},
                                 {"Stato", QString::fromLatin1(r.stato)},
                                 {"Ora", QDateTime(data, QTime(18, r.minuto))},
                                 {"Gestione", QString::fromLatin1(r.gestione)},
                                 {"Varie", QStringLiteral("")},
                                 {"PadreTipo", QStringLiteral("")},
                                 {"PadreAnno", 0},
                                 {"PadreNumReg", 0}});
    }
}

void ScriviFattureRicevuteDemo(Scrittura& s, Casuale& caso, int anno, int numero)
{
    for (int n = 1; n <= numero; ++n) {
        // Spreads the dates evenly and keeps them inside the year: with 3 invoices they fall 120,
        // 240 and 360 days after 1 January.
        const QDate ricevuta = QDate(anno, 1, 1).addDays((n * 360) / qMax(1, numero));
        s.Inserisci("FatXmlTest",
                    {{"XmlAnno", anno},
                     {"XmlNumRif", n},
                     {"Stampato", caso.Probabile(60) ? QStringLiteral("S") : QStringLiteral("N")},
                     {"Contabilizzato", caso.Probabile(40) ? QStringLiteral("S") : QStringLiteral("N")},
                     {"DGD_TipoDocumento", caso.Probabile(85) ? QStringLiteral("TD01") : QStringLiteral("TD04")},
                     {"DataRicSdi", ricevuta}});
        s.Inserisci("FatXmlDatiGen", {{"XmlAnno", anno}, {"XmlNumRif", n}, {"Riga", 1}});
        s.Inserisci("FatXmlIva", {{"XmlAnno", anno}, {"XmlNumRif", n}, {"Riga", 1}});
        s.Inserisci("FatXmlPag", {{"XmlAnno", anno}, {"XmlNumRif", n}, {"Riga", 1}});
        const int righe = caso.Intero(1, 3);
        // Riga restarts from 1 for each invoice, under the same XmlAnno and XmlNumRif as its
        // header.
        for (int r = 1; r <= righe; ++r) s.Inserisci("FatXmlDett", {{"XmlAnno", anno}, {"XmlNumRif", n}, {"Riga", r}});
    }
}
