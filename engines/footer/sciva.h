#pragma once

#include "engines/footer/collezionechiavi.h"
#include "engines/footer/importiiva.h"
#include "engines/footer/sccontrop.h"

#include <QString>
#include <cstdint>
#include <vector>

// One VAT line of a document's VAT summary: the amounts of the document that
// carry its VAT code, broken down by counter-account and, below that, by cost
// centre and accrual period. It also keeps the goods at each discount level.
class scIva : public ImportiIva {
public:
    scIva();

    QString osIva;          // VAT code; the line's key in the summary
    QString osDescrizione;  // TabIva.DescrizioneBreve
    QString osDescrMemo;    // TabIva.DescrMemo
    QString osDescrLunga;   // TabIva.Descrizione
    QString osTipoIva;
    bool obIvaEsente = false;
    Currency odAliquota;
    bool obForzato = false;  // the VAT pass forced the VAT of this line
    Currency odBaseScoPagam;
    Currency odTotScoPagam;
    QString osApplBolloEse;  // TabIva.ApplBolloEse
    Currency odIncid;        // share of the line when pooled expenses are distributed
    Currency odSpeseRipart;  // expenses distributed to the line
    CollezioneChiavi<scControP> ocCollControPte;
    int16_t oiNumSconti = 0;  // highest discount level prepared
    bool obIvaBolli = false;  // the line received the stamp duty

    QString& osIndex() { return osIva; }

    bool obCPEsiste(const QString& psConto) const { return ocCollControPte.Esiste(psConto); }
    // Asks the counter-account, which must exist.
    bool obCdcCompEsiste(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza) const;
    void CPClear() { ocCollControPte.Svuota(); }
    // A new counter-account, born with its first item.
    void AddControP(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza);
    void AddCdcComp(const QString& psConto, const QString& psCentroDiCosto, const QString& psCompetenza);
    scControP& ogControp(const QString& psControP) const { return ocCollControPte.Elemento(psControP); }
    scControPCDCComp& ogCdcComp(const QString& psControP, const QString& psCentroDiCosto,
                                const QString& psCompetenza) const;

    // Goods at a discount level: the levels only grow, each new level a copy
    // of the last one (zeros for the first levels).
    void PrepMerceSco(int16_t piIndSconto);
    void odMerceSco(int16_t piIndSconto, double pdImpScontato);
    // The goods at the level; odMerce when no levels are prepared or the
    // level lies above them.
    double odMerceSco(int16_t piIndSconto) const;

    // An amount of a counter-account (pbConto True; centre and accrual are
    // not looked at) or of its item for the centre and accrual (pbConto False).
    Currency& ImportoCP(Currency ImportiIva::*membro, const QString& psConto, bool pbConto,
                        const QString& psCentroDiCosto, const QString& psCompetenza) const;

#define CARDELLO_ACCESSO_CP(nome, membro)                                                            \
    Currency& nome(const QString& psConto, bool pbConto, const QString& psCentroDiCosto = QString(), \
                   const QString& psCompetenza = QString()) const                                    \
    {                                                                                                \
        return ImportoCP(&ImportiIva::membro, psConto, pbConto, psCentroDiCosto, psCompetenza);      \
    }
    CARDELLO_ACCESSO_CP(odCPImpon, odImpon)
    CARDELLO_ACCESSO_CP(odCPImpos, odImpos)
    CARDELLO_ACCESSO_CP(odCPMerce, odMerce)
    CARDELLO_ACCESSO_CP(odCPTotImpoImpos, odTotImpoImpos)
    CARDELLO_ACCESSO_CP(odCPSIvaOmaggioT, odIvaOmaggioT)
    CARDELLO_ACCESSO_CP(odCPSImpOmaggioT, odImpOmaggioT)
    CARDELLO_ACCESSO_CP(odCPSVal, odSVal)
    CARDELLO_ACCESSO_CP(odCPSValPerSco, odSValPerSco)
    CARDELLO_ACCESSO_CP(odCPScoPagam, odScoPagam)
    CARDELLO_ACCESSO_CP(odCPSValOmaggio, odSValOmaggio)
    CARDELLO_ACCESSO_CP(odCPSValOmaggioPerSco, odSValOmaggioPerSco)
    CARDELLO_ACCESSO_CP(odCPScoPagamOmaggio, odScoPagamOmaggio)
    CARDELLO_ACCESSO_CP(odCPSValOmaggioT, odSValOmaggioT)
    CARDELLO_ACCESSO_CP(odCPSValSpese, odSValSpese)
    CARDELLO_ACCESSO_CP(odCPSValSpesePerSco, odSValSpesePerSco)
    CARDELLO_ACCESSO_CP(odCPScoPagamSpese, odScoPagamSpese)
    CARDELLO_ACCESSO_CP(odCPSValIvSpese, odSValIvSpese)
    CARDELLO_ACCESSO_CP(odCPSValIvSpesePerSco, odSValIvSpesePerSco)
#undef CARDELLO_ACCESSO_CP

private:
    std::vector<double> mdMerceSco;  // levels 0 to oiNumSconti
};
