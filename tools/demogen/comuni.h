#pragma once

#include <QList>
#include <QString>

// A town of the menu database, with the region of its postcode.
struct ComuneDemo {
    QString comune;
    QString siglaProv;
    QString codErariale;
    QString cap;
    QString regione;
};

// Italian towns the demo company's customers live in.
const QList<ComuneDemo>& ElencoComuni();
