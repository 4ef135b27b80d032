#include "platform/data/letteralisql.h"

#include <QString>

namespace LetteraliSql {

std::optional<Letterale> LeggiTesto(const char16_t* p, qsizetype i, qsizetype n)
{
    QString valore;
    ++i;
    for (;;) {
        qsizetype chiusa = i;
        while (chiusa < n && p[chiusa] != u'\'') ++chiusa;
        if (chiusa == n) return std::nullopt;
        const bool raddoppiata = chiusa + 1 < n && p[chiusa + 1] == u'\'';
        // Most texts hold no quote: they are taken in one piece.
        if (valore.isNull() && !raddoppiata) {
            valore = QString(reinterpret_cast<const QChar*>(p + i), chiusa - i);
            i = chiusa + 1;
            break;
        }
        valore += QStringView(p + i, chiusa - i);
        i = chiusa + 1;
        if (!raddoppiata) break;
        valore += u'\'';
        ++i;
    }
    // An empty text is not Null: the driver would bind a null QString as Null.
    if (valore.isNull()) valore = QStringLiteral("");
    return Letterale{i, valore};
}

Numero LeggiNumero(const char16_t* p, qsizetype i, qsizetype n, bool conValore)
{
    const qsizetype inizio = i;
    bool intero = true;
    while (i < n && Cifra(p[i])) ++i;
    if (i < n && p[i] == u'.') {
        intero = false;
        ++i;
        while (i < n && Cifra(p[i])) ++i;
    }
    if (i < n && (p[i] == u'e' || p[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (p[j] == u'+' || p[j] == u'-')) ++j;
        if (j < n && Cifra(p[j])) {
            intero = false;
            i = j;
            while (i < n && Cifra(p[i])) ++i;
        }
    }
    Numero numero;
    if (i < n && ParteNome(p[i])) {
        while (i < n && ParteNome(p[i])) ++i;
        numero.fine = i;
        numero.nome = true;
        return numero;
    }
    numero.fine = i;
    if (!conValore) return numero;
    // Up to 18 digits a whole number cannot overflow: read it as it goes.
    if (intero && i - inizio <= 18) {
        qlonglong valore = 0;
        for (qsizetype j = inizio; j < i; ++j) valore = valore * 10 + (p[j] - u'0');
        numero.valore = valore;
        return numero;
    }
    const QString testo(reinterpret_cast<const QChar*>(p + inizio), i - inizio);
    bool ok = false;
    if (intero) {
        const qlonglong valore = testo.toLongLong(&ok);
        if (ok) numero.valore = valore;
    } else {
        const double valore = testo.toDouble(&ok);
        if (ok) numero.valore = valore;
    }
    return numero;
}

}  // namespace LetteraliSql
