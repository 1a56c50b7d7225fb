#pragma once
#include <QLatin1String>
#include <QString>
#include <QStringView>

// A text buffer that grows in whole chunks, so that a packet written from
// many short pieces costs one allocation until a chunk is full. It never
// shrinks; only the used part is ever read.
class cStringBuilder {
public:
    // One chunk is 8192 characters.
    cStringBuilder() = default;

    void Append(QStringView text);
    void Append(QLatin1String text);
    void Append(QChar c);

    // The used part; "" when nothing was added.
    QString toString() const { return m_used ? m_buffer.left(m_used) : QString(); }

    // Characters added so far, and characters the buffer holds.
    qsizetype Length() const { return m_used; }
    qsizetype Capacity() const { return m_buffer.size(); }

    // Growth step in characters; below 1 it is taken as 1.
    qsizetype ChunkSize() const { return m_chunk; }
    void setChunkSize(qsizetype characters) { m_chunk = characters < 1 ? 1 : characters; }

private:
    // Room for n more characters at the end of the used part.
    QChar *reserveTail(qsizetype n);

    QString m_buffer;
    qsizetype m_used = 0;
    qsizetype m_chunk = 8192;
};
