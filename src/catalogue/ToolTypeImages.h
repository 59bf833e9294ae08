#pragma once

#include <QIcon>
#include <QString>

// The 48x48 tool-type image list: ImgIndex of tools_tip and the design-time
// picture indexes of the fast buttons index into it.
int ToolTypeImageCount();
QString ToolTypeImagePath(int index); // empty when out of range
QIcon ToolTypeIcon(int index);        // null icon when out of range (-1 means none)
