#include "catalogue/ClearControl.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The calendar is made when the picker is first clicked or gets a key (either
// may open it), with Monday first.
TEST(DatePickerTest, TheCalendarIsMadeWhenFirstOpenedWithMondayFirst)
{
    for (const bool byKey : {true, false}) {
        QDateEdit picker;
        SetupEmptyableDate(&picker, QStringLiteral("От"));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        EXPECT_EQ(picker.findChild<QCalendarWidget*>(), nullptr);
        EXPECT_TRUE(DateIsEmpty(&picker));
        EXPECT_EQ(picker.text(), QStringLiteral("От"));

        if (byKey)
            QTest::keyClick(&picker, Qt::Key_Down, Qt::AltModifier);
        else
            QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 4, picker.height() / 2));
        auto* calendar = picker.findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr) << byKey;
        EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday) << byKey;
        if (!byKey)
            EXPECT_TRUE(calendar->isVisible());
    }
}

} // namespace
