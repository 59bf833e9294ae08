/*
 * Shows message boxes and file dialogs with Qt widgets, parented to the active window. styleOf
 * maps each BoxKind to an icon, a button set and a default button. showBox returns true only for
 * Ok or Yes, so a No answer gives false.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace
{

struct BoxStyle {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

BoxStyle styleOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Question:
        return {QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case BoxKind::Warning:
        // A warning defaults to No, so pressing Enter declines the risky action.
        return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case BoxKind::ErrorYesNo:
        return {QMessageBox::Critical, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case BoxKind::ErrorOk:
        return {QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
    case BoxKind::Information:
        return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    case BoxKind::Plain:
        // Plain leaves the switch for the shared fallback after it, which also covers any value
        // not listed.
        break;
    }
    return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
}

} // namespace

bool QtDialogs::showBox(BoxKind kind, const QString& text)
{
    const BoxStyle style = styleOf(kind);
    QMessageBox box(style.icon, QGuiApplication::applicationDisplayName(), text, style.buttons,
                    QApplication::activeWindow());
    box.setDefaultButton(style.defaultButton);
    // Texts carry names, articles and paths from the database and the user:
    // never markup (an <img> would load a file while painting).
    box.setTextFormat(Qt::PlainText);
    if (kind == BoxKind::Plain) {
        // Plain messages stand in the middle of the screen.
        box.setParent(nullptr, box.windowFlags());
        box.adjustSize();
        // adjustSize gives the real size before centring: on an 800-wide screen at x 0 with a
        // 300-wide box, the left edge lands at 400 − 150 = 250.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    const int answer = box.exec();
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

QString QtDialogs::openFileName(const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
}

QString QtDialogs::saveFileName(const QString& title, const QString& dir, const QString& filter,
                                QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter, selectedFilter);
}
