#include "frame/startup/serviziosenzaschermo.h"

#include "frame/messages/titolo_applicazione.h"

#include <QTextStream>

namespace {

QString UnaRiga(QString testo)
{
    return testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

}  // namespace

void ServizioSenzaSchermo::Stampa(const QString& tipo, const QString& titolo, const QString& testo,
                                  const QString& risposta)
{
    QTextStream errori(stderr);
    errori << "cardello " << tipo << " [" << titolo << "]: " << UnaRiga(testo) << " -> " << risposta << Qt::endl;
}

int ServizioSenzaSchermo::MostraMsgCom(const RichiestaMsgCom& r)
{
    QStringList pulsanti{r.psCom1};
    if (r.pvCom2) {
        pulsanti << *r.pvCom2;
        if (r.pvCom3) pulsanti << *r.pvCom3;
    }
    int risposta = 1;
    if (pulsanti.size() == 2) risposta = 2;
    if (pulsanti.size() == 3 && r.piComDefault >= 1 && r.piComDefault <= 3) risposta = r.piComDefault;
    Stampa(QStringLiteral("messaggio"), r.pvTitolo.value_or(TitoloApplicazione()), r.psLabel,
           pulsanti.at(risposta - 1));
    return risposta;
}

int ServizioSenzaSchermo::MostraMsgBox(const QString& testo, int pulsanti, int, const QString& titolo)
{
    int risposta = RispOk;
    QString pulsante = QStringLiteral("Ok");
    if (pulsanti == MbOkAnnulla || pulsanti == MbSiNoAnnulla || pulsanti == MbRiprovaAnnulla) {
        risposta = RispAnnulla;
        pulsante = QStringLiteral("Annulla");
    } else if (pulsanti == MbSiNo) {
        risposta = RispNo;
        pulsante = QStringLiteral("No");
    }
    Stampa(QStringLiteral("messaggio"), titolo, testo, pulsante);
    return risposta;
}

QString ServizioSenzaSchermo::MostraInputBox(const QString& prompt, const QString& titolo, const QString&)
{
    Stampa(QStringLiteral("richiesta"), titolo, prompt, QStringLiteral("Annulla"));
    return QString();
}

QString ServizioSenzaSchermo::MostraSceltaCartella(const QString& titolo)
{
    Stampa(QStringLiteral("scelta cartella"), titolo, QString(), QStringLiteral("Annulla"));
    return QString();
}
