#pragma once

#include <QTimer>
#include <QWidget>

// A ring of sectors whose highlight turns while something is awaited.
class TActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit TActivityIndicator(QWidget* parent = nullptr);

    void setAnimate(bool animate);
    bool animate() const { return FTimer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer FTimer;
    int FFrame = 0;
};
