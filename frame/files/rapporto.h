#pragma once

#include <QString>

struct EsitoEsportazione;

// The closing message of an export: "Elaborazione terminata", the summary
// of what the run wrote when it gives one, and when some documents or
// movements were left out, a line with the title ("Movimenti non
// trasferiti:") and one line per entry.
class RapportoNonTrasferiti {
public:
    explicit RapportoNonTrasferiti(QString titolo);

    // One entry ("Anno:2004 Num.Rif.17"), with its reason in brackets when given.
    void Aggiungi(const QString& voce, const QString& motivo = QString());
    // The rows of files put in place whose marks could not be committed, each
    // after `prefisso` ("Trasferito ma non aggiornato ").
    void AggiungiNonAggiornati(const EsitoEsportazione& esito, const QString& prefisso);

    // The lines that follow "Elaborazione terminata" (the files written, the rows marked).
    void Riepilogo(const QString& testo) { m_riepilogo = testo; }

    long Numero() const { return m_numero; }
    QString MessaggioFinale() const;

private:
    QString m_titolo;
    QString m_riepilogo;
    QString m_voci;
    long m_numero = 0;
};
