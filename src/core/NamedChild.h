#pragma once

#include <QLatin1String>
#include <QObject>

// A child found by its object name, the way the forms name their controls;
// null when there is none.
template <class T> T* NamedChild(const QObject& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}
