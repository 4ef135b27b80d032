#pragma once

class QVariant;

// The ODBC handle (environment, connection or statement) that Qt's ODBC
// driver or one of its results hands out as `handle`; null where the value
// is another driver's handle or none.
void* HandleOdbc(const QVariant& handle);
