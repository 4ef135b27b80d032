#include "bench/righetabella.h"

std::optional<QString> PrimaRigaDiversa(RigheTabella& copia, RigheTabella& riferimento)
{
    qint64 riga = 0;
    const auto dove = [&riga](const QString& chiave, const char* cosa) {
        return QStringLiteral("la riga %1 in ordine di chiave (%2) %3").arg(riga).arg(chiave, QString::fromUtf8(cosa));
    };
    for (;;) {
        ++riga;
        const bool qui = copia.Avanza();
        const bool la = riferimento.Avanza();
        if (!qui && !la) return std::nullopt;
        if (!la) return dove(copia.Chiave(), "c'è solo in questa copia");
        if (!qui) return dove(riferimento.Chiave(), "c'è solo nel riferimento");
        // A row's values include its key: the key is read only where they differ.
        if (copia.Valori() == riferimento.Valori()) continue;
        const QString chiaveQui = copia.Chiave();
        const QString chiaveLa = riferimento.Chiave();
        if (chiaveQui == chiaveLa) return dove(chiaveQui, "ha valori diversi da quelli del riferimento");
        // Two keys at one place: the row that one side lacks is the one the
        // other side's next row follows.
        if (copia.Avanza() && copia.Chiave() == chiaveLa) return dove(chiaveQui, "c'è solo in questa copia");
        if (riferimento.Avanza() && riferimento.Chiave() == chiaveQui)
            return dove(chiaveLa, "c'è solo nel riferimento");
        return QStringLiteral("la riga %1 in ordine di chiave è %2 in questa copia e %3 nel riferimento")
            .arg(riga)
            .arg(chiaveQui, chiaveLa);
    }
}
