#include "app/ApplicationSetup.h"

#include "catalogue/ResourceIcon.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

void ConfigureApplication()
{
    // No display name: Qt would add it to every window's caption, and the
    // captions are the program's own texts.
    // Without Tahoma, Liberation Sans is the nearest sans-serif in width.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"));
    // Read when a window system first asks for it (an offscreen start never does).
    QApplication::setWindowIcon(ResourceIcon(QStringLiteral(":/buttons/app.svg")));
}
