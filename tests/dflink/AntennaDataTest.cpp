/*
 * Checks how AntennaData builds its model catalogue: the built-in list when no plain file named
 * DFAntenna.txt is in the test's directory, otherwise the models and bands parsed from that file
 * after a generic entry at index 0. The fixture's helpers flatten the selected model's bands into
 * "description|offset" texts so whole lists compare at once. Selection is read from and written
 * back to the registry values "Ant Type" and "Ant Band", clamped to the list. SetKnownData swaps
 * the catalogue for the one antenna the processor reports, and ResetData returns to the file,
 * finding that antenna again by name.
 */
#include "dflink/AntennaData.h"
#include "support/RegistryValues.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <sys/stat.h>

namespace {

class AntennaDataTest : public TestEnv {
protected:
    // Only the selected model's bands are listed, so each test picks a model with setSelAntIndex
    // before calling this.
    QStringList bandsOfSelected(const AntennaData &a)
    {
        QStringList out;
        for (int i = 0; i < a.BandCount(); ++i)
            out << a.BandDescr(i) + QLatin1Char('|') + a.BandOffset(i);
        return out;
    }
    // -1 when no model has that exact name.
    int indexOf(const AntennaData &a, const QString &name)
    {
        for (int i = 0; i < a.ModelCount(); ++i)
            if (a.ModelName(i) == name)
                return i;
        return -1;
    }

