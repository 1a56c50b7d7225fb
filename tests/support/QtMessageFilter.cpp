#include "support/QtMessageFilter.h"

#include <QString>

namespace {
QtMessageFilter *g_current = nullptr;
}

bool isOffscreenPluginNote(const QString &message)
{
    return message == QLatin1String("This plugin does not support raise()")
        || message == QLatin1String("This plugin does not support propagateSizeHints()")
        || message == QLatin1String("This plugin does not support grabbing the keyboard");
}

QtMessageFilter::QtMessageFilter() : m_previous(qInstallMessageHandler(handle)), m_outer(g_current)
{
    // Made right within another filter: passing on to the outer filter's
    // handler would come back here, so messages go where it passes them.
    if (m_previous == handle && m_outer)
        m_previous = m_outer->m_previous;
    g_current = this;
}

QtMessageFilter::~QtMessageFilter()
{
    g_current = m_outer;
    qInstallMessageHandler(m_previous);
}

void QtMessageFilter::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isOffscreenPluginNote(message))
        return;
    if (g_current)
        g_current->m_previous(type, context, message);
}
