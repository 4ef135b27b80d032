/*
 * Lets the footer passes work on a document's VAT lines by key alone. A forwarder looks the line
 * up through ogIva at every call, so it needs a line already created with AddIva. Those from
 * osDescrizione on return references into the line, so the same call reads an amount, assigns it
 * or adds to it. Passes that visit the whole summary walk the collection directly instead.
 */
#pragma once

#include "engines/footer/collezionechiavi.h"
#include "engines/footer/sciva.h"

#include <QString>
#include <cstdint>

// The VAT summary of one document: its VAT lines keyed by VAT code (or by the
// code, "~§" and the used-goods code under the margin scheme), in the order
// in which the footer added them. The forwarders reach a member of the line
// of a code; a code without a line raises the missing-key error.
class scIve {
public:
    // Public because passes such as CalcScontoPag and CalcoloTotali iterate over the lines and do
    // not know their keys.
    CollezioneChiavi<scIva> ocCollIva;

    bool obEsiste(const QString& psIva) const { return ocCollIva.Esiste(psIva); }
    void Clear() { ocCollIva.Svuota(); }
    // The new line carries nothing but its key: descriptions, rate and exemption are filled in
    // afterwards, as Piede::AssicuraIva does, which also tests obEsiste first.
    void AddIva(const QString& psIva);
    // The method is const but the line it returns is not: a const summary still lets its lines be
    // changed.
    scIva& ogIva(const QString& psIva) const { return ocCollIva.Elemento(psIva); }

    // Returned by value, unlike the amounts below: the level count must change only together with
    // the stored levels, through PrepMerceSco.
    int16_t oiNumSconti(const QString& psIva) const { return ogIva(psIva).oiNumSconti; }
    double odMerceSco(const QString& psIva, int16_t piIndSconto) const { return ogIva(psIva).odMerceSco(piIndSconto); }
    void odMerceSco(const QString& psIva, int16_t piIndSconto, double pdImpScontato)
    {
        ogIva(psIva).odMerceSco(piIndSconto, pdImpScontato);
    }
    // Levels belong to the single line, so two codes of one document can have different highest
    // levels; CalcoloTotali evens this out when it sums them.
    void PrepMerceSco(const QString& psIva, int16_t piIndSconto) { ogIva(psIva).PrepMerceSco(piIndSconto); }

    QString& osDescrizione(const QString& psIva) const { return ogIva(psIva).osDescrizione; }
    QString& osDescrMemo(const QString& psIva) const { return ogIva(psIva).osDescrMemo; }
    QString& osDescrLunga(const QString& psIva) const { return ogIva(psIva).osDescrLunga; }
    QString& osTipoIva(const QString& psIva) const { return ogIva(psIva).osTipoIva; }
    bool& obIvaEsente(const QString& psIva) const { return ogIva(psIva).obIvaEsente; }
    Currency& odImpon(const QString& psIva) const { return ogIva(psIva).odImpon; }
    Currency& odAliquota(const QString& psIva) const { return ogIva(psIva).odAliquota; }
    Currency& odImpos(const QString& psIva) const { return ogIva(psIva).odImpos; }
    Currency& odMerce(const QString& psIva) const { return ogIva(psIva).odMerce; }
    Currency& odTotImpoImpos(const QString& psIva) const { return ogIva(psIva).odTotImpoImpos; }
    Currency& odBaseScoPagam(const QString& psIva) const { return ogIva(psIva).odBaseScoPagam; }
    Currency& odTotScoPagam(const QString& psIva) const { return ogIva(psIva).odTotScoPagam; }
    Currency& odSVal(const QString& psIva) const { return ogIva(psIva).odSVal; }
    Currency& odSValPerSco(const QString& psIva) const { return ogIva(psIva).odSValPerSco; }
    Currency& odScoPagam(const QString& psIva) const { return ogIva(psIva).odScoPagam; }
    Currency& odSValOmaggio(const QString& psIva) const { return ogIva(psIva).odSValOmaggio; }
    Currency& odIvaOmaggioT(const QString& psIva) const { return ogIva(psIva).odIvaOmaggioT; }
    Currency& odImpOmaggioT(const QString& psIva) const { return ogIva(psIva).odImpOmaggioT; }
    Currency& odSValOmaggioPerSco(const QString& psIva) const { return ogIva(psIva).odSValOmaggioPerSco; }
    Currency& odScoPagamOmaggio(const QString& psIva) const { return ogIva(psIva).odScoPagamOmaggio; }
    Currency& odSValOmaggioT(const QString& psIva) const { return ogIva(psIva).odSValOmaggioT; }
    Currency& odSValSpese(const QString& psIva) const { return ogIva(psIva).odSValSpese; }
    Currency& odSValSpesePerSco(const QString& psIva) const { return ogIva(psIva).odSValSpesePerSco; }
    Currency& odScoPagamSpese(const QString& psIva) const { return ogIva(psIva).odScoPagamSpese; }
    // Expense amounts with VAT included. On documents with such prices CalcScontoPag takes the
    // PerSco amount of this pair as its base, otherwise odSValSpesePerSco.
    Currency& odSValIvSpese(const QString& psIva) const { return ogIva(psIva).odSValIvSpese; }
    Currency& odSValIvSpesePerSco(const QString& psIva) const { return ogIva(psIva).odSValIvSpesePerSco; }
    Currency& odIncid(const QString& psIva) const { return ogIva(psIva).odIncid; }
    QString& osApplBolloEse(const QString& psIva) const { return ogIva(psIva).osApplBolloEse; }
    Currency& odSpeseRipart(const QString& psIva) const { return ogIva(psIva).odSpeseRipart; }
};
