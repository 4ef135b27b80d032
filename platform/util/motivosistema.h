#pragma once

#include <QString>

// Why a call of the system failed, in Italian, from its errno code: the
// reasons a user can act on by name, the code for the others.
QString MotivoSistema(int codice);
