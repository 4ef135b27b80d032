#pragma once

#include <QDialog>

class QLabel;

// The report window of the stock-movement engine: the engine writes the data
// of the failing movement into the value slots Lab(10) ... Lab(150) and the
// error text into LabMsgErr, shows it modally, and goes on when the user
// presses "Prosegui".
class FrmErrAggMov : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
public:
    explicit FrmErrAggMov(QWidget* parent = nullptr);

    // The value slot of that index (10, 20 ... 150), or null.
    QLabel* Lab(int indice) const;
    QLabel* LabMsgErr() const;

    double odRisVidVal = 1;
    QString osRisVidKey;
};
