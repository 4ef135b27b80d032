/*
 * Folds bytes into a running hash, cast to unsigned so high bytes are not sign-extended.
 */
#include "platform/util/improntafnv.h"

quint64 ImprontaFnv(QByteArrayView byte, quint64 h)
{
    for (const char c : byte) {
        h ^= static_cast<unsigned char>(c);
        h *= kPrimoFnv;
    }
    return h;
}
