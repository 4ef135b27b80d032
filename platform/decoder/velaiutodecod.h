#pragma once

#include "platform/decoder/parametriaiuto.h"
#include "platform/util/dialetto.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class MenuClient;
class QLabel;
class QLineEdit;
class QWidget;

// The lookup decoder: decodes codes into descriptions from the company
// tables ("Articolo", "ArticoloCod", "Conto", "Causale", "FattDocumento",
// "MagCausale", "Agente", "Decodifiche", "Zona", "Moneta"), reads fields of
// the record a code identifies, and owns the lookup window ("Aiuto"). It
// raises four events towards the program.
class VelAiutoDecod : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VelAiutoDecod() override = default;

    // The label of a code that does not exist.
    static inline const QString Inesistente = QStringLiteral("** INESISTENTE **");

    // Hands the decoder what it works with: the program's main form, the menu
    // client, the company database and its dialect, the background and error
    // colours, the program kind and the date format.
    virtual void Inizializza(QWidget* formPrincipale, MenuClient* menuClient, const QSqlDatabase& db, Dialetto dialetto,
                             long colSfondo, long colErrore, const QString& tipoPrg, const QString& formatoData) = 0;

    // Opens the lookup window for a code field; after a choice the field holds
    // the chosen code, the label its description, `sceltaFatta` is non-zero
    // and the result is -1. A result of 1 with the label reading
    // "** INESISTENTE **" means that nothing matched the code (only while the
    // setting "RetZeroRec" is 1; otherwise the window opens on the whole list).
    virtual QVariant Decodifica(const QString& identificativo, QLineEdit* codice, QLabel* descrizione, int codiceTasto,
                                QWidget* formAttiva, const QVariant& base, int& sceltaFatta, int opzione,
                                const QString& colonne, const QString& filtro) = 0;
    // Writes the description of the code in the field into the label; -1 when
    // decoded, 1 (label "** INESISTENTE **") when the code does not exist, 0
    // (label emptied) for an empty field.
    virtual QVariant DecodificaControllo(const QString& identificativo, QLineEdit* codice, QLabel* descrizione,
                                         const QVariant& base, int flagA, const QString& testoC, int opzioneB,
                                         const QVariant& extraD, const QString& filtro) = 0;
    // Replaces the field name (or each name of a list) in `campi` by its value
    // in the record of the code; `descrizione` receives the field named by
    // `testoC`, or the description when `testoC` is empty. -1 when the record
    // was found; 1 when it was not (values and description then empty).
    virtual QVariant LeggiCampi(const QString& identificativo, const QVariant& codice, QString& descrizione,
                                const QVariant& base, int flagA, int tipo, const QString& testoC, int flagD,
                                QVariant& campi, const QString& filtro) = 0;
    // Named settings of the lookups ("RetZeroRec", "MostraImg", "DirImgArt"
    // ...), kept by name without regard to case; the same settings that the
    // parameter object reads and writes.
    virtual void ParametroDecod(const QString& nome, int tipo, const QVariant& valore) = 0;
    virtual QVariant ValoreParametro(const QString& nome) const = 0;
    // The options of the lookups and the settings of the lookup window, which
    // the program adjusts before opening a lookup.
    virtual OggettoParametriAiuto& OggettoParametri() = 0;
    virtual OggettoFormAiuto& OggettoForm() = 0;

    // The lookup window.
    virtual QWidget* Form() const = 0;
    virtual bool FinestraVisibile() const = 0;
    virtual void HideFrm() = 0;
    // The form that the lookup window serves.
    virtual QWidget* ofrmAttiva() const = 0;
    // A command of the window's buttons: "Aggiorna" reads the list again.
    virtual void ButtonComando(const QString& comando) = 0;

signals:
    // The user asks to bring the menu forward.
    void ClsMainMenuFrm();
    // Asked before a lookup opens: the program answers True in `ritorno`
    // (and the key code 113 in `tasto` when it arrives without a value).
    void ClsPrepDecod(const QString& identificativo, const QString& codice, const QString& colonne, QVariant& base,
                      QVariant& opzione, QVariant& tasto, QVariant& ritorno);
    // The program keys of the master-data program that the user asked for
    // from the lookup window; the menu reads them back with "keyprgprim" and
    // "keyprgsec".
    void LanciaKeyPrim(const QString& chiave);
    void LanciaKeySec(const QString& chiave);
};
