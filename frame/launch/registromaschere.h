#pragma once

#include <QString>
#include <functional>

class JobForm;

// The job forms that this program can open, by form name ("frmCancFat",
// "frmCaricDDT"): each job dialog registers how it is created when the
// program starts. The dispatcher creates one instance per process, on the
// first launch.
using CreaMaschera = std::function<JobForm*()>;
void RegistraMaschera(const QString& nomeForm, CreaMaschera crea);
// The creator of a form name (case ignored); empty when none registered.
CreaMaschera CreatoreMaschera(const QString& nomeForm);
