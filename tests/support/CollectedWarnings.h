#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings and errors Qt reports while it lives (the item model
// tester in warning mode reports through them) and then puts the previous
// message handler back, also when the test fails.
class CollectedWarnings
{
public:
    CollectedWarnings() : m_previous(qInstallMessageHandler(collect)) { messages().clear(); }
    ~CollectedWarnings() { qInstallMessageHandler(m_previous); }
    CollectedWarnings(const CollectedWarnings&) = delete;
    CollectedWarnings& operator=(const CollectedWarnings&) = delete;

    QStringList list() const { return messages(); }

private:
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages() << message;
    }

    QtMessageHandler m_previous;
};
