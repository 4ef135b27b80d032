/*
 * Decodes codes with queries on the company database and runs the lookup window. Inizializza must
 * come first, as it supplies the connection and the dialect. Single codes go through Record, which
 * DecodificaControllo and LeggiCampi share; whole lists go through CaricaLista, which fills the
 * window for Decodifica and for the "Aggiorna" command. The last lookup opened stays in m_ultimo,
 * from which the list is read again and the master-data keys are sent. Failed queries leave as
 * ErroreRuntime.
 */
#include "platform/decoder/velaiutodecoddb.h"

#include "platform/decoder/frmaiuto.h"
#include "platform/decoder/tabelledecodifica.h"
#include "platform/util/errore.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Does not return, so the callers go on without testing the query again.
[[noreturn]] void ErroreQuery(const QSqlQuery& q, const QString& identificativo)
{
    throw ErroreRuntime(3146, QStringLiteral("Decodifica %1: %2").arg(identificativo, q.lastError().text()),
                        QStringLiteral("VelAiutoDecod"));
}

QString Testo(const QVariant& v)
{
    // A Null number would otherwise be converted to "0" instead of an empty text.
    return v.isNull() ? QString() : v.toString();
}

// In a table without a "Descrizione" column the code stands in for the description; a Null
// description stays empty.
QString Descrizione(const QSqlRecord& r, const QString& codice)
{
    const int i = r.indexOf(QStringLiteral("Descrizione"));
    return i < 0 ? codice : Testo(r.value(i));
}

QStringList ColonneRichieste(const QString& colonne)
{
    QStringList nomi;
    // "Zona, ,Agente," gives Zona and Agente: the split drops empty parts, the test drops blank
    // ones.
    for (const QString& c : colonne.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty()) nomi << c.trimmed();
    return nomi;
}

}  // namespace

VelAiutoDecodDb::VelAiutoDecodDb(QObject* parent) : VelAiutoDecod(parent), m_finestra(new FrmAiuto)
{
    connect(m_finestra, &FrmAiuto::AnagraficaRichiesta, this, [this](const QString& codice) {
        // Both keys go out before the menu is called forward, because the menu reads them back.
        emit LanciaKeyPrim(m_ultimo.identificativo);
        emit LanciaKeySec(codice);
        emit ClsMainMenuFrm();
    });
}

VelAiutoDecodDb::~VelAiutoDecodDb()
{
    // The window has no parent, so it is deleted here; if it is already gone the pointer is null
    // and nothing happens.
    delete m_finestra;
}

void VelAiutoDecodDb::Inizializza(QWidget*, MenuClient*, const QSqlDatabase& db, Dialetto dialetto, long, long,
                                  const QString&, const QString&)
{
    m_db = db;
    m_dialetto = dialetto;
}

std::optional<QSqlRecord> VelAiutoDecodDb::Record(const QString& identificativo, const QString& codice,
                                                  const QString& filtro)
{
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2")
                      .arg(TabellaDi(identificativo).tabella, CondizioneCodice(identificativo, codice, m_dialetto));
    // The parentheses keep an OR in the filter from escaping the condition on the code. The filter
    // is added after arg(), so that a text such as LIKE 'A%1' is not taken for a placeholder.
    if (!filtro.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + FiltroPortabile(filtro) + QLatin1Char(')');
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) ErroreQuery(q, identificativo);
    q.addBindValue(codice);
    if (!q.exec()) ErroreQuery(q, identificativo);
    // Only the first match is used. A two-character account code can match many rows, so the
    // filter has to single one out.
    if (!q.next()) return std::nullopt;
    return q.record();
}

// Writes the label alone; the field keeps its text, even when the spaces around it were ignored
// for the search.
QVariant VelAiutoDecodDb::DecodificaControllo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                              const QVariant&, int, const QString&, int, const QVariant&,
                                              const QString& filtro)
{
    const QString testo = codice->text().trimmed();
    if (testo.isEmpty()) {
        descrizione->clear();
        return 0;
    }
    const std::optional<QSqlRecord> r = Record(identificativo, testo, filtro);
    descrizione->setText(r ? Descrizione(*r, testo) : Inesistente);
    return r ? -1 : 1;
}

QVariant VelAiutoDecodDb::LeggiCampi(const QString& identificativo, const QVariant& codice, QString& descrizione,
                                     const QVariant&, int, int, const QString& testoC, int, QVariant& campi,
                                     const QString& filtro)
{
    const std::optional<QSqlRecord> r = Record(identificativo, Testo(codice).trimmed(), filtro);
    const auto valore = [&r, &identificativo](const QString& campo) -> QVariant {
        // Tested before the field name, so a missing record gives empty values even for a field
        // the table does not have.
        if (!r) return QString();
        const int i = r->indexOf(campo);
        if (i < 0)
            throw ErroreRuntime(3265,
                                QStringLiteral("Campo %1 non trovato nella decodifica %2").arg(campo, identificativo),
                                QStringLiteral("VelAiutoDecod"));
        return r->value(i);
    };
    descrizione = !r ? QString() : testoC.isEmpty() ? Descrizione(*r, Testo(codice)) : Testo(valore(testoC));
    if (campi.typeId() == QMetaType::QVariantList || campi.typeId() == QMetaType::QStringList) {
        QVariantList valori;
        // The values are gathered apart, in the order of the names: an unknown field raises an
        // error and leaves `campi` as it was.
        for (const QVariant& nome : campi.toList()) valori.append(valore(nome.toString()));
        campi = valori;
    } else if (!Testo(campi).isEmpty()) {
        // A single name is replaced by its value; an empty `campi` is left alone.
        campi = valore(campi.toString());
    }
    return r ? -1 : 1;
}

