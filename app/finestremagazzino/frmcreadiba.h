#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The wait display of the bill-of-materials explosion: the code of the
// article being exploded in txt(10), its description in lab(10).
class FrmCreaDiba : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double odRisVidVal MEMBER odRisVidVal)
    Q_PROPERTY(QString osRisVidKey MEMBER osRisVidKey)
public:
    explicit FrmCreaDiba(QWidget* parent = nullptr);

    QLineEdit* Txt() const;
    QLabel* Lab() const;

    double odRisVidVal = 1;
    QString osRisVidKey;
};
