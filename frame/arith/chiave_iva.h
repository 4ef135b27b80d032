#pragma once

#include <QString>

// Key of a cost-centre and accrual item of the VAT summary: "C" & centre & "D" & accrual.
QString ChiaveIva(const QString& centroCosto, const QString& competenza);
