#pragma once

#include <QString>

// What the van-sales download is asked for: the agent code as typed, the
// output folder and the ticked tables.
struct SelezioneTentataVendita {
    QString agente;
    QString cartella;
    bool clienti = true;
    bool articoli = true;
    bool partite = true;
    bool listini = true;
    bool siaTab = true;
};

// The agent code a run works with: the trimmed text of the field. It selects
// the agent's rows as it is and names the files padded on the left with "0"
// to three characters ("5" -> "005"), so agents "5" and "005" share file names.
namespace CodiceAgente {

constexpr int Lunghezza = 3;

QString Normalizzato(const QString& testo);
QString Estensione(const QString& codice);

}  // namespace CodiceAgente