    // The comment, the blank line and the "Ant REMOTE" line give no model, so this text yields
    // five models after the generic one (six in all). Line endings are mixed on purpose: CRLF, a
    // bare LF and a final bare CR. XY1's -3600 is beyond 3599 tenths and becomes offset 0.
    const QByteArray file = "REM models of this station\r\n"
                            "   \r\n"
                            "XY1,20-80/15,80-200/-3600\r\n"
                            "Ant REMOTE,1-2\r\n"
                            "Twelve,1-2,3-4,5-6,7-8,9-10,11-12,13-14,15-16,17-18/44,19-20,21-22,23-24\r\n"
                            "Bad,80,abc-def,99999-5/7\r\n"
                            "  Spaced Name ,80-250/3599, 240 - 520 /-12\n"
                            "NoBands\r";
};

// 28 models in all: "Unknown" at index 0 with 15 numbered bands, then 27 named models.
TEST_F(AntennaDataTest, WithoutFileTheBuiltInCatalogueFollowsTheGenericEntry)
{
    AntennaData a;
    ASSERT_EQ(a.ModelCount(), 28);
    EXPECT_EQ(a.ModelName(0), QStringLiteral("Unknown"));
    EXPECT_EQ(a.SelAntIndex(), 0);
    ASSERT_EQ(a.BandCount(), 15);
    EXPECT_EQ(a.BandDescr(0), QStringLiteral("Band #1"));
    EXPECT_EQ(a.BandDescr(14), QStringLiteral("Band #15"));
    // The middle is (15 - 1) / 2 = 7.
    EXPECT_EQ(a.SelBandIndex(), 7); // no stored band: the middle one

    QStringList names;
    // Each named model must have a unique name and at least one band, and every band reads in MHz
    // with offset "0".
    for (int i = 1; i < 28; ++i) {
        a.setSelAntIndex(i);
        EXPECT_FALSE(a.ModelName(i).isEmpty());
        EXPECT_FALSE(names.contains(a.ModelName(i))) << "duplicate model name";
        names << a.ModelName(i);
        EXPECT_GE(a.BandCount(), 1);
        for (int b = 0; b < a.BandCount(); ++b) {
            EXPECT_TRUE(a.BandDescr(b).endsWith(QStringLiteral(" MHz"))) << i;
            EXPECT_EQ(a.BandOffset(b), QStringLiteral("0"));
        }
    }
    a.setSelAntIndex(7);
    EXPECT_EQ(bandsOfSelected(a), (QStringList{"27 - 88 MHz|0", "80 - 250 MHz|0", "250 - 520 MHz|0"}));
    a.setSelAntIndex(27);
    EXPECT_EQ(bandsOfSelected(a), QStringList{"370 - 1000 MHz|0"});
}

// A directory, then a FIFO, then an empty file are tried under the same name.
TEST_F(AntennaDataTest, AnythingButAPlainFileGivesTheBuiltInCatalogue)
{
    const QString name = QStringLiteral("DFAntenna.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    EXPECT_EQ(AntennaData().ModelCount(), 28);
    ASSERT_TRUE(QDir(dir.path()).rmdir(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
    // If the FIFO were opened for reading, the constructor would block with no writer, so
    // returning here shows it was passed over.
    EXPECT_EQ(AntennaData().ModelCount(), 28); // and does not wait for a writer
    ASSERT_TRUE(QFile::remove(path(name)));
    writeFile(name, "");
    // One model is the generic entry alone.
    EXPECT_EQ(AntennaData().ModelCount(), 1); // an empty file holds no models
}

TEST_F(AntennaDataTest, ReadsModelsAndBandsFromTheFile)
{
    writeFile(QStringLiteral("DFAntenna.txt"), file);
    AntennaData a;
    ASSERT_EQ(a.ModelCount(), 6);

    struct Expect {
        const char *name;
        QStringList bands;
    };
    const Expect expected[] = {
        {"XY1", {"20 - 80 MHz|15", "80 - 200 MHz|0"}},
        // Over-long line: eight bands, the eighth from the part that still
        // holds the rest; a later band's offset does not leak into it.
        {"Twelve",
            {"1 - 2 MHz|0", "3 - 4 MHz|0", "5 - 6 MHz|0", "7 - 8 MHz|0", "9 - 10 MHz|0", "11 - 12 MHz|0",
                "13 - 14 MHz|0", "15 - 16 MHz|0"}},
        // No "-": empty text; not a number: 0; too large: empty text, offset kept.
        {"Bad", {"|0", "0 - 0 MHz|0", "|7"}},
        {"Spaced Name", {"80 - 250 MHz|3599", "240 - 520 MHz|-12"}},
        {"NoBands", {}},
    };
    // expected[i] is model i + 1, since index 0 is the generic entry.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        a.setSelAntIndex(i + 1);
        EXPECT_EQ(a.ModelName(i + 1), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(bandsOfSelected(a), expected[i].bands);
    }
}

// Within the file's six models, index 100 clamps to 5 ("NoBands"). That model has no bands, so any
// band index becomes 0.
TEST_F(AntennaDataTest, SelectionIsClampedAndOddIndicesAreSafe)
{
    writeFile(QStringLiteral("DFAntenna.txt"), file);
    AntennaData a;
    a.setSelAntIndex(-5);
    EXPECT_EQ(a.SelAntIndex(), 0);
    a.setSelAntIndex(100);
    EXPECT_EQ(a.SelAntIndex(), 5);
    a.setSelBandIndex(3);
    EXPECT_EQ(a.SelBandIndex(), 0); // NoBands
    a.setSelAntIndex(1);
    a.setSelBandIndex(9);
    // XY1 has two bands, so 9 clamps to 1.
    EXPECT_EQ(a.SelBandIndex(), 1);
    a.setSelBandIndex(-1);
    EXPECT_EQ(a.SelBandIndex(), 0);

    // Accessors given an index out of range return "0" for the offset and empty text for names,
    // without failing.
    EXPECT_EQ(a.BandOffset(-1), QStringLiteral("0"));
    EXPECT_EQ(a.BandOffset(-2), QStringLiteral("0"));
    EXPECT_EQ(a.BandOffset(16), QStringLiteral("0"));
    EXPECT_EQ(a.BandDescr(16), QString());
    EXPECT_EQ(a.BandDescr(-1), QString());
    EXPECT_EQ(a.ModelName(6), QString());
    EXPECT_EQ(a.ModelName(-1), QString());
}

TEST_F(AntennaDataTest, SelectionComesFromAndGoesToTheRegistry)
{
    struct Case {
        qint32 type, band; // -1: absent
        int selAnt, selBand;
    };
    // The middle band is (count - 1) / 2: 15 bands give 7, 8 bands give 3, and no bands give 0.
    const Case cases[] = {
        {3, 1, 3, 1},    // both valid ("Bad" has three bands)
        {99, 2, 0, 2},   // model out of range -> generic
        {0, 20, 0, 7},   // band out of range -> middle of 15
        {5, 0, 5, 0},    // model without bands: (0 - 1) / 2 = 0
        {-1, -1, 0, 7},  // nothing stored
        {2, -3, 2, 3},   // 8 bands: middle is 3
    };
    writeFile(QStringLiteral("DFAntenna.txt"), file);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.band);
        // Removing the registry file makes absent keys really absent for the "-1" cases.
        QFile::remove(path(QStringLiteral("registry.ini")));
        if (c.type != -1)
            putRegLong("Ant Type", c.type);
        if (c.band != -1)
            putRegLong("Ant Band", c.band);
        {
            // The inner block makes the AntennaData go out of scope before regLong is read, so the
            // checks below see the values it writes back when destroyed.
            AntennaData a;
            EXPECT_EQ(a.SelAntIndex(), c.selAnt);
            EXPECT_EQ(a.SelBandIndex(), c.selBand);
        }
        EXPECT_EQ(regLong("Ant Type"), c.selAnt);
        EXPECT_EQ(regLong("Ant Band"), c.selBand);
    }
}

TEST_F(AntennaDataTest, KnownDataReplacesTheListWithTheReportedAntenna)
{
    AntennaData a;
    a.setSelAntIndex(0);
    a.setSelBandIndex(5);
    QStringList bands{"80-250/15", "240-520", "520-1000/-20"};
    // The 3 bands are fewer than the 15 of the generic entry, so the stored band 5 becomes the
    // middle, (3 - 1) / 2 = 1.
    a.SetKnownData(QStringLiteral("DFA-X"), 3, bands);
    EXPECT_TRUE(a.KnownData());
    EXPECT_EQ(a.ModelCount(), 1);
    EXPECT_EQ(a.SelAntIndex(), 0);
    EXPECT_EQ(a.SelBandIndex(), 1);
    EXPECT_EQ(a.ModelName(0), QStringLiteral("DFA-X"));
    EXPECT_EQ(bandsOfSelected(a), (QStringList{"80-250|15", "240-520|0", "520-1000|-20"}));
    // SetKnownData edits the passed list in place, removing the "/offset" part.
    EXPECT_EQ(bands, (QStringList{"80-250", "240-520", "520-1000"})); // the caller's texts too

    QStringList twenty;
    for (int i = 0; i < 20; ++i)
        twenty << QStringLiteral("%1-%2").arg(i * 10).arg(i * 10 + 5);
    // At most 16 bands are kept. Index 1 is still valid, so the selected band stays.
    a.SetKnownData(QStringLiteral("Wide"), 20, twenty);
    EXPECT_EQ(a.BandCount(), 16);
    EXPECT_EQ(a.SelBandIndex(), 1);

    QStringList two{"1-2", "3-4"};
    // The band count follows the list's size when the claimed count is larger.
    a.SetKnownData(QStringLiteral("Short"), 5, two); // claims more than it sends
    EXPECT_EQ(a.BandCount(), 2);

    QStringList none;
    a.setSelBandIndex(1);
    a.SetKnownData(QStringLiteral("Empty"), 0, none);
    EXPECT_EQ(a.BandCount(), 0);
    EXPECT_EQ(a.SelBandIndex(), 0);
}

// The processor's band offsets follow the file's rule: a magnitude above
// 3599 tenths (a full turn or more) gives the band no offset.
TEST_F(AntennaDataTest, ReportedOffsetsOfAFullTurnOrMoreAreNotTaken)
{
    AntennaData a;
    // The limit is 3599 in either sign, and "12.4" is cut to its whole tenths, 12.
    QStringList bands{"1-2 MHz/3599", "3-4 MHz/-3599", "5-6 MHz/3600", "7-8 MHz/-3600", "9-10 MHz/5000", "11-12 MHz/99999", "13-14 MHz/12.4"};
    a.SetKnownData(QStringLiteral("XY1"), int(bands.size()), bands);
    EXPECT_EQ(bandsOfSelected(a), (QStringList{"1-2 MHz|3599", "3-4 MHz|-3599", "5-6 MHz|0", "7-8 MHz|0", "9-10 MHz|0", "11-12 MHz|0",
                                              "13-14 MHz|12"}));
    EXPECT_EQ(a.BandOffsetTenths(4), 0);
}

TEST_F(AntennaDataTest, ResetGoesBackToTheFileKeepingTheModelByName)
{
    writeFile(QStringLiteral("DFAntenna.txt"), file);
    AntennaData a;
    QStringList bands{"1-2", "3-4", "5-6", "7-8", "9-10"};

    // A name the file knows: selected there, band clamped to its bands.
    a.SetKnownData(QStringLiteral("Spaced Name"), 5, bands);
    a.setSelBandIndex(4);
    a.ResetData();
    // ResetData does not clear the KnownData flag.
    EXPECT_TRUE(a.KnownData()); // left to the caller
    EXPECT_EQ(a.ModelCount(), 6);
    EXPECT_EQ(a.SelAntIndex(), indexOf(a, QStringLiteral("Spaced Name")));
    EXPECT_EQ(a.SelBandIndex(), 1);

    // The file changed meanwhile: the model moved.
    writeFile(QStringLiteral("DFAntenna.txt"), "New,1-2\r\nSpaced Name,1-2,3-4,5-6\r\n");
    a.ResetData();
    EXPECT_EQ(a.SelAntIndex(), 2);
    EXPECT_EQ(a.SelBandIndex(), 1);

    // An unknown name keeps the index number, within the new list.
    a.setSelAntIndex(2);
    a.SetKnownData(QStringLiteral("Elsewhere"), 5, bands);
    a.setSelBandIndex(4);
    QFile::remove(path(QStringLiteral("DFAntenna.txt")));
    // With no file, the built-in 28 models load. The unknown name keeps index 0, and band 4 fits
    // within 15 bands.
    a.ResetData();
    EXPECT_EQ(a.ModelCount(), 28);
    EXPECT_EQ(a.SelAntIndex(), 0); // the reported antenna was the only record
    EXPECT_EQ(a.SelBandIndex(), 4);
}

} // namespace
