/*
 * Works out from the journal where a run over an invoice's linked stock movements stopped. The
 * list is first copied together with each movement's journal row, then the copy is tested for the
 * cases that rule out a resume, and last the list is walked again to leave its cursor on the
 * movement to resume. Callers depend on that cursor as much as on the returned value.
 */
#include "jobs/recovery/run/movimenticollegati.h"

#include "engines/docupdate/aggiornamentofattura.h"
#include "engines/stock/fasimovimento.h"
#include "frame/locks/giornale.h"
#include "platform/data/recdat.h"
#include "platform/util/utilcomuni.h"

#include <QList>
#include <optional>

int PuntoRipresa(const QString& fase)
{
    if (StessoCodice(fase, FasiMovimento::Storno)) return 2;
    if (StessoCodice(fase, FasiFattura::CambioMovimento)) return 3;
    if (StessoCodice(fase, FasiMovimento::Cancellazione) || StessoCodice(fase, FasiMovimento::Registrazione)) return 4;
    return 1;
}

MovimentoCollegato CercaMovimentoCollegato(const ContestoAzienda& contesto, RecDat& rs, const QString& lista, int anno,
                                           long numero)
{
    struct Elencato {
        int anno;
        long numero;
        std::optional<VoceGiornale> lock;
    };
    // One entry is kept per list row, even for rows without a movement number, so that the copy
    // and the list can later be walked in step.
    QList<Elencato> elencati;
    if (!rs.NoRecords(lista)) {
        for (rs.MoveFirst(lista); !rs.Eof(lista); rs.MoveNext(lista)) {
            const long numMov = UtilComuni::ConvNumero(rs.Value(lista, QStringLiteral("DdtTest.NumMovim")));
            const int annoMov = UtilComuni::ConvIntero(rs.Value(lista, QStringLiteral("DdtTest.AnnoMovim")));
            elencati.append(
                {annoMov, numMov,
                 numMov > 0 ? LeggiVoceGiornale(contesto, QStringLiteral("M"), annoMov, numMov) : std::nullopt});
        }
    }
    MovimentoCollegato scelta;
    const auto elencato = [&](int a, long n) {
        for (const Elencato& e : elencati)
            if (e.numero > 0 && e.anno == a && e.numero == n) return true;
        return false;
    };
    bool qualcuno = false;
    for (const Elencato& e : elencati) qualcuno = qualcuno || e.numero > 0;
    if (!qualcuno) return scelta;
    // A started child lock on a movement outside the list means the list doesn't describe the
    // stopped work. With 2024/5 and 2024/6 listed and a started child on 2024/7, the result is
    // NonTrovato.
    for (const VoceGiornale& figlio : LeggiFigliGiornale(contesto, QStringLiteral("F"), anno, numero))
        if (StessoCodice(figlio.tipo, QStringLiteral("M")) && !StessoCodice(figlio.stato, FasiMovimento::Bloccato)
            && !elencato(figlio.anno, figlio.numReg))
            return scelta;

    bool tuttiFermi = true;
    // A numbered movement without a journal row also clears the flag, since it counts as finished:
    // if 5 has no row and 6 is merely locked, work has begun and the search below stops on 6.
    for (const Elencato& e : elencati)
        if (e.numero > 0) tuttiFermi = tuttiFermi && e.lock && StessoCodice(e.lock->stato, FasiMovimento::Bloccato);
    if (tuttiFermi) {
        scelta.esito = MovimentoCollegato::Esito::NonIniziato;
        return scelta;
    }

    scelta.esito = MovimentoCollegato::Esito::Riprendi;
    // The copying loop left the cursor at the end, so it is rewound here and then advanced once
    // per entry passed over. Returning before MoveNext keeps it on the movement found.
    rs.MoveFirst(lista);
    for (const Elencato& e : elencati) {
        if (e.numero > 0 && e.lock) {
            scelta.ripresa = PuntoRipresa(e.lock->stato);
            return scelta;
        }
        rs.MoveNext(lista);
    }
    return scelta;
}
