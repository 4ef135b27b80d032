/*
 * Declares the decoder that answers from the company database and keeps its state between calls:
 * the connection, the settings, the window and the last lookup. The program sets the connection
 * through Inizializza and adjusts the settings through references, then calls the lookups, which
 * read both.
 */
#pragma once

#include "platform/decoder/velaiutodecod.h"

#include <QPointer>
#include <QSqlRecord>
#include <optional>

class FrmAiuto;

// The lookup decoder over the company database: codes are looked up in the
// table of their identifier with the caller's filter, compared without
// regard to case as the database collates them.
class VelAiutoDecodDb : public VelAiutoDecod {
    Q_OBJECT
public:
    explicit VelAiutoDecodDb(QObject* parent = nullptr);
    // Defined where FrmAiuto is a complete type, as deleting the window requires.
    ~VelAiutoDecodDb() override;

    void Inizializza(QWidget* formPrincipale, MenuClient* menuClient, const QSqlDatabase& db, Dialetto dialetto,
                     long colSfondo, long colErrore, const QString& tipoPrg, const QString& formatoData) override;
    QVariant Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, int codiceTasto,
                        QWidget* formAttiva, const QVariant& base, int& sceltaFatta, int opzione,
                        const QString& colonne, const QString& filtro) override;
    QVariant DecodificaControllo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                 const QVariant& base, int flagA, const QString& testoC, int opzioneB,
                                 const QVariant& extraD, const QString& filtro) override;
    QVariant LeggiCampi(const QString& identificativo, const QVariant& codice, QString& descrizione,
                        const QVariant& base, int flagA, int tipo, const QString& testoC, int flagD, QVariant& campi,
                        const QString& filtro) override;
    void ParametroDecod(const QString& nome, int tipo, const QVariant& valore) override;
    QVariant ValoreParametro(const QString& nome) const override;
    OggettoParametriAiuto& OggettoParametri() override;
    OggettoFormAiuto& OggettoForm() override;

    QWidget* Form() const override;
    bool FinestraVisibile() const override;
    void HideFrm() override;
    QWidget* ofrmAttiva() const override;
    void ButtonComando(const QString& comando) override;

private:
    // What is needed to read a list again. The column names are already split and trimmed; the
    // filter is kept as the caller wrote it and converted at each load.
    struct Lookup {
        QString identificativo;
        QStringList colonne;
        QString filtro;
    };

    // Empty when no row matches; an unknown identifier or a failed query raises an error instead.
    std::optional<QSqlRecord> Record(const QString& identificativo, const QString& codice, const QString& filtro);
    void CaricaLista(const Lookup& lookup);

    QSqlDatabase m_db;
    Dialetto m_dialetto = Dialetto::Sqlite;
    OggettoParametriAiuto m_oggettoParametri;
    OggettoFormAiuto m_oggettoForm;
    // Owned by this object although it has no parent; the guarded pointer turns null if the window
    // is destroyed elsewhere.
    QPointer<FrmAiuto> m_finestra;
    // An empty identifier means that no lookup has been opened yet.
    Lookup m_ultimo;
};
