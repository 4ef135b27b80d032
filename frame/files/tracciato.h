#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

// What a field may hold. A code (account, translation code, number, amount,
// date) is a data error when it holds a TAB, CR or LF; a descriptive text
// (name, address, description) has each CR LF replaced by the file's own
// sign for a line break and any other TAB, CR or LF by a blank.
enum class Contenuto { Codice, Descrittivo };

// How a value longer than its field is treated: a data error that names the
// field (the value must fit), or cut to its first characters.
enum class Taglio { Errore, Tronca };

// Side of the value in a fixed field: on the left with the fill after it, on
// the right with the fill before it.
enum class Lato { Sinistra, Destra };

// One field of a fixed-width record.
struct CampoFisso {
    CampoFisso(QString nomeCampo, int caratteri, Lato allineamento = Lato::Sinistra, char riempiCon = ' ',
               Taglio oltreLarghezza = Taglio::Errore, Contenuto genere = Contenuto::Codice, QString consiglio = {})
        : nome(std::move(nomeCampo)),
          larghezza(caratteri),
          lato(allineamento),
          riempimento(riempiCon),
          taglio(oltreLarghezza),
          contenuto(genere),
          suggerimento(std::move(consiglio))
    {
    }

    QString nome;
    int larghezza = 0;
    Lato lato = Lato::Sinistra;
    char riempimento = ' ';
    Taglio taglio = Taglio::Errore;
    Contenuto contenuto = Contenuto::Codice;
    // Added to the reason of an over-long value ("accorciare CodTrascodifica").
    QString suggerimento;
    // The bytes of a field that the layout fills by itself (a record type, a
    // reserved stretch): a record writes them without being given a value.
    std::optional<QByteArray> fisso;

    // The common kinds of field: a code on the left, refused when longer; a
    // name, address or description on the left, cut when longer; a number on
    // the right with zeros (or `riempimento`) before it, refused when longer.
    static CampoFisso Codice(QString nome, int larghezza);
    static CampoFisso Testo(QString nome, int larghezza);
    static CampoFisso Numero(QString nome, int larghezza, char riempimento = '0');
    // Fields the layout fills: a constant text, as wide as it is; a reserved
    // stretch of blanks or of zeros.
    static CampoFisso Costante(const char* testo);
    static CampoFisso Spazi(int larghezza);
    static CampoFisso Zeri(int larghezza);
};

// A fixed-width record layout: its fields in order. Positions count from 1.
class TracciatoFisso {
public:
    TracciatoFisso(std::initializer_list<CampoFisso> campi);
    explicit TracciatoFisso(QList<CampoFisso> campi);

    const QList<CampoFisso>& Campi() const { return m_campi; }
    int Larghezza() const { return m_larghezza; }
    // The 1-based position of the field, by name; 0 when there is none.
    int Posizione(const QString& nome) const;

private:
    QList<CampoFisso> m_campi;
    int m_larghezza = 0;
};

// A value made fit for a file: descriptive texts cleaned of line breaks and
// TABs (`aCapo` replaces each CR LF), codes refused when they hold one.
// Throws ErroreDato naming `campo`.
QString TestoPerFile(const QString& valore, Contenuto contenuto, const QString& campo,
                     const QString& aCapo = QStringLiteral(" "));

// The bytes of one value in a fixed field: encoded in Windows-1252, then
// padded on its side or, when longer, cut or refused as the field says.
// Throws ErroreDato.
QByteArray ValoreFisso(const QString& valore, const CampoFisso& campo);

// Builds one fixed-width record field by field, in the layout's order; the
// fields the layout fills by itself are written as they come, without being
// given. Throws ErroreDato at the first value the record cannot carry.
class RecordFisso {
public:
    explicit RecordFisso(const TracciatoFisso& tracciato);

    // The next field's value.
    RecordFisso& operator<<(const QString& valore);
    // The next field made of bytes already laid out (a block of slots): padded
    // with the field's fill, refused when longer than the field.
    RecordFisso& Byte(const QByteArray& bytes);

    // The record: exactly the layout's width. Every field must have been given.
    QByteArray Risultato();

private:
    const CampoFisso& prossimo();
    void scriviFissi();

    const TracciatoFisso& m_tracciato;
    QByteArray m_byte;
    qsizetype m_campo = 0;
};
