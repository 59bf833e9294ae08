#pragma once

#include "scan/ScanSource.h"

#include <QString>

// What the main window sees when a scanned text arrives.
struct TScanSituation {
    bool noOtherFormVisible = true; // only the main window is shown
    bool catalogueShown = true;     // the catalogue page, not the employees page
    bool switchOn = false;          // the source's "Поиск Scan" switch (webcam: the camera runs)
    bool codeDialogWaiting = false; // the code dialog waits for this source
};

enum class TScanStep {
    Drop,         // dropped without a message
    SelectTool,   // select the tool in the catalogue
    ToCodeDialog, // store the text as the code of the dialog's tool
};

// The one rule set of every scan source.
TScanStep DecideScan(const QString& text, const TScanSituation& situation);
