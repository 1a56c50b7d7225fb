/*
 * Polls done() every millisecond inside a local event loop, quitting when it holds or when the
 * single-shot limit timer fires.
 */
#include "support/EventPump.h"

#include <QEventLoop>
#include <QTimer>

bool pumpUntil(const std::function<bool()> &done, int limitMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}
