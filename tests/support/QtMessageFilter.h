#pragma once
#include <QtGlobal>

class QString;

// One of those three notes (also as a line of a program the test runs).
bool isOffscreenPluginNote(const QString &message);

// Drops the three warnings Qt's offscreen platform prints for every window a
// test shows, resizes or raises and for every list it opens ("This plugin
// does not support raise()", "... propagateSizeHints()" and "... grabbing
// the keyboard"), which would bury the warnings that matter.
// Every other message goes to the handler it replaced, which it puts back
// when it ends.
class QtMessageFilter {
public:
    QtMessageFilter();
    ~QtMessageFilter();
    QtMessageFilter(const QtMessageFilter &) = delete;
    QtMessageFilter &operator=(const QtMessageFilter &) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous;
    QtMessageFilter *m_outer;
};
