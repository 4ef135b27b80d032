#pragma once

#include "platform/util/currency.h"

// The amounts that a VAT line, each of its counter-accounts and each of their
// cost-centre items carry: on the VAT line the amounts of the document with
// its VAT code, below it the share of each counter-account and item.
struct ImportiIva {
    Currency odImpon;              // taxable amount
    Currency odImpos;              // VAT
    Currency odMerce;              // goods
    Currency odTotImpoImpos;       // taxable amount plus VAT
    Currency odIvaOmaggioT;        // VAT part of odSValOmaggioT
    Currency odImpOmaggioT;        // taxable part of odSValOmaggioT
    Currency odSVal;               // values of ordinary lines
    Currency odSValPerSco;         // values of ordinary lines subject to the payment discount
    Currency odScoPagam;           // payment discount on odSValPerSco
    Currency odSValOmaggio;        // values of gift lines "I"
    Currency odSValOmaggioPerSco;  // values of gift lines "I" subject to the payment discount
    Currency odScoPagamOmaggio;    // payment discount on odSValOmaggioPerSco
    Currency odSValOmaggioT;       // values of gift lines "S"
    Currency odSValSpese;          // expenses
    Currency odSValSpesePerSco;    // expenses subject to the payment discount
    Currency odScoPagamSpese;      // payment discount on odSValSpesePerSco
    Currency odSValIvSpese;        // odSValSpese including VAT
    Currency odSValIvSpesePerSco;  // odSValSpesePerSco including VAT
};
