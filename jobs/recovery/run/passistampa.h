#pragma once

class StatoRipristino;

// The steps that resume an interrupted print update and an interrupted
// restore-from-print, in both recovery dialogs (the dialog is
// stato.dialogo). The flag is the dispatcher's argument (ask first).

// Print update: phases "5", "1", "2", "C", "3", "E", "F".
void RiprDocInizStampa(StatoRipristino& stato, bool pbChiedi);
void RiprDocStampa(StatoRipristino& stato, bool pbChiedi);
void RiprDocCreaMovAppo(StatoRipristino& stato, bool pbChiedi);
void RiprDocAggMovColl(StatoRipristino& stato, bool pbChiedi);
void RiprDocAggMovApp(StatoRipristino& stato, bool pbChiedi);
void RiprDocCreaProvv(StatoRipristino& stato, bool pbChiedi);
void RiprDocCreaProvvFine(StatoRipristino& stato, bool pbChiedi);

// Restore from print: phases "0" and "C", "1", "G", "4".
void RiprRiprDocLock(StatoRipristino& stato, bool pbChiedi);
void RiprRiprDocDelMov(StatoRipristino& stato, bool pbChiedi);
void RiprRiprDocCancProv(StatoRipristino& stato, bool pbChiedi);
void RiprRiprDocAggTest(StatoRipristino& stato, bool pbChiedi);
