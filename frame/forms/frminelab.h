#pragma once

class QWidget;

// The program's shared progress window, handed to the progress controller
// (AvanzElab::ImpostaForm(frmInElab())). Created and scaled to the screen on
// first use; loading it shows nothing.
QWidget*& frmInElab();
