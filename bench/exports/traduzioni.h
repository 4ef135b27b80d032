#pragma once

#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>

namespace EsportazioniSemplici {

// The codes of the company's translation table (TabTrascod) for keys of one
// code, read once: a code without a row stays as it is; an empty one is empty.
// Tables and codes are compared without regard to case.
class Traduzioni {
public:
    explicit Traduzioni(const ContestoAzienda& contesto);
    QString Tradotto(const QString& tabella, const QString& codice) const;

private:
    QHash<QString, QString> m_codici;
};

}  // namespace EsportazioniSemplici
