/*
 * Builds the lines of the exchange file from the company's tables. The additional columns found
 * for each record go both into the "CampiAgg:" line, which declares them, and into a
 * ScrittoreRecord, which writes their values. Both uses must get the same lists in the same order,
 * or the values no longer match their declaration.
 */
#include "jobs/ddtexchange/run/recordddt.h"

#include "frame/files/codifica1252.h"
#include "frame/files/erroredato.h"
#include "jobs/ddtexchange/run/valoreddt.h"
#include "platform/data/cursore.h"
#include "platform/util/errore.h"
#include "platform/util/utilcomuni.h"

QList<CampoTabella> CampiAggiuntivi(DbAzienda& db, const QString& conn, const TracciatoDdt::Record& record)
{
    QList<CampoTabella> aggiuntivi;
    for (const CampoTabella& campo : db.Campi(conn, record.tabella)) {
        if (!TracciatoDdt::Standard(record, campo.nome)) aggiuntivi << campo;
    }
    return aggiuntivi;
}

QByteArray RigaCampiAgg(const QList<QList<CampoTabella>>& aggiuntivi)
{
    QByteArray riga("CampiAgg:");
    const QList<const TracciatoDdt::Record*>& record = TracciatoDdt::Tutti();
    for (qsizetype i = 0; i < record.size(); ++i) {
        // Lists are matched to records by position in Tutti(); value() gives an empty list where
        // `aggiuntivi` is shorter, so that record adds nothing.
        for (const CampoTabella& campo : aggiuntivi.value(i)) {
            riga += '\t' + record[i]->tag.toLatin1() + campo.nome.toLatin1() + '\t' + QByteArray::number(campo.tipo);
        }
    }
    return riga + "\r\n";
}

ScrittoreRecord::ScrittoreRecord(const TracciatoDdt::Record& record, QList<CampoTabella> aggiuntivi,
                                 const Cursore& cursore)
    : m_lettera(record.lettera)
{
    const auto aggiungi = [&](const QString& nome, bool memo) {
        // Positions are looked up once, by "table.column", and reused for every row: Riga needs a
        // cursor with the same column layout. A missing column throws here, before any record is
        // written.
        const int indice = cursore.Indice(record.tabella + u'.' + nome);
        if (indice < 0) {
            throw ErroreRuntime(
                3265, QStringLiteral("Colonna ") + record.tabella + u'.' + nome + QStringLiteral(" inesistente"));
        }
        m_campi.append({indice, nome, memo});
    };
    // Standard columns first, then additional: the order in which the load lays out a table's
    // columns.
    for (const QString& nome : record.colonne) aggiungi(nome, record.memo.contains(nome));
    for (const CampoTabella& campo : aggiuntivi) aggiungi(campo.nome, campo.tipo == TipoMemo);
}

QByteArray ScrittoreRecord::Riga(const Cursore& cursore) const
{
    QByteArray riga;
    riga.append(char(m_lettera.unicode()));
    riga.append('\t');
    for (const Campo& campo : m_campi) {
        const QString testo = ValoreDdt::Testo(cursore.Valore(campo.indice), campo.memo);
        if (const std::optional<QChar> errato = Codifica1252::Accoda(testo, riga)) {
            throw ErroreDato::CarattereNonAmmesso(*errato, campo.nome);
        }
        // The last field gets its TAB too: fields 2024 and 7 under letter T give T, TAB, 2024,
        // TAB, 7, TAB, CR LF.
        riga.append('\t');
    }
    return riga + "\r\n";
}
