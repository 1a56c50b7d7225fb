/*
 * Exercises OpModeData, which holds fifteen operating modes, each a name plus five values
 * (bandwidth, reception mode, axis tones, integration time, AGC decay time), and a selected mode.
 * The fixture writes Name<n> and Settings<n> strings under the operating-modes key, with n
 * counting from 1, so Name3 reaches index 2. Constructing OpModeData reads these strings over the
 * built-in defaults, and destroying it writes every mode and the selection back. The tests cover
 * the defaults, which stored text is accepted, range checks on the selection and on indices, and
 * the write-back.
 */
#include "dflink/OpModeData.h"
#include "settings/modUtility.h"
#include "support/RegistryValues.h"
#include "support/TestEnv.h"

namespace {

using modUtility::HKEY_CURRENT_USER;
using modUtility::OperatingModesKey;

class OpModeDataTest : public TestEnv {
protected:
    // Stores one raw string under the operating-modes key, for OpModeData to read when it is next
    // constructed.
    void setMode(const QString &name, const QString &value)
    {
        modUtility::SaveRegString(HKEY_CURRENT_USER, OperatingModesKey, name, value);
    }
    // Reads back what a destroyed OpModeData wrote, so it is used only after the scope that owns
    // the object has closed.
    QString stored(const QString &name)
    {
        QString v;
        modUtility::GetRegString(HKEY_CURRENT_USER, OperatingModesKey, name, v);
        return v;
    }
    // Name and the five values in the stored order.
    static QString describe(const OpModeData &m, int i)
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(m.OpModeName(i))
            .arg(m.Bandwidth(i))
            .arg(m.RecepMode(i))
            .arg(m.AxisTones(i))
            .arg(m.IntegTime(i))
            .arg(m.AGCDecayTime(i));
    }
    // Same layout as describe, but built from the defaults, which stay unchanged while stored
    // values overlay the current modes.
    static QString describeDefault(const OpModeData &m, int i)
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(m.DefaultOpModeName(i))
            .arg(m.DefaultBandwidth(i))
            .arg(m.DefaultRecepMode(i))
            .arg(m.DefaultAxisTones(i))
            .arg(m.DefaultIntegTime(i))
            .arg(m.DefaultAGCDecayTime(i));
    }
};

