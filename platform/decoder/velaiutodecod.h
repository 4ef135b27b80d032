#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QWidget;

// The lookup decoder: decodes codes into descriptions from the company
// tables ("Articolo", "ArticoloCod", "Conto", "Causale", "FattDocumento",
// "MagCausale", "Agente", "Decodifiche", "Zona" ...), reads fields of the
// record a code identifies, and owns the lookup window ("Aiuto"). It raises
// four events towards the program.
class VelAiutoDecod : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VelAiutoDecod() override = default;

    // Opens the lookup window for a code field; after a choice the field holds
    // the chosen code and `sceltaFatta` is non-zero. A result of 1 with the
    // label reading "** INESISTENTE **" means the code was not found.
    virtual QVariant Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                int codiceTasto, QWidget* formAttiva, const QVariant& base, int& sceltaFatta,
                                int opzione, const QString& colonne, const QString& filtro) = 0;
    // Writes the description of the code in the field into the label; -1 when decoded.
    virtual QVariant DecodificaControllo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                         const QVariant& base, int flagA, const QString& testoC, int opzioneB,
                                         const QVariant& extraD, const QString& filtro) = 0;
    // Replaces the field name (or each name of a list) in `campi` by its value
    // in the record of the code; `descrizione` receives the description.
    virtual QVariant LeggiCampi(const QString& identificativo, const QVariant& codice, QString& descrizione,
                                const QVariant& base, int flagA, int tipo, const QString& testoC, int flagD,
                                QVariant& campi, const QString& filtro) = 0;
    virtual void ParametroDecod(const QString& nome, int tipo, const QVariant& valore) = 0;

    // The lookup window.
    virtual bool FinestraVisibile() const = 0;
    virtual void HideFrm() = 0;
    virtual QWidget* ofrmAttiva() const = 0;

signals:
    void ClsMainMenuFrm();
    void ClsPrepDecod();
    void LanciaKeyPrim(const QString& chiave);
    void LanciaKeySec(const QString& chiave);
};
