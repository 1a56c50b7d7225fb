#include "dflink/MovingAverage.h"

#include <algorithm>

MovingAverage::MovingAverage() { Initialize(100); }

void MovingAverage::setNumberToAverage(int n)
{
    m_n = std::clamp(n, 0, m_bufferSize);
    if (m_n == 0) {
        Clear();
        return;
    }
    while (m_count > m_n) {
        m_head = (m_head + 1) % m_bufferSize;
        m_sum -= m_buffer[size_t(m_head)];
        --m_count;
    }
}

void MovingAverage::Clear()
{
    m_sum = 0;
    m_head = 0;
    m_tail = 0;
    m_count = 0;
}

void MovingAverage::Initialize(int bufferSize)
{
    m_bufferSize = std::clamp(bufferSize, 1, 32767);
    m_buffer.assign(size_t(m_bufferSize), 0.0f);
    // A window longer than the ring would count samples the ring no longer
    // holds.
    m_n = std::min(m_n, m_bufferSize);
    Clear();
}

float MovingAverage::Update(float value)
{
    if (m_n <= 0)
        return value;
    if (m_count >= m_n) {
        m_head = (m_head + 1) % m_bufferSize;
        m_sum -= m_buffer[size_t(m_head)];
    } else {
        ++m_count;
    }
    m_tail = (m_tail + 1) % m_bufferSize;
    m_buffer[size_t(m_tail)] = value;
    m_sum += value;
    // Each addition and subtraction rounds the running sum, and over days of
    // samples the rounding adds up to a visible offset of the mean. Once per
    // round of the ring the sum starts afresh from the held samples: the cost
    // per sample stays constant and the error never grows past one round's.
    if (m_tail == 0)
        RebuildSum();
    return m_sum / float(m_count);
}

void MovingAverage::RebuildSum()
{
    double sum = 0;
    for (int i = 1; i <= m_count; ++i)
        sum += m_buffer[size_t((m_head + i) % m_bufferSize)];
    m_sum = float(sum);
}

void MovingAverage::Shift(float delta)
{
    for (int i = 1; i <= m_count; ++i) {
        float &sample = m_buffer[size_t((m_head + i) % m_bufferSize)];
        sample += delta;
    }
    m_sum += delta * float(m_count);
}