// With nothing under the key, every mode equals its default and the selection is 0.
TEST_F(OpModeDataTest, WithoutStoredModesTheDefaultsApply)
{
    OpModeData m;
    ASSERT_EQ(m.OpModeCount(), 15);
    EXPECT_EQ(m.SelOpMode(), 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(describe(m, i), describeDefault(m, i)) << i;
    EXPECT_EQ(describe(m, 0), QStringLiteral("SSB/Medium 0 3 1 6 0"));
    EXPECT_EQ(describe(m, 2), QStringLiteral("CW/FAST3 0 2 3 0 3"));
    EXPECT_EQ(describe(m, 14), QStringLiteral("S4 1 1 1 1 1"));
}

TEST_F(OpModeDataTest, StoredModesOverlayTheDefaults)
{
    setMode(QStringLiteral("Name3"), QStringLiteral("Mine"));
    setMode(QStringLiteral("Settings3"), QStringLiteral("0 2 9 1 2")); // 9 is no axis-tone value
    setMode(QStringLiteral("Name5"), QStringLiteral("Only name"));
    setMode(QStringLiteral("Settings6"), QStringLiteral("1 1 1 1 1")); // no name: ignored
    setMode(QStringLiteral("Name7"), QString());                        // empty name: ignored
    setMode(QStringLiteral("Settings7"), QStringLiteral("1 1 1 1 1"));
    setMode(QStringLiteral("Name8"), QStringLiteral("Junk"));
    setMode(QStringLiteral("Settings8"), QStringLiteral("x -1 3.5 8 4"));
    setMode(QStringLiteral("Name9"), QStringLiteral("Short"));
    setMode(QStringLiteral("Settings9"), QStringLiteral("3 3"));

    OpModeData m;
    // From Settings3 "0 2 9 1 2", the values 0, 2, 1 and 2 are taken, while the rejected axis
    // tones 9 leaves CW/FAST3's default 3 in place, giving 0 2 3 1 2.
    EXPECT_EQ(describe(m, 2), QStringLiteral("Mine 0 2 3 1 2"));
    EXPECT_EQ(describe(m, 4), QStringLiteral("Only name 0 2 1 2 1"));
    EXPECT_EQ(describe(m, 5), describeDefault(m, 5));
    EXPECT_EQ(describe(m, 6), describeDefault(m, 6));
    EXPECT_EQ(describe(m, 7), QStringLiteral("Junk 0 2 0 4 0"));
    // Only two values are stored, so bandwidth and reception mode become 3 and 3 and the other
    // three keep mode 8's defaults.
    EXPECT_EQ(describe(m, 8), QStringLiteral("Short 3 3 0 7 0"));
    // The defaults stay available for the editor.
    EXPECT_EQ(describeDefault(m, 2), QStringLiteral("CW/FAST3 0 2 3 0 3"));
}

TEST_F(OpModeDataTest, StoredSelectionOutsideTheModesGivesTheFirst)
{
    // A stored selection is kept only within 0..14, so 15 and -1 both fall back to mode 0.
    for (const auto &[stored, expected] : {std::pair{7, 7}, {14, 14}, {15, 0}, {-1, 0}}) {
        putRegLong(QStringLiteral("Oper Mode"), stored);
        OpModeData m;
        EXPECT_EQ(m.SelOpMode(), expected) << stored;
    }
}

// The block ends m's life, which is when the edits and the selection reach the registry.
TEST_F(OpModeDataTest, EditsAreWrittenBackAtTheEnd)
{
    {
        OpModeData m;
        m.setOpModeName(1, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        // A name is cut to fifteen characters when it is set.
        EXPECT_EQ(m.OpModeName(1), QStringLiteral("ABCDEFGHIJKLMNO"));
        m.setBandwidth(1, 2);
        m.setRecepMode(1, 1);
        m.setAxisTones(1, 3);
        m.setIntegTime(1, 4);
        m.setAGCDecayTime(1, 2);
        m.setSelOpMode(42); // stored unchecked
        EXPECT_EQ(m.SelOpMode(), 42);
    }
    // Untouched modes are written too, in their default text; for example, index 0 goes out as
    // Name1 "SSB/Medium" with Settings1 "0 3 1 6 0".
    EXPECT_EQ(stored(QStringLiteral("Name1")), QStringLiteral("SSB/Medium"));
    EXPECT_EQ(stored(QStringLiteral("Settings1")), QStringLiteral("0 3 1 6 0"));
    // Index 1's edits land under Settings2 in the order bandwidth, reception mode, axis tones,
    // integration time, AGC decay time.
    EXPECT_EQ(stored(QStringLiteral("Settings2")), QStringLiteral("2 1 3 4 2"));
    EXPECT_EQ(stored(QStringLiteral("Name15")), QStringLiteral("S4"));
    EXPECT_EQ(regLong(QStringLiteral("Oper Mode")), 42);

    OpModeData again;
    EXPECT_EQ(describe(again, 1), QStringLiteral("ABCDEFGHIJKLMNO 2 1 3 4 2"));
    // 42 was written as is, but it lies outside the modes, so a fresh read falls back to 0.
    EXPECT_EQ(again.SelOpMode(), 0);
}

TEST_F(OpModeDataTest, IndicesOutsideTheModesAreHarmless)
{
    OpModeData m;
    for (int bad : {-1, 15, 1000}) {
        m.setBandwidth(bad, 3);
        m.setOpModeName(bad, QStringLiteral("x"));
        // Setters ignore bad indices, and getters give 0 or an empty string, for the defaults as
        // well.
        EXPECT_EQ(m.Bandwidth(bad), 0);
        EXPECT_EQ(m.AGCDecayTime(bad), 0);
        EXPECT_EQ(m.OpModeName(bad), QString());
        EXPECT_EQ(m.DefaultIntegTime(bad), 0);
        EXPECT_EQ(m.DefaultOpModeName(bad), QString());
    }
    // The out-of-range writes left all fifteen real modes at their defaults.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(describe(m, i), describeDefault(m, i));
}

} // namespace
