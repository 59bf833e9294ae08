#pragma once

#include <QChar>
#include <QObject>
#include <QString>

class QWidget;

// What a key press becomes: refused, or typed as `key`.
struct KeyResult {
    bool accepted = false;
    QChar key; // null when refused
};

// The rules take the text as it stands, the selection (its start, or the caret
// when nothing is selected, counted from 0) and the key. Each one lets a key
// through only when the text it would leave is empty or keeps the field's
// shape: decimal "12.5" or "1.5-2.25", integer "12" or "10-20", at most three
// digits in each number. Backspace arrives as QChar(8).
KeyResult DecimalKeyRule(const QString& text, int selStart, int selLength, QChar key);
KeyResult IntegerKeyRule(const QString& text, int selStart, int selLength, QChar key);
bool DecimalDeleteRule(const QString& text, int selStart, int selLength);
bool IntegerDeleteRule(const QString& text, int selStart, int selLength);

// Applies the rules to the keys typed into a numeric edit or editable combo box.
// The clipboard shortcuts (Ctrl+C, Ctrl+V, Ctrl+X) are refused; other keys that
// type nothing (arrows, Home, Tab, Enter) pass untouched; text put in by the
// program or pasted with the mouse is not checked.
class NumericInputFilter : public QObject
{
    Q_OBJECT
public:
    enum class Shape { Decimal, Integer };

    // The filter belongs to the control. A control that holds no editable
    // text (neither an edit nor an editable combo) gets no typed characters.
    static void install(QWidget* control, Shape shape);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumericInputFilter(Shape shape, QObject* parent);

    Shape m_shape;
};
