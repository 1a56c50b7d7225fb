#include "net/cStringBuilder.h"

#include <cstring>

QChar *cStringBuilder::reserveTail(qsizetype n)
{
    if (m_used + n > m_buffer.size()) {
        // Whole chunks, as many as it takes. The new part is never read
        // before it is written, so it is left as it comes.
        const qsizetype missing = m_used + n - m_buffer.size();
        const qsizetype chunks = (missing + m_chunk - 1) / m_chunk;
        m_buffer.resize(m_buffer.size() + chunks * m_chunk);
    }
    QChar *tail = m_buffer.data() + m_used;
    m_used += n;
    return tail;
}

void cStringBuilder::Append(QStringView text)
{
    if (text.isEmpty())
        return;
    std::memcpy(static_cast<void *>(reserveTail(text.size())), text.data(), size_t(text.size()) * sizeof(QChar));
}

void cStringBuilder::Append(QLatin1String text)
{
    QChar *out = reserveTail(text.size());
    for (char c : text)
        *out++ = QLatin1Char(c);
}

void cStringBuilder::Append(QChar c)
{
    *reserveTail(1) = c;
}
