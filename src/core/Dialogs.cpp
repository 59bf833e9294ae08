#include "core/Dialogs.h"

#include <QTextStream>

namespace
{

// Used where no window exists (command-line runs): a box becomes a line on
// stderr, and a question is answered No so nothing changes unasked.
class ConsoleDialogs final : public IDialogs
{
public:
    bool showBox(BoxKind kind, const QString& text) override
    {
        QTextStream(stderr) << text << Qt::endl;
        return kind == BoxKind::Plain || kind == BoxKind::ErrorOk || kind == BoxKind::Information;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
};

ConsoleDialogs consoleDialogs;
IDialogs* installed = nullptr;

} // namespace

IDialogs& Dialogs()
{
    return installed ? *installed : consoleDialogs;
}

void SetDialogs(IDialogs* dialogs)
{
    installed = dialogs;
}

void ShowMessage(const QString& text)
{
    Dialogs().showBox(BoxKind::Plain, text);
}

bool AskYesNo(const QString& text)
{
    return Dialogs().showBox(BoxKind::Question, text);
}
