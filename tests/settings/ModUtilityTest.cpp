#include "settings/modUtility.h"

#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

using ModUtility = TestEnv;

TEST_F(ModUtility, WaitAcrossMidnightLastsTheAskedTimeNotADay)
{
    struct Case {
        QTime start;
        double seconds;
    };
    const QList<Case> cases = {
        {QTime(23, 59, 59, 900), 0.5}, // crosses midnight
        {QTime(23, 59, 59, 500), 0.5}, // ends exactly at midnight
        {QTime(12, 0, 0), 0.3},
        {QTime(12, 0, 0), 0.0},        // still sleeps once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toString().toStdString());
        clock.setTime(QDateTime(QDate(2026, 3, 1), c.start));
        const qint64 before = clock.sleptMs();
        modUtility::Wait(c.seconds);
        const qint64 slept = clock.sleptMs() - before;
        EXPECT_GE(slept, qMax<qint64>(10, qint64(c.seconds * 1000)));
        EXPECT_LT(slept, qint64(c.seconds * 1000) + 20);
    }
}

TEST_F(ModUtility, WaitLetsEventsRun)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    modUtility::Wait(0.02);
    EXPECT_TRUE(fired);
}

// On the real clock a step of a pumping wait blocks in the event loop: it
// ends as soon as events have run, not after its longest pause, while a wait
// still lasts its full time however many events come.
class ModUtilityRealClock : public ::testing::Test {
protected:
    void SetUp() override { platform::setClock(nullptr); }
};

TEST_F(ModUtilityRealClock, AStepEndsWhenEventsHaveRun)
{
    bool fired = false;
    QTimer::singleShot(1, [&] { fired = true; });
    QElapsedTimer took;
    took.start();
    while (!fired && took.elapsed() < 5000)
        modUtility::PumpStep(60 * 1000); // far longer than the test may take
    EXPECT_TRUE(fired);
    EXPECT_LT(took.elapsed(), 5000);
}

TEST_F(ModUtilityRealClock, AWaitLastsItsTimeWhileEventsKeepComing)
{
    int ticks = 0;
    QTimer busy;
    QObject::connect(&busy, &QTimer::timeout, [&] { ++ticks; });
    busy.start(1);
    QElapsedTimer took;
    took.start();
    modUtility::Wait(0.05);
    EXPECT_GE(took.elapsed(), 50);
    EXPECT_GT(ticks, 0);
}

TEST_F(ModUtility, RegistryValuesMissingPresentAndBroken)
{
    using namespace modUtility;
    qint32 n = 5;
    EXPECT_NE(GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("COM Port"), n), 0);
    EXPECT_EQ(n, -9999);
    QString s = QStringLiteral("old");
    EXPECT_NE(GetRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Name"), s), 0);
    EXPECT_EQ(s, QString());

    EXPECT_EQ(SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("COM Port"), 3), 0);
    EXPECT_EQ(GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("COM Port"), n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(SaveRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Brg Offset"), -1799), 0);
    EXPECT_EQ(GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Brg Offset"), n), 0);
    EXPECT_EQ(n, -1799);

    EXPECT_EQ(SaveRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Name"), QString()), 0);
    s = QStringLiteral("old");
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Name"), s), 0);
    EXPECT_EQ(s, QString());

    // A text where a number is expected is no number: marker and an error.
    EXPECT_EQ(SaveRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Meter Type"), QStringLiteral("abc")), 0);
    EXPECT_NE(GetRegLong(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Meter Type"), n), 0);
    EXPECT_EQ(n, -9999);
    // A text that does not fit the 255-character buffer reads as empty.
    EXPECT_EQ(SaveRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Long"), QString(300, QLatin1Char('x'))), 0);
    EXPECT_NE(GetRegString(HKEY_CURRENT_USER, SettingsKey, QStringLiteral("Long"), s), 0);
    EXPECT_EQ(s, QString());
}

} // namespace
