#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Date texts as the program's users and files write them (see UtilComuni for
// the forms accepted). Nothing here depends on the machine's locale.
namespace DateTesto {

// The date and time a text holds; nullopt when it is not a valid date.
std::optional<QDateTime> Leggi(const QString& testo);

// "dd/MM/yyyy", followed by " HH:mm:ss" when the time is not midnight.
QString Italiano(const QDateTime& valore);

// 30/12/1899: the day of a bare time of day and of serial number 0.
inline QDate DataBase()
{
    return QDate(1899, 12, 30);
}

}  // namespace DateTesto
