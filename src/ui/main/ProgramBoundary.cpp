/*
 * Formats caught exceptions as run-time error text and reports them: start-up errors go to
 * standard error and a critical message box, handler errors only to standard error. The
 * application's notify wraps every event delivery, so an escaping exception ends just that event.
 */
#include "ui/main/ProgramBoundary.h"

#include "platform/MessageBox.h"
#include "settings/VbRules.h"

#include <cstdio>

namespace ProgramBoundary {

QString RunTimeErrorText(const std::exception &e)
{
    const QString description = QString::fromLocal8Bit(e.what());
    // The number appears only for vb::VbError; e.g. number 6 gives "Run-time error '6':", a blank
    // line, then the description.
    if (const auto *vbe = dynamic_cast<const vb::VbError *>(&e))
        return QStringLiteral("Run-time error '") + QString::number(vbe->number) + QStringLiteral("':\n\n") + description;
    return QStringLiteral("Run-time error:\n\n") + description;
}

QString RunTimeErrorText() { return QStringLiteral("Run-time error:\n\nUnknown error"); }

void ReportStartupError(const QString &text)
{
    // The blank line is folded to a space, so each report stays on one line of standard error.
    std::fprintf(stderr, "%s: %s\n", qPrintable(platform::programTitle()), qPrintable(QString(text).replace(QLatin1String("\n\n"), QLatin1String(" "))));
    platform::MsgBox(text, platform::vbCritical);
}

void ReportHandlerError(const QString &text, const char *where)
{
    std::fprintf(stderr, "%s: %s (while handling %s; the program goes on)\n", qPrintable(platform::programTitle()),
        qPrintable(QString(text).replace(QLatin1String("\n\n"), QLatin1String(" "))), where);
}

} // namespace ProgramBoundary

bool TarvixApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ProgramBoundary::ReportHandlerError(ProgramBoundary::RunTimeErrorText(e), receiver ? receiver->metaObject()->className() : "an event");
    } catch (...) {
        ProgramBoundary::ReportHandlerError(ProgramBoundary::RunTimeErrorText(), receiver ? receiver->metaObject()->className() : "an event");
    }
    // After a caught error the event is reported as not handled.
    return false;
}
