/*
 * Accepts a statement only when its first word is SELECT and its upper-cased text holds none of
 * the listed words.
 */
#include "platform/data/letturapura.h"

#include "platform/data/separaletterali.h"

#include <QLatin1StringView>
#include <array>

bool LetturaPura(const QString& sql)
{
    if (PrimaParola(sql) != QLatin1String("SELECT")) return false;
    static constexpr std::array<QLatin1StringView, 10> agiscono{
        QLatin1StringView("UPDATE"),   QLatin1StringView("SHARE"),  QLatin1StringView("INTO"),
        QLatin1StringView("NEXTVAL"),  QLatin1StringView("SETVAL"), QLatin1StringView("SET_CONFIG"),
        QLatin1StringView("ADVISORY"), QLatin1StringView("LO_"),    QLatin1StringView("NOTIFY"),
        QLatin1StringView("DBLINK")};
    // One upper-cased copy searched exactly: faster than each word searched ignoring case.
    const QString testo = sql.toUpper();
    // The match is on any part of the text: LO_ is also found in a column titolo_id, which makes
    // the answer false.
    for (const QLatin1StringView parola : agiscono) {
        if (testo.contains(parola)) return false;
    }
    return true;
}
