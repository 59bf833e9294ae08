/*
 * Installs a progress callback for the search index build. The callback makes an application-modal
 * progress dialog on its first report, moves it on each report and drops it once the build reports
 * completion. The destructor removes the callback.
 */
#include "app/SearchIndexProgress.h"

#include "core/Messages.h"
#include "data/SearchIndex.h"

#include <QApplication>
#include <QProgressDialog>

#include <memory>

SearchIndexProgressGuard::SearchIndexProgressGuard()
{
    // The dialog is held through a shared pointer, so the copied callback can make it and reset it
    // across calls.
    auto dialog = std::make_shared<std::unique_ptr<QProgressDialog>>();
    SetSearchIndexProgress([dialog](qint64 done, qint64 total) {
        std::unique_ptr<QProgressDialog>& box = *dialog;
        if (!box) {
            box = std::make_unique<QProgressDialog>(Msg(QStringLiteral("Построение индекса поиска..."),
                                                        QStringLiteral("Building the search index...")),
                                                    QString(), 0, 1000);
            box->setWindowModality(Qt::ApplicationModal);
            box->setMinimumDuration(1000); // shown only when the build takes longer
            box->setAutoClose(false);
        }
        // Progress is scaled to 0..1000: done 250 of total 1000 gives 250. A zero total counts as
        // finished and closes the dialog at once.
        box->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        if (done >= total)
            box.reset();
    });
}

SearchIndexProgressGuard::~SearchIndexProgressGuard()
{
    SetSearchIndexProgress({});
}
