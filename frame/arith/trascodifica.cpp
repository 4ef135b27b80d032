/*
 * Looks up external codes in TabTrascod, with a cache that works only while at least one guard
 * object is alive. Trascodifica goes straight to the query when the guard count is zero; otherwise
 * it asks the cache first and stores what the query yields. The guard's constructor and destructor
 * keep the count that switches the cache on and off.
 */
#include "frame/arith/trascodifica.h"

#include "frame/arith/livello_assente.h"
#include "frame/core/contestoazienda.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QHash>

namespace {

// Every key looked up while a MemoriaTrascodifiche lives, found or not, with
// its external code; `aperte` counts the memories living.
struct Memoria {
    int aperte = 0;
    QHash<QString, QString> codici;
};

Memoria& MemoriaCorrente()
{
    // Built at the first call and then the one instance that both the lookup and the guards work
    // on.
    static Memoria memoria;
    return memoria;
}

// The four parts of a key, compared without regard to case.
QString Chiave(const QString& tabella, const QString& codice1, const QString& codice2, const QString& codice3)
{
    // The separator character keeps the parts apart: "A", "BC" and "AB", "C" join to different
    // keys.
    return QStringList{tabella, codice1, codice2, codice3}.join(QChar(0x1f)).toCaseFolded();
}

QString CodiceEsterno(const ContestoAzienda& contesto, const QString& tabella, const QString& codice1,
                      const QString& codice2, const QString& codice3)
{
    RecDat recDat;
    const QString rs = recDat.Open(*contesto.db, contesto.connessione, QString(),
                                   QStringLiteral("Select CodExt from TabTrascod") + QStringLiteral(" Where Tabella = ")
                                       + contesto.Lit(tabella, TipoTesto) + QStringLiteral(" And CodInt1 = ")
                                       + contesto.Lit(codice1, TipoTesto) + QStringLiteral(" And CodInt2 = ")
                                       + contesto.Lit(codice2, TipoTesto) + QStringLiteral(" And CodInt3 = ")
                                       + contesto.Lit(codice3, TipoTesto),
                                   false, RsSolaLettura);
    QString esterno;
    if (!recDat.NoRecords(rs)) {
        esterno = recDat.Value(rs, QStringLiteral("CodExt")).toString();
    } else {
        // Code 1 goes in unconditionally, the other two only when they are real levels: "12", "A"
        // and gsLivelloAssente give "12A".
        esterno = codice1;
        if (codice2 != gsLivelloAssente) esterno += codice2;
        if (codice3 != gsLivelloAssente) esterno += codice3;
    }
    recDat.Close(rs);
    return esterno;
}

}  // namespace

QString Trascodifica(const ContestoAzienda& contesto, const QVariant& tabella, const QString& codice1,
                     const QString& codice2, const QString& codice3)
{
    if (codice1.isEmpty()) return QString();
    const QString nomeTabella = tabella.toString();
    Memoria& memoria = MemoriaCorrente();
    // With no guard alive nothing is kept, so each call sees the table as it is at that moment.
    if (memoria.aperte == 0) return CodiceEsterno(contesto, nomeTabella, codice1, codice2, codice3);
    const QString chiave = Chiave(nomeTabella, codice1, codice2, codice3);
    const auto trovata = memoria.codici.constFind(chiave);
    if (trovata != memoria.codici.constEnd()) return *trovata;
    const QString esterno = CodiceEsterno(contesto, nomeTabella, codice1, codice2, codice3);
    memoria.codici.insert(chiave, esterno);
    return esterno;
}

MemoriaTrascodifiche::MemoriaTrascodifiche()
{
    ++MemoriaCorrente().aperte;
}

MemoriaTrascodifiche::~MemoriaTrascodifiche()
{
    Memoria& memoria = MemoriaCorrente();
    // The count drops before the test: with two guards, 2 to 1 keeps the keys and 1 to 0 clears
    // them.
    if (--memoria.aperte == 0) memoria.codici.clear();
}
