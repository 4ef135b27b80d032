#pragma once

#include "platform/collections/zonpak.h"

#include <QSet>
#include <QString>

// The codes of one kind the customers or the articles use, gathered while
// their files are written, for the code-tables file of the same run: the code
// collection (key: the code as read; value: the code to list, empty when it
// has nothing to list) and the description collection (same key). The first
// row of a code, without regard to case, gives its value and description.
class CodiciDiUnTipo {
public:
    // Adds `codice` with the value `elenco()` and the description
    // `descrizione()` give; those are asked only for a code not met before.
    template <typename Elenco, typename Descrizione>
    void Aggiungi(const QString& codice, const Elenco& elenco, const Descrizione& descrizione)
    {
        // A code met before as written is in both collections already.
        if (m_letti.contains(codice)) return;
        m_letti.insert(codice);
        m_codici.Aggiungi(elenco(), codice);
        m_descrizioni.Aggiungi(descrizione(), codice);
    }

    const Zonpak& Codici() const { return m_codici; }
    const Zonpak& Descrizioni() const { return m_descrizioni; }

private:
    Zonpak m_codici;
    Zonpak m_descrizioni;
    QSet<QString> m_letti;
};

struct CodiciTentataVendita {
    CodiciDiUnTipo pagamenti;
    CodiciDiUnTipo categorie;
    CodiciDiUnTipo gruppi;
    CodiciDiUnTipo iva;
};
