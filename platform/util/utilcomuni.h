#pragma once

#include "platform/util/currency.h"
#include "platform/util/dialetto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

// Variant type codes used by the literal, empty-test and conversion operations.
enum CodiceTipo : int {
    TipoIntero = 2,    // 16-bit integer (years)
    TipoLungo = 3,     // 32-bit integer
    TipoSingolo = 4,
    TipoDouble = 5,
    TipoValuta = 6,
    TipoData = 7,
    TipoTesto = 8,
    TipoMemo = 12,
};

// The suite's utility operations. Conventions are Italian whatever the
// machine's locale: decimal comma, "dd/mm/yyyy" dates. Failures raise
// ErroreRuntime.
class UtilComuni {
public:
    // --- SQL literals ---
    // The dialect of the company connection; set when it is opened.
    static void ImpostaDialetto(Dialetto dialetto);
    static Dialetto DialettoCorrente();
    // The value as an SQL literal of the current dialect, ready to append:
    // 2/3 whole numbers, 5 number, 7 date, 8 text (quotes doubled). A text
    // box's text is accepted for every type ("12,5", "31/12/2026").
    static QString ValoreSql(const QVariant& valore, int tipo);
    static QString ValoreSql(const QVariant& valore, int tipo, Dialetto dialetto);

    // --- tests and conversions ---
    // True for a missing, Null or empty value (a text of blanks is empty; a
    // date is empty when it is no date or 01/01/100).
    static bool Vuoto(const QVariant& valore, int tipo = TipoTesto, int modo = 1, bool flag = false);
    static double ConvDouble(const QVariant& valore, bool flag = false);
    static int16_t ConvIntero(const QVariant& valore, bool flag1 = false, bool flag2 = true);
    static int32_t ConvNumero(const QVariant& valore, bool flag = false);
    static Currency ConvCurrency(const QVariant& valore, bool flag = false);
    static float ConvSingle(const QVariant& valore, bool flag = false);
    // The date a value holds; 01/01/100 for a value without a date.
    static QDate ConvData(const QVariant& valore, bool flag = true);
    static QDate DataVuota() { return QDate(100, 1, 1); }
    // The check of a date box's text: 0 for an empty text, -657434 (the serial
    // number of 01/01/100) with "Data non valida" in `messaggio` when the text
    // is not a date, otherwise the date's serial number (days from 30/12/1899).
    static long ControllaData(const QString& testo, QString* messaggio = nullptr);

    // --- rounding ---
    // The value rounded to a multiple of passo × 10^esponente (no exponent:
    // of passo). Modes: "A" nearest (halves away from zero), "S" up, "I" down,
    // "T" towards zero. Decided on the decimal value, never on binary noise.
    static double ArrotondaValore(double valore, const QString& modo, double passo = 1,
                                  std::optional<int> esponente = std::nullopt);
    static Currency ArrotondaValore(Currency valore, const QString& modo, double passo = 1,
                                    std::optional<int> esponente = std::nullopt);

    // --- errors ---
    static long NumeroErrore(long numero);

    // --- texts ---
    static QString Sostituisci(const QString& testo, const QString& cercato, const QString& sostituto);
    // Exactly `larghezza` characters: side "S" value on the left, "D" on the right; longer values are cut.
    static QString Allinea(const QVariant& valore, int larghezza, const QString& riempimento, const QString& lato);
    static QVariant Minimo(const QVariantList& valori);
    static QVariant Massimo(const QVariantList& valori);
    static QString SeparatoreDecimale() { return QStringLiteral(","); }

    // --- command line and files ---
    // The value of option `lettera` in a command line ("-M id -P "key sec" -F job").
    static QString OpzioneComando(const QString& rigaComando, const QString& lettera);
    static bool EsisteFile(const QString& nome);
    static QString CartellaSistema();
    static QString UnisciPercorso(const QString& file, const QString& drive, const QString& cartella);
    // INI reads: the value through `valore` (the default when absent); the
    // result is the length of the value found, 0 when the key is absent or empty.
    static long LeggiIniFile(const QString& sezione, const QString& chiave, const QString& predefinito,
                             QString& valore, const QString& file);
    static long LeggiIniLen(const QString& sezione, const QString& chiave, const QString& predefinito,
                            QString& valore, const QString& file1, const QString& file2);
};
