/*
 * Shows and hides a tooltip-coloured panel of connection details laid over a window just above its
 * status bar. panelOf finds the panel among the window's direct children by object name, creating
 * it hidden on first use, so every call works on the same frame. ShowConnectionInfo clears its
 * labels, rebuilds them from the settings and the server text, then sizes and shows it.
 * HideConnectionInfo only hides it, keeping it for the next show.
 */
#include "app/ConnectionInfoPanel.h"

#include "core/IniFile.h"
#include "core/LogError.h"
#include "core/Messages.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace
{

const QString kPanelName = QStringLiteral("pnlConnectInfo");

QFrame* panelOf(QWidget* window)
{
    auto* panel = window->findChild<QFrame*>(kPanelName, Qt::FindDirectChildrenOnly);
    if (panel)
        return panel;
    panel = new QFrame(window);
    panel->setObjectName(kPanelName);
    panel->hide();
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::ToolTipBase);
    panel->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    // SetFixedSize makes the frame take its layout's size hint, so adjustSize below fits it to the
    // current labels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return panel;
}

void addLabel(QFrame* panel, const QString& text, bool bold, int top, int bottom)
{
    auto* label = new QLabel(panel);
    label->setTextFormat(Qt::PlainText); // paths and names come from outside
    label->setText(text);
    label->setForegroundRole(QPalette::ToolTipText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->setContentsMargins(0, top, 0, bottom);
    panel->layout()->addWidget(label);
}

} // namespace

void ShowConnectionInfo(QWidget* window, QStatusBar* statusBar, const IniFile& ini, const QString& programDir,
                        bool readOnly, const QString& server)
{
    try {
        QFrame* panel = panelOf(window);
        // Deleting the old labels also takes them out of the layout, so repeated calls do not
        // stack lines.
        qDeleteAll(panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));

        const QString dataBasePath =
            ini.readString(QStringLiteral("Connect"), QStringLiteral("DataBasePath"), QString());
        const QString localIPAddresses =
            ini.readString(QStringLiteral("Connect"), QStringLiteral("LocalIPAddresses"), QString());
        const QString localIP =
            ini.readString(QStringLiteral("Connect"), QStringLiteral("LocalIP"), QString());
        const QString port = ini.readString(QStringLiteral("MobScan"), QStringLiteral("Port"), QString());
        const QString comPort =
            ini.readString(QStringLiteral("ProScan"), QStringLiteral("ComPortActiv"), QString());

        addLabel(panel,
                 dataBasePath.isEmpty() ? QStringLiteral("Not connected") : QStringLiteral("Connected"), true,
                 0, 4);
        if (!dataBasePath.isEmpty() && readOnly)
            addLabel(panel,
                     Msg(QStringLiteral("Только чтение: изменения не сохраняются"),
                         QStringLiteral("Read-only: changes cannot be saved")),
                     true, 0, 4);
        // "host:port/dbname"; the database name holds no "/".
        const qsizetype slash = server.lastIndexOf(QLatin1Char('/'));
        // For example, "db:5432/kervala" gives address "db:5432" and database "kervala"; a text
        // without a slash is all address, and the empty database line is dropped.
        const QString serverAddress = slash < 0 ? server : server.left(slash);
        const QString serverDatabase = slash < 0 ? QString() : server.mid(slash + 1);
        // Set only for a server connection, so a file store shows no compaction line.
        const QString compaction = server.isEmpty() ? QString()
                                                    : Msg(QStringLiteral("выполняет сервер (autovacuum)"),
                                                          QStringLiteral("done by the server (autovacuum)"));
        const std::pair<QString, QString> lines[] = {
            {QStringLiteral("Folder: "), programDir},
            {QStringLiteral("DBPath: "), dataBasePath},
            {QStringLiteral("Server: "), serverAddress},
            {QStringLiteral("Database: "), serverDatabase},
            {Msg(QStringLiteral("Сжатие: "), QStringLiteral("Compaction: ")), compaction},
            {QStringLiteral("IPs: "), localIPAddresses},
            {QStringLiteral("IP: "), localIP},
            {QStringLiteral("MobScanPort: "), port},
            {QStringLiteral("ComPort: "), comPort},
        };
        // A line is added only when its value is non-empty, unlike the connected line above.
        for (const auto& [caption, value] : lines)
            if (!value.isEmpty())
                addLabel(panel, caption + value, false, 2, 2);

        // Activating the layout first lets adjustSize see the new labels before height() is used
        // for placement.
        panel->layout()->activate();
        panel->adjustSize();
        const QPoint barTopLeft = statusBar->mapTo(window, QPoint(0, 0));
        // The left edge is 10 px right of the status bar's, and the bottom sits 5 px above the
        // bar's top, in the window's coordinates.
        panel->move(barTopLeft.x() + 10, barTopLeft.y() - 5 - panel->height());
        panel->raise();
        panel->show();
    } catch (...) {
        // Any exception is logged under this fixed id and not passed on, leaving the panel as far
        // as it got.
        LogError(QStringLiteral("{809BE562-6B9B-4355-8001-223697D4D524}"), false);
    }
}

void HideConnectionInfo(QWidget* window)
{
    if (auto* panel = window->findChild<QFrame*>(kPanelName, Qt::FindDirectChildrenOnly))
        panel->hide();
}
