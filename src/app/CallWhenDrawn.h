#pragma once

#include <functional>

class QObject;
class QWidget;

// Calls `call` once `window` has been drawn for the first time, or at the
// next turn of the event loop when the window is not on screen then (a
// window that is never shown still gets the call). The call is dropped if
// `context` is gone by then.
void CallWhenDrawn(QWidget& window, QObject& context, std::function<void()> call);
