#pragma once

#include "platform/util/dialetto.h"
#include "platform/util/utilcomuni.h"

#include <QString>
#include <QVariant>

// A value written into the ledger's and the posting's statements as an SQL
// literal of its kind, in the dialect of the company's connection.
class Letterali {
public:
    explicit Letterali(Dialetto dialetto) : m_dialetto(dialetto) {}

    QString Testo(const QVariant& v) const { return UtilComuni::ValoreSql(v, TipoTesto, m_dialetto); }
    QString Intero(const QVariant& v) const { return UtilComuni::ValoreSql(v, TipoIntero, m_dialetto); }
    QString Lungo(const QVariant& v) const { return UtilComuni::ValoreSql(v, TipoLungo, m_dialetto); }
    QString Data(const QVariant& v) const { return UtilComuni::ValoreSql(v, TipoData, m_dialetto); }
    QString Valuta(const QVariant& v) const { return UtilComuni::ValoreSql(v, TipoValuta, m_dialetto); }
    // Of the kind given, for a caller that chooses it.
    QString DiTipo(const QVariant& v, int tipo) const { return UtilComuni::ValoreSql(v, tipo, m_dialetto); }

private:
    Dialetto m_dialetto;
};
