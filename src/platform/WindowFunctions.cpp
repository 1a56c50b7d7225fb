#include "platform/WindowFunctions.h"

#include <QWidget>

namespace platform {

void setWindowTopmost(QWidget *w, bool on)
{
    // Changing the flag shows the window anew; one that has it already is
    // left alone.
    if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window flag hides the window; put it back as it was.
    if (visible)
        w->show();
}

int nonClientHeight(const QWidget *w)
{
    if (!w)
        return 0;
    return w->frameGeometry().height() - w->geometry().height();
}

} // namespace platform
