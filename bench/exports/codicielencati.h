#pragma once

#include "frame/core/contestoazienda.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace EsportazioniSemplici {

// The codes of a master table that a plain side's records use, each once
// without regard to case, in the order first met; keys of blanks only are
// not kept. The rows of the codes are read afterwards a batch at a time.
class CodiciElencati {
public:
    // True when the key is new.
    bool Aggiungi(const QStringList& chiave);
    // The keys in batches: a batch closes once its keys hold `parti` parts.
    QList<QList<QStringList>> Lotti(int parti = 80) const;

private:
    QList<QStringList> m_chiavi;
    QSet<QString> m_viste;
};

// The condition that picks the rows of a batch of keys on the columns
// `colonne` (names, or names qualified by their table), one "?" a part,
// whose values it appends to `valori`.
QString CondizioneLotto(const ContestoAzienda& contesto, const QStringList& colonne, const QList<QStringList>& lotto,
                        QVariantList& valori);

}  // namespace EsportazioniSemplici
