#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window that AvanzElab drives: a message line (LabMsgElab), a
// counter line (LabFatti "di" labDaFare), a bar (proDaFare) and a stop button
// (comInterrompi) that stays hidden unless the job asks for it. Positions
// are the design ones, in twips: 8715 x 2910.
class FinestraAvanzamento : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
public:
    explicit FinestraAvanzamento(QWidget* parent = nullptr);

    double odRisVidVal = 1;
    QString osRisVidKey;

signals:
    void InterruzioneRichiesta();
};
