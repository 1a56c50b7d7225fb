#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <type_traits>

// Records emitted signals in order as "name:arg,arg" texts, so a test can
// compare the whole sequence with one expected list.
class SignalRecorder {
public:
    template <class Sender, class... Args>
    void record(Sender *sender, void (Sender::*signal)(Args...), const QString &name)
    {
        QObject::connect(sender, signal, &m_context, [this, name](std::decay_t<Args>... args) {
            QStringList parts;
            (parts << ... << QVariant::fromValue(args).toString());
            events << (parts.isEmpty() ? name : name + QLatin1Char(':') + parts.join(QLatin1Char(',')));
        });
    }

    QStringList events;

private:
    QObject m_context;
};
