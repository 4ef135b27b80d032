#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <utility>

class QHBoxLayout;

// Controls keep the names of the dialogs they come from as objectName. An
// element of a control array is named "name(index)" ("txt(5)"), so that the
// array name and the index can be told apart as the field checks need.
QString NomeElemento(const QString& nome, int indice);
QString NomeControllo(const QObject* controllo);
// The index within its control array, -1 for a control outside any array.
int IndiceControllo(const QObject* controllo);

// Every control of a window, in creation order, nested ones included.
QList<QWidget*> ControlliForm(const QWidget* form);

template <class T = QWidget>
T* Elemento(const QWidget* form, const QString& nome, int indice)
{
    return form->findChild<T*>(NomeElemento(nome, indice));
}

// A row of push buttons spread evenly across the dialog, each given as its
// control name and caption ({"comOk", "&Ok"}); none is a default button, so
// Enter in a field never presses one.
QHBoxLayout* RigaPulsanti(QWidget* form, const QList<std::pair<QString, QString>>& pulsanti);
