#pragma once

#include <QPrinter>
#include <functional>
#include <memory>

// Where the orphan lists are printed: the system's default printer unless a
// caller (a test printing to a PDF file) provides another.
using FornitoreStampante = std::function<std::unique_ptr<QPrinter>()>;

std::unique_ptr<QPrinter> StampantePredefinita();
