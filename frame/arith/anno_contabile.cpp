#include "frame/arith/anno_contabile.h"

#include "frame/core/globali.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// How far back or ahead the year of a date is looked for.
constexpr int AnniCercati = 1000;

QVariant Parametro(const char* chiave)
{
    return ggMenuClient->LeggiPar(QLatin1StringView(chiave), QString());
}

// A date parameter; a missing one, or one that is not a date, is an error.
QDate DataParametro(const char* chiave)
{
    const QVariant valore = Parametro(chiave);
    if (UtilComuni::Vuoto(valore, TipoData)) {
        throw ErroreRuntime(13, QStringLiteral("Parametro %1 mancante").arg(QLatin1StringView(chiave)));
    }
    return UtilComuni::ConvData(valore);
}

int Esito(const QDate& data, int& anno)
{
    const QVariant annoCorrente = Parametro("CoGe.AnnoCorr");
    if (UtilComuni::Vuoto(annoCorrente, TipoTesto)) throw ErroreRuntime(13, QStringLiteral("Parametro CoGe.AnnoCorr mancante"));
    const int corrente = UtilComuni::ConvIntero(annoCorrente, true);
    const QDate inizio = DataParametro("CoGe.DataInizCont");
    const QDate fine = DataParametro("CoGe.DataFineCont");
    const bool cerca = anno == -1;

    if (data >= inizio && data <= fine) {
        anno = corrente;
        return AnnoContabileAperto;
    }
    if (data < inizio) {
        if (data < inizio.addYears(-1)) {
            anno = 0;
            for (int n = 1; cerca && n <= AnniCercati; ++n) {
                if (data >= inizio.addYears(-n)) {
                    anno = corrente - n;
                    break;
                }
            }
            return AnnoContabilePrecedente;
        }
        anno = corrente - 1;
        return Parametro("CoGe.ApertoPrec").toString().compare(u"S", Qt::CaseInsensitive) == 0 ? AnnoContabileAperto
                                                                                                : AnnoContabileChiuso;
    }
    anno = 0;
    for (int n = 1; cerca && n <= AnniCercati; ++n) {
        if (data <= fine.addYears(n)) {
            anno = corrente + n;
            break;
        }
    }
    return AnnoContabileSuccessivo;
}

}  // namespace

int LeggiAnnoContabile(const QDate& data, int& anno)
{
    try {
        return Esito(data, anno);
    } catch (const ErroreRuntime&) {
        // A parameter missing or not convertible: the caller reports the code.
        anno = 0;
        return AnnoContabileErrato;
    }
}
