#pragma once

#include <QString>

// Every message box and file dialog of the program goes through this
// interface: the program installs real Qt dialogs, tests a scripted fake.
enum class BoxKind {
    Plain,       // OK
    Question,    // Yes/No, no icon
    Warning,     // Yes/No
    ErrorYesNo,  // Yes/No
    ErrorOk,     // OK
    Information, // OK
};

class IDialogs
{
public:
    virtual ~IDialogs() = default;

    // Returns true for OK and Yes.
    virtual bool showBox(BoxKind kind, const QString& text) = 0;
    // Return the chosen file name, or empty when cancelled.
    virtual QString openFileName(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                                 QString* selectedFilter) = 0;
};

// The installed dialogs; without one, boxes go to stderr and answer No.
IDialogs& Dialogs();
// Installs dialogs (not owned); nullptr restores the console fallback.
void SetDialogs(IDialogs* dialogs);

void ShowMessage(const QString& text);
bool AskYesNo(const QString& text);
