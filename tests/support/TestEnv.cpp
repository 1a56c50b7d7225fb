/*
 * Test fixture: each test gets a temporary program folder, its own registry file, a test clock, a
 * message-box service, an error watcher that gathers logged errors, and fresh globals. TearDown
 * undoes each of these, leaving the process-wide settings empty for the next test.
 */
#include "support/TestEnv.h"

#include "net/IPremoteSlave.h"
#include "net/Net.h"
#include "platform/FileIdentity.h"
#include "platform/ProgramFolder.h"
#include "platform/RegistryStore.h"
#include "platform/SerialPortMap.h"
#include "settings/Globals.h"
#include "settings/Store.h"

#include <QFile>

// Lets gtest print a LoggedError in failure messages: {53, "Bad", "Load"} prints "53 Bad at Load".
void PrintTo(const LoggedError &e, std::ostream *os)
{
    *os << e.number << " " << e.description.toStdString() << " at " << e.place.toStdString();
}

void TestEnv::SetUp()
{
    // On failure the test stops before any global state is changed.
    ASSERT_TRUE(dir.isValid());
    platform::setProgramFolder(dir.path());
    platform::RegistryStore::setFilePath(dir.path() + QStringLiteral("/registry.ini"));
    // Only ports mapped in the test's own SerialPorts.ini exist.
    platform::SerialPortMap::setFallbackPattern(QString());
    platform::setClock(&clock);
    platform::setMessageBoxService(&boxes);
    // Errors are appended in the order they are logged.
    Store::SetErrorWatcher([this](long n, const QString &d, const QString &p) { loggedErrors.push_back({n, d, p}); });
    endTrap = std::make_unique<platform::ScopedEndProgramTrap>();
    asAnyUser = std::make_unique<ExclusiveDevicesAsForAnyUser>();
    // Globals are reset both here and in TearDown, so nothing carries over from the previous test
    // or into the next.
    ResetGlobals();
    IPremoteSlave::ResetLink();
}

void TestEnv::TearDown()
{
    // A test of a run as root may have remembered the owner of its folder.
    platform::forgetFileOwners();
    asAnyUser.reset();
    endTrap.reset();
    platform::setMessageBoxService(nullptr);
    platform::setClock(nullptr);
    platform::RegistryStore::setFilePath(QString());
    platform::SerialPortMap::resetFallbackPattern();
    platform::setProgramFolder(QString());
    Store::SetErrorWatcher({});
    ResetGlobals();
    IPremoteSlave::ResetLink();
}

// Joined with '/' without checks, so the name may include subfolders.
QString TestEnv::path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

void TestEnv::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(path(name));
    // A file that cannot be written fails the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray TestEnv::readFile(const QString &name) const
{
    QFile f(path(name));
    // A missing file gives an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
