#include "platform/util/utilcomuni.h"

long UtilComuni::NumeroErrore(long numero)
{
    // Every error of this system already carries the number the program
    // shows and compares (database errors 3022, 3146 ... included).
    return numero;
}

QString UtilComuni::TipoCampo(int tipo)
{
    switch (tipo) {
    case TipoIntero:
    case TipoLungo:
    case TipoSingolo:
    case TipoDouble:
    case TipoValuta:
    case TipoData: return QString::number(tipo);
    default: return QString::number(TipoTesto);
    }
}
