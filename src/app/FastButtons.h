#pragma once

class QObject;
class QWidget;
class Tdm1;

// Fills the type selector with the tool types and their pictures and binds
// the fast buttons and fast menu items named by tools_tip.FastBtn, all found
// by name under the window.
void FillToolTypes(QWidget* window, Tdm1& dm);

// Gives fast buttons and items their design-time pictures and remembers the
// menu each drop-down button opens.
void SetupFastButtons(QWidget* window);

// The type index a fast button or item selects.
int FastTypeIndex(const QObject* buttonOrItem);
