#pragma once

#include "frame/core/contestoazienda.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The codes of one master table that the exported records use, each once,
// in the order first met: single codes (a causal, a VAT code) or keys of
// several parts (an account's group, ledger and account). Empty codes are
// not kept.
class CodiciUsati {
public:
    void Aggiungi(const QStringList& chiave);
    void Aggiungi(const QString& codice) { Aggiungi(QStringList{codice}); }
    void Unisci(const CodiciUsati& altri);
    const QList<QStringList>& Chiavi() const { return m_chiavi; }
    bool Vuoto() const { return m_chiavi.isEmpty(); }

    // The conditions that select the rows of these codes, as WHERE texts of
    // at most `massimo` column tests each ("Causale = 'V' Or Causale = 'A'",
    // "(Gruppo = '04' And Mastro = '01' And Conto = '000001') Or ..."); a key
    // of three columns counts 3, and a batch closes once it reaches `massimo`.
    QStringList Condizioni(const ContestoAzienda& contesto, const QStringList& colonne, int massimo = 80) const;

private:
    QList<QStringList> m_chiavi;
    QSet<QString> m_visti;
};
