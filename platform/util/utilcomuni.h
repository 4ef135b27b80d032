#pragma once

#include "platform/util/currency.h"
#include "platform/util/dialetto.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

// Variant type codes used by the literal, empty-test and conversion operations.
enum CodiceTipo : int {
    TipoIntero = 2,  // 16-bit integer (years)
    TipoLungo = 3,   // 32-bit integer
    TipoSingolo = 4,
    TipoDouble = 5,
    TipoValuta = 6,
    TipoData = 7,
    TipoTesto = 8,
    TipoMemo = 12,
};

// What the date check answers for a text that is not a date: the serial
// number of 01/01/100.
inline constexpr long kDataNonValida = -657434;

// The suite's utility operations. Conventions are Italian whatever the
// machine's locale: decimal comma, "." grouping, "dd/mm/yyyy" dates.
// Failures raise ErroreRuntime: 13 for a value that does not convert, 6 for a
// number out of the range of its type.
//
// Number texts: "1.234,56", "-12,5", ",5" and "1.234" (groups of three digits
// after a "." are thousands) read in the Italian way; a text without a comma
// whose single "." is not followed by a group of three digits ("12.5",
// "12.5000", as a database hands decimals over) reads the "." as the decimal
// point. Date texts: "d/m/yyyy" (also with "-" or "."), two-digit years
// (00-29 are 2000-2029, 30-99 are 1930-1999), "ddmmyyyy", "ddmmyy",
// "yyyy-mm-dd", each optionally followed by a blank and "hh:mm[:ss]"; a time
// alone is a time of day on 30/12/1899, the suite's date of a bare time.
class UtilComuni {
public:
    // --- SQL literals ---
    // The dialect of the company connection; set when it is opened.
    static void ImpostaDialetto(Dialetto dialetto);
    static Dialetto DialettoCorrente();
    // The value as an SQL literal of the current dialect, ready to append:
    // 2/3 whole numbers (rounded halves to even, range checked), 4/5 numbers,
    // 6 currency (exact), 7 date or date-time, 8 and any other code text
    // (quotes doubled). A text box's text is accepted for every type ("12,5",
    // "31/12/2026"). Null, and an empty text for a number or date type, give
    // "Null"; a value that does not convert raises ErroreRuntime 13.
    static QString ValoreSql(const QVariant& valore, int tipo);
    static QString ValoreSql(const QVariant& valore, int tipo, Dialetto dialetto);

    // --- tests and conversions ---
    // True for a missing, Null or empty value: a text of blanks, an empty
    // list, a date that is no date or 01/01/100; for type 7 also a blank date
    // mask ("  /  /    ") and the text "01/01/100". Numbers are never empty.
    // `modo` and `flag` stand in the callers' argument lists (always 1, False)
    // and do not change the answer.
    static bool Vuoto(const QVariant& valore, int tipo = TipoTesto, int modo = 1, bool flag = false);
    // Numeric conversions. Null and an empty text give 0; a text that is not a
    // number raises ErroreRuntime 13. The flags stand in the callers' argument
    // lists and do not change the result, except the first flag of ConvIntero.
    static double ConvDouble(const QVariant& valore, bool flag = false);
    // A 16-bit integer, halves to even. `erroreSeNonNumero` True: a text that
    // is not a number raises ErroreRuntime 13; False: it reads as 0 (the
    // choice typed into an input box, a year box). Out of range: error 6.
    static int16_t ConvIntero(const QVariant& valore, bool erroreSeNonNumero = false, bool flag2 = true);
    // A 32-bit integer, halves to even; out of range: error 6.
    static int32_t ConvNumero(const QVariant& valore, bool flag = false);
    static Currency ConvCurrency(const QVariant& valore, bool flag = false);
    static float ConvSingle(const QVariant& valore, bool flag = false);
    // The date a value holds (its time of day dropped); 01/01/100 for Null or
    // an empty text; a text that is not a date raises ErroreRuntime 13.
    static QDate ConvData(const QVariant& valore, bool flag = true);
    // The same conversion keeping the time of day, for date-time columns.
    static QDateTime ConvDataOra(const QVariant& valore, bool flag = true);
    static QDate DataVuota() { return QDate(100, 1, 1); }
    // The check of a date box's text: 0 for an empty text, -657434 (the serial
    // number of 01/01/100) with "Data non valida" in `messaggio` when the text
    // is not a date, otherwise the date's serial number (days from 30/12/1899).
    static long ControllaData(const QString& testo, QString* messaggio = nullptr);
    // True when a date field's text is blank or a date: the check a run makes
    // of the dates its dialog hands over.
    static bool DataAccettabile(const QString& testo);
    // The last day of the date's month.
    static QDate FineMese(const QDate& data);

    // --- rounding ---
    // The value rounded to a multiple of passo × 10^esponente (no exponent:
    // of passo). Modes: "A" nearest (halves away from zero), "S" up, "I" down,
    // "T" towards zero. Decided on the decimal value, never on binary noise.
    static double ArrotondaValore(double valore, const QString& modo, double passo = 1,
                                  std::optional<int> esponente = std::nullopt);
    static Currency ArrotondaValore(Currency valore, const QString& modo, double passo = 1,
                                    std::optional<int> esponente = std::nullopt);
    // a / b; 0 when b is 0.
    static double Quoziente(double a, double b);

