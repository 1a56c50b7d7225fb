#include "net/MemoryHost.h"

#include "net/IPremoteSlave.h"

#include <QTcpSocket>

namespace IPremoteSlave {

MemoryHost::MemoryHost() = default;

MemoryHost::~MemoryHost() { qDeleteAll(m_sockets); }

MemoryHost::Control &MemoryHost::add(const QString &name, int item, int type, LiveControl state)
{
    Control &c = m_controls[key(name, item)];
    c = Control{};
    c.type = type;
    c.state = std::move(state);
    c.state.exists = true;
    return c;
}

MemoryHost::Control *MemoryHost::find(const QString &name, int item)
{
    auto it = m_controls.find(key(name, item));
    return it == m_controls.end() ? nullptr : &it.value();
}

QTcpSocket *MemoryHost::socket(int index) { return m_sockets.value(index); }

void MemoryHost::createSocket(int index)
{
    if (m_sockets.contains(index))
        return;
    auto *s = new QTcpSocket;
    m_sockets.insert(index, s);
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, index] {
        if (m_link)
            m_link->DataArrival(index);
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this, index] {
        if (m_link)
            m_link->SocketError(index);
    });
}

void MemoryHost::setStatusText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows.size() || column < 0)
        return;
    QStringList &r = rows[row];
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
}

void MemoryHost::showMasterMessage(const QString &prompt, int buttons, const QString &title)
{
    // One box at a time: a newer message replaces the one showing.
    if (!messages.isEmpty())
        messages.removeLast();
    messages.append({prompt, buttons, title});
    ++messagesShown;
}

LiveControl MemoryHost::readControl(const QString &name, int item, int type)
{
    Q_UNUSED(type);
    const Control *c = find(name, item);
    return c ? c->state : LiveControl{};
}

void MemoryHost::setEnabled(const QString &name, int item, bool on)
{
    if (Control *c = find(name, item))
        c->state.enabled = on;
}

void MemoryHost::setVisible(const QString &name, int item, bool on)
{
    if (Control *c = find(name, item))
        c->state.visible = on;
}

void MemoryHost::setText(const QString &name, int item, const QString &text)
{
    if (Control *c = find(name, item); c && c->state.value != text) {
        c->state.value = text;
        ++c->handlerRuns;
    }
}

void MemoryHost::setListItems(const QString &name, int item, const QStringList &items)
{
    if (Control *c = find(name, item)) {
        c->state.items = items;
        c->state.listIndex = -1;
    }
}

void MemoryHost::setListIndex(const QString &name, int item, int index)
{
    if (Control *c = find(name, item); c && c->state.listIndex != index) {
        c->state.listIndex = index;
        ++c->handlerRuns;
    }
}

void MemoryHost::setCaption(const QString &name, int item, const QString &caption)
{
    if (Control *c = find(name, item); c && c->state.caption != caption) {
        c->state.caption = caption;
        if (c->type == Label)
            ++c->handlerRuns;
    }
}

void MemoryHost::setChecked(const QString &name, int item, int state)
{
    Control *c = find(name, item);
    if (!c)
        return;
    const QString text = c->type == OptionButton ? (state ? QStringLiteral("True") : QStringLiteral("False")) : QString::number(state);
    if (c->state.value != text) {
        c->state.value = text;
        ++c->handlerRuns;
    }
}

void MemoryHost::pressButton(const QString &name, int item)
{
    if (Control *c = find(name, item))
        ++c->presses;
}

void MemoryHost::setPosition(const QString &name, int item, int value)
{
    if (Control *c = find(name, item); c && c->state.value != QString::number(value)) {
        c->state.value = QString::number(value);
        ++c->handlerRuns;
    }
}

void MemoryHost::setFillColor(const QString &name, int item, qint32 bgr)
{
    if (Control *c = find(name, item))
        c->state.fillColor = bgr;
}

void MemoryHost::setLocked(const QString &name, int item, bool locked)
{
    if (Control *c = find(name, item))
        c->locked = locked;
}

} // namespace IPremoteSlave