void VelAiutoDecodDb::CaricaLista(const Lookup& lookup)
{
    const TabellaDecodifica t = TabellaDi(lookup.identificativo);
    // The code comes first, under its own alias, so it is read as column 0 and sorted by ORDER BY
    // 1 whether it is a column or a joined expression.
    QString sql = QStringLiteral("SELECT %1 AS CodiceAiuto, * FROM %2")
                      .arg(EspressioneCodice(lookup.identificativo, m_dialetto), t.tabella);
    if (!lookup.filtro.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + FiltroPortabile(lookup.filtro);
    sql += QStringLiteral(" ORDER BY 1");
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) ErroreQuery(q, lookup.identificativo);

    QList<RigaAiuto> righe;
    while (q.next()) {
        const QSqlRecord r = q.record();
        RigaAiuto riga{Testo(r.value(0)), Descrizione(r, Testo(r.value(0))), {}};
        for (const QString& c : lookup.colonne) {
            const int i = r.indexOf(c);
            // An unknown column gives an empty cell, not an error as in LeggiCampi, so the cells
            // stay under their headings.
            riga.altre << (i < 0 ? QString() : Testo(r.value(i)));
        }
        righe.append(riga);
    }
    m_finestra->Carica(QStringList{QStringLiteral("Codice"), QStringLiteral("Descrizione")} + lookup.colonne, righe);
}

QVariant VelAiutoDecodDb::Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                     int codiceTasto, QWidget* formAttiva, const QVariant& base, int& sceltaFatta,
                                     int opzione, const QString& colonne, const QString& filtro)
{
    sceltaFatta = 0;
    QVariant baseEvento = base;
    QVariant opzioneEvento = opzione;
    QVariant tasto = codiceTasto;
    QVariant ritorno = false;
    // The answer is read as soon as the signal returns, so the program must be connected directly.
    // Without a listener `ritorno` stays false and no lookup opens. Changes to the base and the
    // option are not read back.
    emit ClsPrepDecod(identificativo, codice->text(), colonne, baseEvento, opzioneEvento, tasto, ritorno);
    if (!ritorno.toBool()) return 0;

    // Kept before the window opens, because its buttons use it while exec() runs.
    m_ultimo = {identificativo, ColonneRichieste(colonne), filtro};
    CaricaLista(m_ultimo);
    const FrmAiuto::Ricerca modo =
        tasto.toInt() == 114 ? FrmAiuto::Ricerca::PerDescrizione : FrmAiuto::Ricerca::PerCodice;
    // With "01" in the field, 113 searches the codes that begin with 01 and 114 the descriptions
    // that contain it; other keys start from the whole list.
    const QString cercato = (tasto.toInt() == 113 || tasto.toInt() == 114) ? codice->text().trimmed() : QString();
    if (m_finestra->Cerca(modo, cercato) == 0) {
        // A setting never written reads as 0, so the window opens by default.
        if (ValoreParametro(QStringLiteral("RetZeroRec")).toInt() == 1) {
            descrizione->setText(Inesistente);
            return 1;
        }
        m_finestra->Cerca(modo, QString());
    }
    // Set before exec(), which blocks until the window closes, so that ofrmAttiva answers
    // correctly meanwhile.
    m_finestra->formAttiva = formAttiva;
    m_finestra->ImpostaColoreCerca(m_oggettoForm.olColBackOk);
    // A cancelled window or a row with an empty code leaves the field and the label untouched.
    if (m_finestra->exec() != QDialog::Accepted || m_finestra->Scelta().codice.isEmpty()) return 0;
    codice->setText(m_finestra->Scelta().codice);
    descrizione->setText(m_finestra->Scelta().descrizione);
    sceltaFatta = 1;
    return -1;
}

void VelAiutoDecodDb::ParametroDecod(const QString& nome, int, const QVariant& valore)
{
    // Goes to the decoder's own settings, not to those in ogComlin; the type is ignored.
    m_oggettoParametri.ImpostaLeggiPar(nome, valore);
}

QVariant VelAiutoDecodDb::ValoreParametro(const QString& nome) const
{
    return m_oggettoParametri.ovLeggiPar(nome);
}

OggettoParametriAiuto& VelAiutoDecodDb::OggettoParametri()
{
    // A reference to the live object: what the program changes through it is what ValoreParametro
    // reads next.
    return m_oggettoParametri;
}

OggettoFormAiuto& VelAiutoDecodDb::OggettoForm()
{
    return m_oggettoForm;
}

QWidget* VelAiutoDecodDb::Form() const
{
    return m_finestra;
}

bool VelAiutoDecodDb::FinestraVisibile() const
{
    return m_finestra && m_finestra->isVisible();
}

void VelAiutoDecodDb::HideFrm()
{
    if (m_finestra) m_finestra->hide();
}

QWidget* VelAiutoDecodDb::ofrmAttiva() const
{
    // Null as well once the served form has been destroyed, since the window holds it by a guarded
    // pointer.
    return m_finestra ? m_finestra->formAttiva.data() : nullptr;
}

void VelAiutoDecodDb::ButtonComando(const QString& comando)
{
    // Does nothing before the first lookup. The text searched for stays in force, because loading
    // does not touch the filter.
    if (comando.compare(QLatin1String("Aggiorna"), Qt::CaseInsensitive) == 0 && !m_ultimo.identificativo.isEmpty())
        CaricaLista(m_ultimo);
}
