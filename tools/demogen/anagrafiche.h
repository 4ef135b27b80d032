#pragma once

#include "platform/util/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The master data of a demo company that its documents are made from, kept
// in memory while the generator writes them.

struct ContoDemo {
    QString gruppo;
    QString mastro;
    QString conto;
};

struct MonetaDemo {
    QString codice;
    int numDec = 2;
    int numDecGest = 4;
};

struct PagamentoDemo {
    QString codice;
    QString pagTipo;
    QString decorrenza;   // "F" from the end of the document's month, else from its date
    QString periodicita;  // "M" months apart, "G" days apart, "A" days from the table
    int numScad = 1;
    int numGGMM = 0;
    QList<int> periodi;         // "A": days before each instalment
    QList<double> percentuali;  // "A": share of each instalment
};

struct ClienteDemo {
    ContoDemo conto;
    QString ragSoc;
    QString indirizzo;
    QString cap;
    QString localita;
    QString pr;
    QString stato;
    QString listino;
    QString pagamento;
    QString banca;
    QString agente;
    QString moneta;
    QString ivaEsenzione;  // VAT code of every row for a customer abroad; empty otherwise
    QString codTrascodifica;
};

enum class Tracciatura { Nessuna, Matricole, Lotti };

struct ArticoloDemo {
    QString codice;
    QString descrizione;
    QString um;
    QString iva;
    bool qtaDecimale = false;   // quantities with two decimals (weights, lengths)
    Currency prezzo[2];         // prices without VAT of lists "1" and "2", as the documents take them
    Currency prezzoListino[2];  // prices as the lists hold them: list "1" with VAT
    QString livGruppo1;         // "TAGLIE" when the article comes in sizes and colours
    QString livGruppo2;
    Tracciatura tracciatura = Tracciatura::Nessuna;
    int indice = 0;
};

struct SpesaDemo {
    QString codice;
    QString descrizione;
    Currency importo;
    ContoDemo conto;
};

struct Anagrafiche {
    MonetaDemo euro;
    MonetaDemo dollaro;
    QHash<QString, double> aliquote;  // by VAT code
    QHash<QString, PagamentoDemo> pagamenti;
    QHash<QString, double> provvigioni;  // by agent
    QList<ClienteDemo> clienti;
    QList<ArticoloDemo> articoli;
    QList<ContoDemo> fornitori;
    SpesaDemo trasporto;
    SpesaDemo incasso;
    ContoDemo ricavi;
    ContoDemo ricaviEstero;
    ContoDemo resi;  // returns and allowances: the credit rows of negative amount
    ContoDemo ivaVendite;
    QStringList taglie;
    QStringList colori;

    const MonetaDemo& Moneta(const QString& codice) const { return codice == dollaro.codice ? dollaro : euro; }
};

// Units of the foreign currency per euro in a month of the year (4 decimals).
double CambioDollaro(int mese);

// Lire per euro, the fixed conversion rate.
inline constexpr double LirePerEuro = 1936.27;
