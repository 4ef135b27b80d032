#pragma once

#include "bench/letturatabella.h"
#include "bench/righetabella.h"
#include "platform/data/cursore.h"

#include <QList>
#include <vector>

class DbAzienda;

// The rows of a table read whole from the copy open on `conn`, each value as
// the program reads it and written in one form: amounts as exact decimals of
// four places, doubles to their last digit, dates as ISO text, texts as
// UTF-8, Null apart from the empty text.
class RigheLette : public RigheTabella {
public:
    RigheLette(DbAzienda& db, const QString& conn, const LetturaTabella& lettura);

    bool Avanza() override;
    QString Chiave() const override;
    QByteArray Valori() const override { return m_valori; }

private:
    const LetturaTabella& m_lettura;
    std::vector<int> m_tipi;  // of the columns, in order
    Cursore m_righe;
    QByteArray m_valori;
};
