/*
 * Binds the database's tool types to the type combo box and to the fast buttons and menu items
 * named by each type's FastBtn field. The type's row index is stored as a dynamic property, which
 * FastTypeIndex reads back. SetupFastButtons applies the design-time properties imageIndex and
 * dropDownMenu. All lookups are by object name under the window.
 */
#include "app/FastButtons.h"

#include "catalogue/ToolTypeImages.h"
#include "core/LogError.h"
#include "data/Tdm1.h"
#include "data/ToolTypes.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace
{

const char kTypeIndex[] = "typeIndex";
const char kImageIndex[] = "imageIndex";

// An empty name matches nothing. Otherwise the first child whose name matches, ignoring case, is
// returned in findChildren order.
QObject* findByName(QWidget* window, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject* object : window->findChildren<QObject*>())
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

void setPicture(QObject* object, int imageIndex)
{
    if (auto* button = qobject_cast<QToolButton*>(object))
        button->setIcon(ToolTypeIcon(imageIndex));
    else if (auto* item = qobject_cast<QAction*>(object))
        item->setIcon(ToolTypeIcon(imageIndex));
}

} // namespace

int FastTypeIndex(const QObject* buttonOrItem)
{
    // A null object, or one without the property, selects type 0.
    return buttonOrItem ? buttonOrItem->property(kTypeIndex).toInt() : 0;
}

void SetupFastButtons(QWidget* window)
{
    for (QObject* object : window->findChildren<QObject*>()) {
        const QVariant image = object->property(kImageIndex);
        if (image.isValid())
            setPicture(object, image.toInt());
        if (auto* button = qobject_cast<QToolButton*>(object)) {
            const QString menuName = button->property("dropDownMenu").toString();
            if (!menuName.isEmpty())
                button->setMenu(window->findChild<QMenu*>(menuName));
        }
    }
}

void FillToolTypes(QWidget* window, Tdm1& dm)
{
    auto* cbbTip = window->findChild<QComboBox*>(QStringLiteral("cbbTip"));
    // Signals are blocked so that clearing and refilling the box does not emit selection changes.
    const QSignalBlocker blocker(cbbTip);
    cbbTip->setUpdatesEnabled(false);
    cbbTip->clear();
    try {
        TDbQuery& q = dm.fdq1;
        OpenToolTypes(q);
        // i counts rows in query order and so equals the combo index of the item added for that
        // row; that index is what a bound button stores.
        for (int i = 0; !q.eof(); ++i, q.next()) {
            // A null ImgIndex becomes -1 before it is passed to ToolTypeIcon.
            const int imageIndex =
                q.isNull(QStringLiteral("ImgIndex")) ? -1 : int(q.asInteger(QStringLiteral("ImgIndex")));
            cbbTip->addItem(ToolTypeIcon(imageIndex), q.asString(QStringLiteral("Tip")).trimmed());
            if (QObject* target = findByName(window, q.asString(QStringLiteral("FastBtn")).trimmed())) {
                target->setProperty(kTypeIndex, i);
                setPicture(target, imageIndex);
            }
        }
        q.close();
    } catch (...) {
        // On failure the query is closed and the error logged; the rows added so far remain in the
        // box, and updates are re-enabled below either way.
        dm.fdq1.close();
        LogError(QStringLiteral("{C5FBAACB-6113-4E5E-9F3C-CA10EB1B3723}"), true);
    }
    cbbTip->setUpdatesEnabled(true);
}
