#pragma once

#include "core/Dialogs.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <deque>
#include <vector>

// Records every box instead of showing it and answers from a script
// (Yes/OK when the script is empty), so no test waits on a modal box.
class ScriptedDialogs final : public IDialogs
{
public:
    struct Box {
        BoxKind kind;
        QString text;
        bool onMainThread;
    };

    ScriptedDialogs() { SetDialogs(this); }
    ~ScriptedDialogs() override { SetDialogs(nullptr); }

    bool showBox(BoxKind kind, const QString& text) override
    {
        boxes.push_back({kind, text, QThread::currentThread() == qApp->thread()});
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return nextFile(); }
    QString saveFileName(const QString&, const QString& dir, const QString& filter,
                         QString* selectedFilter) override
    {
        saves.push_back({dir, filter, selectedFilter ? *selectedFilter : QString()});
        if (selectedFilter && !selectedFilters.empty()) {
            *selectedFilter = selectedFilters.front();
            selectedFilters.pop_front();
        }
        return nextFile();
    }

    QStringList texts() const
    {
        QStringList list;
        for (const Box& box : boxes)
            list << box.text;
        return list;
    }

    std::vector<Box> boxes;
    std::deque<bool> answers;
    std::deque<QString> files;
    // Save dialogs as shown (proposed name, filter, preselected entry) and the entries the user picks.
    struct Save {
        QString dir;
        QString filter;
        QString selected;
    };
    std::vector<Save> saves;
    std::deque<QString> selectedFilters;

private:
    QString nextFile()
    {
        if (files.empty())
            return {};
        QString file = files.front();
        files.pop_front();
        return file;
    }
};
