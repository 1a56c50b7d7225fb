#include "dflink/MovingAverage.h"
#include "dflink/Queue.h"

#include <gtest/gtest.h>

namespace {

QVariantList drain(Queue &q, int removals)
{
    QVariantList out;
    for (int i = 0; i < removals; ++i) {
        QVariant v;
        q.Remove(v);
        out << v;
    }
    return out;
}

TEST(QueueTest, FullQueueDropsOldestAndEmptyGivesNull)
{
    Queue q;
    q.setMaxSize(3);
    for (const char *s : {"a", "b", "c", "d"})
        q.Add(QString::fromLatin1(s));
    EXPECT_EQ(q.Count(), 3);
    const QVariantList got = drain(q, 4);
    EXPECT_EQ(got.mid(0, 3), (QVariantList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(got[3].isNull());
    EXPECT_EQ(q.Count(), 0);
    // Still usable after running empty.
    q.Add(7);
    EXPECT_EQ(drain(q, 1), QVariantList{7});
}

TEST(QueueTest, CapacityBelowOneBecomesOne)
{
    for (int size : {0, -5}) {
        Queue q;
        q.setMaxSize(size);
        q.Add(1);
        q.Add(2);
        EXPECT_EQ(q.Count(), 1);
        const QVariantList got = drain(q, 2);
        EXPECT_EQ(got[0], QVariant(2));
        EXPECT_TRUE(got[1].isNull());
    }
}

TEST(QueueTest, UniqueIgnoresEqualItems)
{
    Queue q;
    q.setMaxSize(4);
    q.setUnique(true);
    q.Add(5);
    q.Add(7);
    q.Add(5);
    EXPECT_EQ(q.Count(), 2);
    q.Add(5.0); // a number equals the same number of another type
    q.Add(QStringLiteral("5")); // a text never equals a number
    EXPECT_EQ(q.Count(), 3);
}

TEST(QueueTest, UniqueAcrossTheWrap)
{
    Queue q;
    q.setMaxSize(4);
    q.setUnique(true);
    for (int v : {10, 11, 12})
        q.Add(v);
    drain(q, 2); // head is now slot 2, one item (12) in slot 3
    for (int v : {13, 14, 15})
        q.Add(v); // slots 4, 1, 2
    ASSERT_EQ(q.Count(), 4);
    for (int v : {12, 13, 14, 15})
        q.Add(v); // each equal to a waiting item: nothing is dropped
    EXPECT_EQ(drain(q, 4), (QVariantList{12, 13, 14, 15}));
    q.Add(QStringLiteral("Ab"));
    q.Add(QStringLiteral("ab")); // texts compare exactly
    EXPECT_EQ(q.Count(), 2);
}

TEST(MovingAverageTest, RunningMeanOverTheWindow)
{
    MovingAverage a;
    a.setNumberToAverage(3);
    QList<float> out;
    for (float v : {3.f, 6.f, 9.f, 12.f})
        out << a.Update(v);
    EXPECT_EQ(out, (QList<float>{3.f, 4.5f, 6.f, 9.f}));
}

TEST(MovingAverageTest, WindowZeroOrNegativeLeavesValuesAlone)
{
    MovingAverage a;
    EXPECT_EQ(a.Update(42.5f), 42.5f);
    a.setNumberToAverage(3);
    (void)a.Update(1);
    a.setNumberToAverage(-1); // clears
    EXPECT_EQ(a.NumberToAverage(), 0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Update(8), 8.f);
}

TEST(MovingAverageTest, ShorterWindowKeepsTheNewestSamples)
{
    MovingAverage a;
    a.setNumberToAverage(5);
    for (float v : {1.f, 2.f, 3.f, 4.f, 5.f})
        (void)a.Update(v);
    a.setNumberToAverage(2);
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(a.Update(9), 7.f); // 5 and 9
}

// Shifting moves each held sample, also those dropped later, across the
// wrap of the ring.
TEST(MovingAverageTest, ShiftMovesEveryHeldSampleAndTheMean)
{
    MovingAverage a;
    a.Initialize(4);
    a.setNumberToAverage(3);
    for (float v : {100.f, 200.f, 300.f, 400.f, 500.f}) // the ring has wrapped
        (void)a.Update(v);
    a.Shift(-360);
    EXPECT_EQ(a.Update(240), 140.f); // with 40 and 140
    EXPECT_EQ(a.Update(340), 240.f); // with 140, the last shifted sample, and 240
    a.Clear();
    a.Shift(360); // nothing held: the next mean is the next sample
    EXPECT_EQ(a.Update(7), 7.f);
}

TEST(MovingAverageTest, WindowIsClampedToTheBufferAndNeverReadsPastIt)
{
    MovingAverage a;
    a.Initialize(10);
    a.setNumberToAverage(1000);
    EXPECT_EQ(a.NumberToAverage(), 10);
    // A window set before a smaller buffer is shortened to it, so the mean
    // covers exactly the samples the ring holds.
    MovingAverage b;
    b.setNumberToAverage(50);
    b.Initialize(4);
    EXPECT_EQ(b.NumberToAverage(), 4);
    float mean = 0;
    for (int i = 1; i <= 20; ++i)
        mean = b.Update(float(i));
    EXPECT_EQ(mean, (17.f + 18.f + 19.f + 20.f) / 4.f);
    b.Initialize(0); // a ring of one sample at least
    b.setNumberToAverage(3);
    (void)b.Update(6);
    EXPECT_EQ(b.Update(8), 8.f);
}

} // namespace
