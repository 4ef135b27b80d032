#pragma once

#include "platform/util/currency.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

class Cursore;
class RecDat;
struct ContestoAzienda;

// The two Pragma files: the movements file, a line of 37 TAB-separated
// fields per movement row, and the customers file, a line of 49 TAB-ended
// fields per customer. Dates "yyyymmdd" or empty, amounts "0,00" or empty
// for zero, texts cut to their field's length without trailing blanks.
namespace LineePragma {

// A text cut to `lunghezza` characters, trailing blanks removed, not padded.
QString Taglia(const QString& testo, int lunghezza);
// An amount with two decimals and the decimal comma; empty for exactly 0.
QString Importo(Currency importo);
QString Importo(const QVariant& valore);
// "yyyymmdd", or empty without a date.
QString Data(const QVariant& valore);

// The customer code both files carry: the translation code without its
// trailing blanks, else the ledger and account joined, right-aligned and
// zero-filled to 6. A code longer than 6 characters throws ErroreDato: cut,
// it would merge different customers under one code.
QString CodiceCliente(const QString& codTrascodifica, const QString& mastro, const QString& conto);

// The VAT code of a movement row, as translated, without its trailing blanks.
// A code longer than 3 characters throws ErroreDato: cut, it would name
// another code or nature in the receiving package ("N3.1" would go as "N3.").
QString CodiceIva(const QString& tradotto);

// The codes of the files translated through the company's TabTrascod
// (Trascodifica), each code of a table looked up once in the run.
// Rows of a movement mostly repeat the code of the row before, so each
// table remembers its last code beside those it has read.
class Traduzioni {
public:
    enum Tabella { Causali, Prefissi, TabIva, Regioni, Stati, NumeroTabelle };

    explicit Traduzioni(const ContestoAzienda& contesto) : m_contesto(contesto) {}
    QString Tradotto(Tabella tabella, const QString& codice);

private:
    struct Codici {
        QString ultimo;
        QString ultimoTradotto;
        QHash<QString, QString> letti;
    };

    const ContestoAzienda& m_contesto;
    std::array<Codici, NumeroTabelle> m_tabelle;
};

// The columns of a movement (MovPnTesFatt.* with Causali.TipoReg), found
// once per query rather than by name on every row.
struct ColonneTestata {
    explicit ColonneTestata(const Cursore& testata);
    int anno, numReg, tipoReg, periodoIva, annoIva, dataReg, dataDoc, numDoc, causale, descrAgg, preDoc;
};

// The columns of a movement row with its account (PianoConti).
struct ColonneRiga {
    explicit ColonneRiga(const Cursore& riga);
    int numReg, gruppoPartita, mastroPartita, contoPartita, dareAvere, importo, iva, imposta, forzatura, descrAgg,
        dataCompDa, dataCompA, pcGruppo, pcTipo, codTrascodifica;
};

// The fields of a movement every line of its rows carries (registration
// and document dates, VAT period, document number, causal, description,
// prefix), written once for the movement. Throws ErroreDato.
QByteArray CampiTestata(Traduzioni& traduzioni, const Cursore& testata, const ColonneTestata& ct);

// The line of one movement row, `campiTestata` those of its movement.
// Throws ErroreDato.
QByteArray RigaMovimento(Traduzioni& traduzioni, const QByteArray& campiTestata, const Cursore& riga,
                         const ColonneRiga& cr, bool vendita, bool primaRiga, const QString& contoClienti);

// The line of one customer of the customers query (PianoConti.*, Cap.Regione, Stati.Iso). Throws ErroreDato.
QByteArray RigaCliente(Traduzioni& traduzioni, const RecDat& rs, const QString& nome, const QString& contoClienti);

// The customers file name: "Movimenti" (any case) in the file's own name
// becomes "Clienti" (the folder is left as it is); else as NomeFileTab.
QString NomeFileClienti(const QString& nomeMovimenti);

}  // namespace LineePragma
