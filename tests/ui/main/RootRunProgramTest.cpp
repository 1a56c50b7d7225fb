// The real program run as root in a program folder, with a home, that an
// ordinary user owns: the start-up restore and the close on a stop request
// write nothing through the links that owner planted, and what the run
// makes for the user (the registry) stays the user's.
#include "dfsim/DfSimulator.h"
#include "support/ProgramProcess.h"
#include "support/RootRun.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// After the first status read the bearing output was started again.
bool running(const dfsim::DfSimulator &sim)
{
    const QStringList c = sim.commands();
    const qsizetype status = c.indexOf(QStringLiteral("STATUS"));
    return status >= 0 && c.indexOf(QStringLiteral("START"), status) > status;
}

class RootRunProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a run as root";
        ASSERT_TRUE(p.isValid());
        ASSERT_TRUE(sim.isValid());
        ASSERT_TRUE(readable.isValid());
        p.writeFile(QStringLiteral("SerialPorts.ini"), "COM1=" + sim.slavePath().toLocal8Bit() + "\r\n");
    }

    void plantLink(const QString &name, const QString &to)
    {
        p.removeFile(name);
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(p.path(name)).constData()), 0);
    }

    // Gives the folder to its owner, runs the program as root until it
    // works, then stops it as the system does.
    void runAndStop()
    {
        ASSERT_TRUE(giveTree(p.folder(), kFolderOwner));
        before = readable.state();
        p.start();
        ASSERT_TRUE(p.pumpUntil([&] { return running(sim); }, 60000)) << sim.commands().join(QLatin1Char(' ')).toStdString();
        p.sendSignal(SIGTERM);
        ASSERT_TRUE(p.waitForExit(60000)) << "the program did not end";
        EXPECT_EQ(p.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.process().exitCode(), 0);
    }

    uid_t ownerOf(const QString &name) const
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(p.path(name)).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    }

    dfsim::DfSimulator sim;
    ProgramProcess p;
    RootFolder readable{0755};
    QStringList before;
};

// The settings file and a bank as links to files of root's: the start-up
// takes their values from the owner's shadows, root's files keep their
// bytes, and the registry the run made belongs to the home's owner.
TEST_F(RootRunProgramTest, TheStartUpRestoreWritesNothingThroughPlantedLinks)
{
    plantLink(QStringLiteral("Tarvix2.ini"), readable.addFile(QStringLiteral("settings"), "root's first line\r\n"));
    plantLink(QStringLiteral("Mem_Bank0.ini"), readable.addFile(QStringLiteral("bank"), "root's bank line\r\n"));
    ASSERT_TRUE(readable.isValid());
    runAndStop();

    EXPECT_EQ(readable.state(), before);
    for (const QString &made : {QStringLiteral("home/.config/Tarvix2"), QStringLiteral("home/.config/Tarvix2/registry.ini")})
        EXPECT_EQ(ownerOf(made), kFolderOwner) << made.toStdString();
}

// The shadow as a link to a file of root's: the close's save is refused,
// and root's file keeps its bytes, owner and mode.
TEST_F(RootRunProgramTest, TheCloseWritesNothingThroughAPlantedShadow)
{
    plantLink(QStringLiteral("Tarvix2.bak"), readable.addFile(QStringLiteral("passwd"), "root:x:0:0:root:/root:/bin/bash\n"));
    ASSERT_TRUE(readable.isValid());
    const QByteArray settings = p.readFile(QStringLiteral("Tarvix2.ini"));
    runAndStop();

    EXPECT_EQ(readable.state(), before);
    EXPECT_EQ(p.readFile(QStringLiteral("Tarvix2.ini")), settings);
    EXPECT_EQ(ownerOf(QStringLiteral("Tarvix2.ini")), kFolderOwner);
}

} // namespace
