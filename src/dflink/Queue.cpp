/*
 * Keeps a circular store of values in 1-based slots mapped onto a 0-based vector. Add advances the
 * tail and, when full, the head too, so the newest item overwrites the oldest; Remove advances the
 * head and hands back that slot. With the unique flag set, Add first compares the new item with
 * each waiting one through sameItem.
 */
#include "dflink/Queue.h"

Queue::Queue() { setMaxSize(50); }

void Queue::setMaxSize(int size)
{
    // The capacity is a 16-bit count.
    m_maxSize = qBound(1, size, 32767);
    m_items = QVector<QVariant>(m_maxSize);
    Clear();
}

void Queue::Clear()
{
    m_count = 0;
    m_head = 0;
    m_tail = 0;
}

bool Queue::sameItem(const QVariant &a, const QVariant &b)
{
    const auto numeric = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::Double:
            return true;
        default:
            return false;
        }
    };
    const bool na = numeric(a);
    const bool nb = numeric(b);
    if (na && nb)
        return a.toDouble() == b.toDouble();
    if (na != nb)
        return false; // a number never equals a text
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

void Queue::Add(const QVariant &NextItem)
{
    if (m_unique) {
        for (int i = 0; i < m_count; ++i) {
            const int slot = ((m_head + i) % m_maxSize) + 1;
            if (sameItem(m_items[slot - 1], NextItem))
                return;
        }
    }
    // Wraps within 1..MaxSize: with MaxSize 3, a tail of 3 becomes 1. When full, that slot holds
    // the oldest item, which the head step drops just before it is overwritten.
    m_tail = (m_tail % m_maxSize) + 1;
    if (m_count < m_maxSize) {
        m_items[m_tail - 1] = NextItem;
        ++m_count;
    } else {
        m_head = (m_head % m_maxSize) + 1;
        m_items[m_tail - 1] = NextItem;
    }
}

void Queue::Remove(QVariant &NextItem)
{
    if (m_count < 1) {
        NextItem = QVariant();
        return;
    }
    m_head = (m_head % m_maxSize) + 1;
    NextItem = m_items[m_head - 1];
    --m_count;
}