    // --- comparisons ---
    // The smallest or largest of the values, skipping Null and empty texts
    // (an invalid QVariant when none is left). Numbers compare as numbers,
    // dates as dates, anything else as text without regard to case.
    static QVariant Minimo(const QVariantList& valori);
    static QVariant Massimo(const QVariantList& valori);
    // A range given by two field texts, compared as whole numbers (3), dates
    // (7) or texts without regard to case (8): 1 when both sides are filled
    // and the second is lower than the first; 0 when the range ascends or a
    // side is empty; -1 when a side does not convert to the type.
    static int ConfrontaDate(const QVariant& primo, const QVariant& secondo, int tipo);

    // --- errors ---
    // The number to show and compare: errors here carry it already (database
    // errors 3022, 3146 ... included), so it is the number itself.
    static long NumeroErrore(long numero);

    // --- texts ---
    // The value as text (as Allinea writes it) with every occurrence of
    // `cercato` replaced (case counts); an empty `cercato` changes nothing.
    static QString Sostituisci(const QVariant& valore, const QString& cercato, const QString& sostituto);
    // The value as text: Italian decimals ("12,5", no grouping), dates
    // "dd/mm/yyyy" (a time after a blank when it is not midnight), Null empty.
    // Exactly `larghezza` characters: side "S" value on the left with the fill
    // after it, "D" on the right with the fill before it; a longer value keeps
    // its first `larghezza` characters. The fill is the first character of
    // `riempimento` (a blank when it is empty).
    static QString Allinea(const QVariant& valore, int larghezza, const QString& riempimento, const QString& lato);
    // The parts of a text between separators, in order: the caller's first
    // part is element 0. An empty text gives no parts.
    static QStringList Dividi(const QString& testo, const QString& separatore);
    // The 1-based position of the last occurrence of `cercato` that lies
    // within the first `inizio` characters (-1: the whole text); 0 when there
    // is none. Comparison 0 counts case, 1 does not.
    static long CercaIndietro(long inizio, const QString& testo, const QString& cercato, int confronto = 0);
    // A number as Italian text with `decimali` decimals, rounded halves away
    // from zero on its decimal value. `maschera` "#,##0" writes a zero integer
    // part, "#,###" leaves it out (0 gives an empty text); `cifraDecimale` "0"
    // keeps every decimal, "^" drops trailing zeros.
    static QString Maschera(const QVariant& valore, int decimali, const QString& maschera = QStringLiteral("#,##0"),
                            const QString& cifraDecimale = QStringLiteral("0"));
    // "conto" (any case): the account code laid out as "GG-MM-CCCCCC" (a code
    // already holding "-" is kept as it is). Otherwise a number mask such as
    // "#,###.^^^^^^": integer part as Maschera, one decimal per "0", "^" or "#"
    // after the ".", "0" kept and the others dropped when trailing zeros.
    static QString FormatoNumero(const QVariant& valore, const QString& formato);
    // "conto" (any case): the account code without its "-" separators; any
    // other format leaves the text as it is.
    static QString TogliMaschera(const QString& testo, const QString& formato);
    static QString SeparatoreDecimale() { return QStringLiteral(","); }
    // The text of a column's type code for the exchange and export files: 2,
    // 3, 4, 5, 6, 7 as they are, every other code "8" (text).
    static QString TipoCampo(int tipo);

    // --- command line and files ---
    // The value of option `lettera` in a command line ("-M id -P "key sec" -F
    // job"): the token after "-X" (quotes removed) or the rest of "-Xvalue";
    // letters compare without regard to case; empty when the option is absent.
    static QString OpzioneComando(const QString& rigaComando, const QString& lettera);
    // Paths given to EsisteFile, LeggiIniFile and LeggiIniLen are read as
    // PercorsoLocale makes them.
    static bool EsisteFile(const QString& nome);
    // The system folder where a suite INI may live: /etc/gruvola.
    static QString CartellaSistema();
    // A path as the suite's Windows INI files write it, made a path of this
    // system: "\" becomes "/", repeated separators collapse, and a drive
    // ("C:", "d:\") stands for the root of the file tree.
    static QString PercorsoLocale(const QString& percorso);
    // Drive, folder and file joined with "/", as Windows joins them: a letter
    // drive ("C:") stands for the root, any other drive text (for example
    // "/mnt/dati") is a folder put in front; a folder with its own drive
    // ignores the drive given apart; an absolute file name stands alone;
    // empty parts are left out.
    static QString UnisciPercorso(const QString& file, const QString& drive, const QString& cartella);
    // INI reads: the value through `valore` (the default when absent); the
    // result is the length of the value found, 0 when the key is absent or empty.
    static long LeggiIniFile(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
                             const QString& file);
    // The same read over two files: the first that holds the key decides, the
    // company INI (`file2`) before the suite INI (`file1`), so that a company's
    // own settings override the suite's. An empty `file2`, or one naming the
    // same file, reads `file1` alone.
    static long LeggiIniLen(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
                            const QString& file1, const QString& file2);

    // --- database files ---
    // Checks a SQLite database file and rebuilds it when the check fails:
    // the rebuilt copy replaces the file only when it passes the check, and
    // the damaged file (with its journal files) is kept beside it as
    // name + ".danneggiato-yyyyMMddHHmmss". 0 when the file is sound or was
    // repaired; 3024 when there is no such file; 3343 when it could not be
    // repaired (the file is then left untouched).
    static long RiparaDatabase(const QString& file);

    // Empties a collection at the end of its use.
    template <class Collezione>
    static void SvuotaCollezione(Collezione& collezione, bool = false)
    {
        if constexpr (requires { collezione.Svuota(); })
            collezione.Svuota();
        else
            collezione.clear();
    }
};
