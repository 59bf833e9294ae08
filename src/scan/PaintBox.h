/*
 * A widget that passes its painter to onPaint on each paint event and draws nothing itself when
 * onPaint is empty.
 */
#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

// A plain surface whose owner paints it.
class TPaintBox : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (onPaint)
            onPaint(painter);
    }
};
