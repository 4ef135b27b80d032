#pragma once

#include "frame/dialogs/filtrotastianticipati.h"
#include "frame/messages/servizio_messaggi.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The message dialog: a message with one, two or three buttons whose captions
// the caller chooses. It fits itself to the message: a label sized to the text
// when it is narrow enough, a label wrapped to the allowed width when it is
// not, and a scrolling text box when even that would not fit on the screen
// (or when the caller asks for it). One instance at a time: a message asked
// for while it is showing is not shown and answers 0. Keys pressed in the
// first AttesaTastiMs after it shows are dropped (FiltroTastiAnticipati).
class FrmMsgCom : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
public:
    // Shows the message modally and returns the 1-based button pressed; 0 when
    // the dialog was already showing or was closed without a button.
    static int msgCom(const RichiestaMsgCom& richiesta);
    // The dialog while it is loaded (null otherwise).
    static FrmMsgCom* Istanza();
    static bool Visibile();

    static constexpr int AttesaTastiMs = FiltroTastiAnticipati::AttesaMs;

    double odRisVidVal = 1;
    QString osRisVidKey;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    FrmMsgCom();
    ~FrmMsgCom() override;
    void Form_Load();
    void Disponi(const RichiestaMsgCom& richiesta);
    QPushButton* CreaPulsante(int indice, const QString& caption);
    void ComEsegui_Click(int indice);

    QLabel* LabMessaggio;
    QPlainTextEdit* txtMessaggio;
    QLineEdit* txtComRit;
    QList<QPushButton*> ComEsegui;
    int m_annulla = -1;
    QPushButton* m_primoFuoco = nullptr;
};
