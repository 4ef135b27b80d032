/*
 * Answers the program's messages when no window can be shown. Each message method asks for an
 * answer queued beforehand, matches it against the button captions and otherwise falls back to a
 * fixed choice. What was asked and what was answered then goes to the standard error through
 * Stampa.
 */
#include "frame/startup/serviziosenzaschermo.h"

#include "frame/messages/titolo_applicazione.h"

#include <QList>
#include <QTextStream>
#include <optional>

namespace {

// The pairs "\r\n" are replaced first; the other way round each would leave a stray "\r" before
// the separator.
QString UnaRiga(QString testo)
{
    return testo.replace(QStringLiteral("\r\n"), QStringLiteral(" | "))
        .replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

// The position (from 1) of the button that an answer given beforehand names:
// its caption without the access key's "&", case ignored; 0 when it names none.
int PulsanteRisposto(const QStringList& pulsanti, const std::optional<QString>& risposta)
{
    // No answer and an answer that fits no caption both give 0, so the callers treat them alike.
    // "&Salva" and "salva" match.
    if (!risposta) return 0;
    const auto pulito = [](QString testo) { return testo.remove(QLatin1Char('&')).trimmed(); };
    for (qsizetype i = 0; i < pulsanti.size(); ++i)
        if (pulito(pulsanti.at(i)).compare(pulito(*risposta), Qt::CaseInsensitive) == 0) return int(i) + 1;
    return 0;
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
    // A third caption counts only when there is a second, so positions in the list equal button
    // numbers.
    if (r.pvCom2) {
        pulsanti << *r.pvCom2;
        if (r.pvCom3) pulsanti << *r.pvCom3;
    }
    int risposta = PulsanteRisposto(pulsanti, ProssimaRispostaSenzaSchermo());
    // One button gives 1 and two give 2. Three give piComDefault when it lies between 1 and 3,
    // otherwise 1.
    if (risposta == 0) {
        risposta = 1;
        if (pulsanti.size() == 2) risposta = 2;
        if (pulsanti.size() == 3 && r.piComDefault >= 1 && r.piComDefault <= 3) risposta = r.piComDefault;
    }
    Stampa(QStringLiteral("messaggio"), r.pvTitolo.value_or(TitoloApplicazione()), r.psLabel,
           pulsanti.at(risposta - 1));
    return risposta;
}

int ServizioSenzaSchermo::MostraMsgBox(const QString& testo, int pulsanti, int, const QString& titolo)
{
    struct Pulsante {
        QString caption;
        int risposta;
    };
    const Pulsante ok{QStringLiteral("Ok"), RispOk}, annulla{QStringLiteral("Annulla"), RispAnnulla},
        si{QStringLiteral("Sì"), RispSi}, no{QStringLiteral("No"), RispNo},
        riprova{QStringLiteral("Riprova"), RispRiprova};
    // The buttons of the box, the one that Esc presses last.
    QList<Pulsante> scelte{ok};
    if (pulsanti == MbOkAnnulla) scelte = {ok, annulla};
    if (pulsanti == MbSiNoAnnulla) scelte = {si, no, annulla};
    if (pulsanti == MbSiNo) scelte = {si, no};
    if (pulsanti == MbRiprovaAnnulla) scelte = {riprova, annulla};
    QStringList captions;
    for (const Pulsante& p : scelte) captions << p.caption;
    std::optional<QString> risposta = ProssimaRispostaSenzaSchermo();
    // "Si" typed without the accent would not match the caption "Sì", so it is rewritten first.
    if (risposta && risposta->compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0) risposta = si.caption;
    const int scelto = PulsanteRisposto(captions, risposta);
    // For MbSiNo without a usable answer the last entry is "No", so RispNo is returned. The method
    // returns the box's own codes, not positions as MostraMsgCom does.
    const Pulsante& premuto = scelto == 0 ? scelte.last() : scelte.at(scelto - 1);
    Stampa(QStringLiteral("messaggio"), titolo, testo, premuto.caption);
    return premuto.risposta;
}

QString ServizioSenzaSchermo::MostraInputBox(const QString& prompt, const QString& titolo, const QString&)
{
    const std::optional<QString> risposta = ProssimaRispostaSenzaSchermo();
    // The output tells an empty answer, printed as "", from a cancelled box; the returned text is
    // empty in both cases.
    Stampa(QStringLiteral("richiesta"), titolo, prompt,
           risposta ? QLatin1Char('"') + *risposta + QLatin1Char('"') : QStringLiteral("Annulla"));
    return risposta.value_or(QString());
}

QString ServizioSenzaSchermo::MostraSceltaCartella(const QString& titolo)
{
    // Queued answers are not consulted here, so the choice is cancelled even when one is waiting.
    Stampa(QStringLiteral("scelta cartella"), titolo, QString(), QStringLiteral("Annulla"));
    return QString();
}
