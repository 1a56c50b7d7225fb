#include "platform/WindowFunctions.h"

#include <QWidget>

namespace platform {

void setWindowTopmost(QWidget *w, bool on)
{
    if (!w)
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
