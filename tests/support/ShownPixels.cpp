/*
 * Compares what a widget's window holds on screen with a fresh drawing of the whole widget, to
 * catch partial repaints that leave stale pixels. onScreen reads the widget's rectangle out of its
 * window, and differsFromWholeRepaint turns any mismatch into a short text for a test failure.
 */
#include "support/ShownPixels.h"

#include <QPixmap>
#include <QScreen>
#include <QWidget>

QImage onScreen(const QWidget &widget)
{
    const QWidget *window = widget.window();
    // grabWindow takes window coordinates, so the widget's offset inside its window is needed.
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    // Both sides are converted to RGB32, so format or alpha does not spoil the comparison.
    return window->screen()->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

std::string differsFromWholeRepaint(QWidget &widget)
{
    const QImage shown = onScreen(widget);
    const QImage whole = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown == whole)
        return {};
    if (shown.size() != whole.size())
        return "the screen shows " + std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " pixels of "
            + std::to_string(whole.width()) + "x" + std::to_string(whole.height());
    int count = 0;
    QPoint first;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    return std::to_string(count) + " pixels differ, the first at " + std::to_string(first.x()) + "," + std::to_string(first.y());
}
