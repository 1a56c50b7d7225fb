#pragma once
#include <vector>

// Running mean over the last N samples. The sum is kept as a running single-
// precision value, added to and subtracted from, and rebuilt from the held
// samples each time the ring has gone round, so it is cheap per sample and
// does not drift. N = 0 means averaging off: Update returns its input.
class MovingAverage {
public:
    MovingAverage();

    // Window length, clamped to 0..BufferSize; 0 clears. A smaller window
    // drops the oldest samples at once; a larger one fills with the next.
    void setNumberToAverage(int n);
    int NumberToAverage() const { return m_n; }
    void Clear();
    // New ring of bufferSize samples (at least 1); held samples are lost and
    // a window longer than the new ring is shortened to it.
    void Initialize(int bufferSize);
    // Adds the sample and returns the mean of the held samples; with
    // averaging off, the sample itself.
    [[nodiscard]] float Update(float value);
    // The mean of the held samples, without adding one; 0 when none is held.
    float Mean() const { return m_count > 0 ? m_sum / float(m_count) : 0.0f; }
    // Adds delta to every held sample, and so to their mean: moves a series
    // of angles by whole turns without changing what it averages to.
    void Shift(float delta);

    int Count() const { return m_count; }
    int BufferSize() const { return m_bufferSize; }

private:
    void RebuildSum();

    std::vector<float> m_buffer;
    float m_sum = 0;
    int m_bufferSize = 0;
    int m_head = 0; // index of the sample dropped last
    int m_tail = 0; // index of the newest sample
    int m_count = 0;
    int m_n = 0;
};
