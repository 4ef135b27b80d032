#pragma once

#include "engines/docupdate/aggspesebanca.h"
#include "frame/core/accumulatoreerrori.h"
#include "frame/core/contestoazienda.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>

class RecDat;
class scCalcPiedeFat;

// The phase of an invoice's journal row while it is closed.
inline const QString FaseChiusura = QStringLiteral("2");

// Closes the invoices that an interrupted DDT-to-invoice run left on its
// worklist (DocDaElab): per invoice the journal row (LockGest "F", phase "2"
// while it is closed), the totals of the footer, the e-invoice stamp marker
// when the invoice carries stamp duty, and, with the personal setting
// "EvasioneDDT"/"CodPagVar" "S", the payment code of the customer's amount
// band (0Kes_TabCliPag) with its bank-charge row; then the journal row and the
// worklist row go.
//
// Unit of atomicity: one invoice. Its header (totals, payment code), its
// bank-charge row and its stamp marker are written in one transaction, the
// totals computed again after the charge row changed; the journal row and
// the worklist row are deleted together in a second one. An invoice stopped
// in between keeps both rows, phase "2", and closing it again gives the same
// result. A failing charge step is rolled back to before it and reported as
// an error line " di Evade Ddt"; a failing stamp marker is shown and the
// closing goes on. An invoice without its journal row is shown and closed
// all the same; a phase that cannot be written stops the run.
class ChiusuraFatture {
public:
    ChiusuraFatture(const ContestoAzienda& contesto, RecDat& gestRs);
    ~ChiusuraFatture();

    // Closes every invoice of the worklist recordset `rsLavoro` (kept in
    // `gestRs`), looking their journal rows up under `annoLock`. The run's
    // error text is appended to `errori` and its count added to
    // `numErrori`. A failure that stops the run (an invoice that does not
    // exist, a refused write) leaves that invoice and the later ones as they
    // are, adds its error line, hands count and text over, and then raises
    // ErroreRuntime: the caller must not go on with its later steps.
    void ChiudiFatture(const QString& rsLavoro, int16_t annoLock, QString& errori, int& numErrori);

    // Closes the worklist that `sqlLista` selects ("Select DocDaElab.* from
    // DocDaElab where ..."), as ChiudiFatture does, a page of `pagina` rows at
    // a time in the table's key order: the run holds one page however long
    // the list, and no read stays open while it commits. Errors as
    // ChiudiFatture.
    void ChiudiLista(const QString& sqlLista, int16_t annoLock, QString& errori, int& numErrori, int pagina = 500);

private:
    // Closes one invoice up to the deletion of its rows; returns the name of
    // the recordset standing on its journal row (in ggGestRs()).
    QString ChiudiFattura(int16_t anno, int32_t numero, int16_t annoLock);
    QString DopoLaRiga(const QString& lavoro) const;
    void CalcolaPiede(int16_t anno, int32_t numero);
    // The sign of a document type, read once per type for the run.
    QString SegnoDocumento(const QVariant& fattDocumento);
    QString PagamentoFascia(const QString& rsTesta);
    void ScriviTotali(const QString& rsTesta);
    void AccodaErroreEvaDdt(long numero, const QString& descrizione);

    ContestoAzienda m_contesto;
    RecDat& m_rs;
    std::unique_ptr<scCalcPiedeFat> m_piede;
    SpeseBanca m_spese;
    AccumulatoreErrori m_errori;
    QString m_passo;
    bool m_codPagVar = false;
    QString m_tabellaFasce;           // the band table as the SQL names it; empty when there is none
    QHash<QString, QString> m_segni;  // document type -> FattDocumenti.Segno
};
