/*
 * Cuts an account code at fixed positions; a hyphen anywhere in it selects the positions that step
 * over two separators.
 */
#include "frame/arith/separa_conto.h"

void SeparaConto(const QString& codiceConto, QString& gruppo, QString& mastro, QString& conto)
{
    gruppo = codiceConto.mid(0, 2);
    if (codiceConto.contains(u'-')) {
        mastro = codiceConto.mid(3, 2);
        conto = codiceConto.mid(6);
    } else {
        mastro = codiceConto.mid(2, 2);
        conto = codiceConto.mid(4);
    }
}
