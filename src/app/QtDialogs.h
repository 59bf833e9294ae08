/*
 * Implements the dialog interface with real Qt message boxes and file choosers, so code calling
 * through the interface opens actual windows.
 */
#pragma once

#include "core/Dialogs.h"

// The program's message boxes and file dialogs.
class QtDialogs final : public IDialogs
{
public:
    bool showBox(BoxKind kind, const QString& text) override;
    QString openFileName(const QString& title, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
};
