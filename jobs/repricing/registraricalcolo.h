#pragma once

// Registers the price recalculation dialog with the dispatcher under the job name "frmRicalcPrezDdtFat".
void RegistraRicalcoloPrezzi();
