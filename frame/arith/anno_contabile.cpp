/*
 * Tells which accounting year a date belongs to and whether that year is open, closed, earlier or
 * later. The constructor of AnniContabili reads the current year and its bounds from the menu
 * parameters once, and Leggi compares each date with them. LeggiAnnoContabile does both for a
 * single date.
 */
#include "frame/arith/anno_contabile.h"

#include "frame/core/contestoazienda.h"
#include "platform/menu/menuclient.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

namespace {

// How far back or ahead the year of a date is looked for.
constexpr int AnniCercati = 1000;

QVariant Parametro(MenuClient* menu, const char* chiave)
{
    return menu->LeggiPar(QLatin1StringView(chiave), QString());
}

// A date parameter; a missing one, or one that is not a date, is an error.
QDate DataParametro(MenuClient* menu, const char* chiave)
{
    const QVariant valore = Parametro(menu, chiave);
    if (UtilComuni::Vuoto(valore, TipoData)) {
        throw ErroreRuntime(13, QStringLiteral("Parametro %1 mancante").arg(QLatin1StringView(chiave)));
    }
    return UtilComuni::ConvData(valore);
}

}  // namespace

// Does not throw on a bad parameter. m_letti is set last, so it is true only when the year and
// both dates were read, and Leggi checks it before using them.
AnniContabili::AnniContabili(const ContestoAzienda& contesto) : m_menu(contesto.menu)
{
    try {
        const QVariant annoCorrente = Parametro(m_menu, "CoGe.AnnoCorr");
        if (UtilComuni::Vuoto(annoCorrente, TipoTesto))
            throw ErroreRuntime(13, QStringLiteral("Parametro CoGe.AnnoCorr mancante"));
        m_corrente = UtilComuni::ConvIntero(annoCorrente, true);
        m_inizio = DataParametro(m_menu, "CoGe.DataInizCont");
        m_fine = DataParametro(m_menu, "CoGe.DataFineCont");
        m_letti = true;
    } catch (const ErroreRuntime&) {
        // A parameter missing or not convertible: every answer says so.
    }
}

// Read on first need and then kept, since only dates in the year just before the current one ask
// for it. Anything but "S", in either case, counts as closed. If the read throws, nothing is kept
// and the next call tries again.
bool AnniContabili::ApertoPrecedente() const
{
    if (!m_apertoPrec)
        m_apertoPrec = Parametro(m_menu, "CoGe.ApertoPrec").toString().compare(u"S", Qt::CaseInsensitive) == 0;
    return *m_apertoPrec;
}

// The year is both input and output: -1 on entry asks for a search of distant years, otherwise
// these give 0. A caller that reuses the variable must set it to -1 again before each call.
int AnniContabili::Leggi(const QDate& data, int& anno) const
{
    if (!m_letti) {
        anno = 0;
        return AnnoContabileErrato;
    }
    // Must be noted before the year is overwritten below.
    const bool cerca = anno == -1;
    if (data >= m_inizio && data <= m_fine) {
        anno = m_corrente;
        return AnnoContabileAperto;
    }
    if (data < m_inizio) {
        if (data < m_inizio.addYears(-1)) {
            anno = 0;
            // With 2024 as the current calendar year, 1 June 2021 fails for n = 2, which starts on
            // 1 January 2022, and matches n = 3, giving 2021. Beyond the search limit the year
            // stays 0.
            for (int n = 1; cerca && n <= AnniCercati; ++n) {
                if (data >= m_inizio.addYears(-n)) {
                    anno = m_corrente - n;
                    break;
                }
            }
            return AnnoContabilePrecedente;
        }
        anno = m_corrente - 1;
        try {
            return ApertoPrecedente() ? AnnoContabileAperto : AnnoContabileChiuso;
        } catch (const ErroreRuntime&) {
            anno = 0;
            return AnnoContabileErrato;
        }
    }
    anno = 0;
    // The same search forward, on the end date: 1 February 2026 is past the end of 2025 and
    // matches n = 2, giving 2026.
    for (int n = 1; cerca && n <= AnniCercati; ++n) {
        if (data <= m_fine.addYears(n)) {
            anno = m_corrente + n;
            break;
        }
    }
    return AnnoContabileSuccessivo;
}

int LeggiAnnoContabile(const ContestoAzienda& contesto, const QDate& data, int& anno)
{
    // Each call reads the parameters again, so for many dates it is cheaper to keep one
    // AnniContabili.
    return AnniContabili(contesto).Leggi(data, anno);
}
