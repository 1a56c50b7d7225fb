#pragma once
#include <QVariant>
#include <QVector>

// A bounded first-in-first-out store of values. When it is full, a new item
// drops the oldest one. With Unique set, an item equal to one already waiting
// is not added again (numbers compare by value, texts exactly).
class Queue {
public:
    Queue();

    // Capacity; below 1 becomes 1. All waiting items are lost.
    void setMaxSize(int size);
    void setUnique(bool unique) { m_unique = unique; }

    void Clear();
    void Add(const QVariant &NextItem);
    // Takes the oldest item; an empty queue gives a null QVariant.
    void Remove(QVariant &NextItem);

    int Count() const { return m_count; }

private:
    static bool sameItem(const QVariant &a, const QVariant &b);

    QVector<QVariant> m_items; // slots 1..MaxSize live at indexes 0..MaxSize-1
    int m_maxSize = 0;
    int m_count = 0;
    int m_head = 0; // slot of the item removed (or dropped) last
    int m_tail = 0; // slot of the item added last
    bool m_unique = false;
};
