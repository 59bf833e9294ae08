#pragma once

#include <QString>

// The three ways a scanned text reaches the program.
enum class TScanSource { ProScan, MobScan, WebScan };

// The code dialog while it waits for a scan: the dispatch hands it the text of
// the source whose button is down instead of selecting a tool.
class ICodeScanWaiter
{
public:
    virtual ~ICodeScanWaiter() = default;
    // Shown, with the button of this source down.
    virtual bool IsWaitingForScan(TScanSource source) const = 0;
    // Stores the text as the tool's code and shows it; false when the store
    // failed (already reported), and the dialog keeps waiting.
    virtual bool AcceptScannedCode(TScanSource source, const QString& text) = 0;
};
