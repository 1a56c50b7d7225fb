#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::AtomicFileSet;

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    void put(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray get(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList temporaries() const { return QDir(dir.path()).entryList({"*.tmp"}, QDir::Files); }

    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, NoTargetChangesBeforeCommitAndNoTemporaryOutlivesTheSet)
{
    put("a", "old a");
    {
        AtomicFileSet set;
        ASSERT_EQ(set.prepare(path("a"), "new a"), AtomicFileSet::Result::Ok);
        ASSERT_EQ(set.prepare(path("b"), "new b"), AtomicFileSet::Result::Ok);
        EXPECT_EQ(temporaries().size(), 2);
        EXPECT_EQ(get("a"), QByteArray("old a"));
        EXPECT_EQ(get("b"), QByteArray("<none>"));
    } // dropped uncommitted
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_EQ(get("a"), QByteArray("old a"));

    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("a"), "new a"), AtomicFileSet::Result::Ok);
    EXPECT_EQ(set.prepare(path("b"), "new b", AtomicFileSet::Fault::DiskFull), AtomicFileSet::Result::WriteFailed);
    EXPECT_EQ(set.prepare(path("missing/c"), "new c"), AtomicFileSet::Result::CannotCreate);
    EXPECT_EQ(temporaries().size(), 1); // only the one that was prepared
    ASSERT_EQ(set.commit(), AtomicFileSet::Result::Ok);
    EXPECT_EQ(get("a"), QByteArray("new a"));
    EXPECT_EQ(get("b"), QByteArray("<none>"));
    EXPECT_EQ(temporaries(), QStringList());
}

TEST_F(AtomicFileTest, AFailedRenameStopsTheCommitInItsOrder)
{
    put("first", "old 1");
    put("third", "old 3");
    ASSERT_TRUE(QDir(dir.path()).mkpath("second/inside")); // a folder cannot be replaced by a file
    AtomicFileSet set;
    ASSERT_EQ(set.prepare(path("first"), "new 1"), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.prepare(path("second"), "new 2"), AtomicFileSet::Result::Ok);
    ASSERT_EQ(set.prepare(path("third"), "new 3"), AtomicFileSet::Result::Ok);
    EXPECT_EQ(set.commit(), AtomicFileSet::Result::RenameFailed);
    EXPECT_EQ(get("first"), QByteArray("new 1"));
    EXPECT_TRUE(QFileInfo(path("second")).isDir());
    EXPECT_EQ(get("third"), QByteArray("old 3"));
    EXPECT_EQ(temporaries(), QStringList());
}

} // namespace
