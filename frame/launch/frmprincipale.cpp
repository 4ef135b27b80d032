/*
 * Builds the small closing window and connects its two single-shot timers to free functions, so
 * each start gives one timeout and a repeat needs a new start.
 */
#include "frame/launch/frmprincipale.h"

#include "frame/launch/chiusura.h"
#include "frame/launch/lanciaform.h"

#include <QVBoxLayout>

FrmPrincipale::FrmPrincipale() : m_lblChiusura(QStringLiteral("Chiusura in corso"))
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(QStringLiteral("Form Principale del programma"));
    m_lblChiusura.setObjectName(QStringLiteral("lblChiusura"));
    m_lblChiusura.setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    // The layout makes the label a child, but as a member it is destroyed before the base deletes
    // its children.
    layout->addWidget(&m_lblChiusura);
    resize(320, 80);
    for (QTimer* t : {&timChiudi, &TimVarie}) {
        t->setInterval(1);
        t->setSingleShot(true);
    }
    connect(&timChiudi, &QTimer::timeout, this, &timChiudi_Timer);
    connect(&TimVarie, &QTimer::timeout, this, &timVarie_Timer);
}
