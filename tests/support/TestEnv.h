#pragma once
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "support/ExclusiveDevices.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// An error handed to the common error hook (Store::LogError).
struct LoggedError {
    long number;
    QString description, place;
    bool operator==(const LoggedError &) const = default;
};
void PrintTo(const LoggedError &e, std::ostream *os);

// A test's private world: a temporary program folder and registry file, a
// fake clock, recorded message boxes and error-hook calls, and a trapped
// program end. Every global
// is put back when the fixture ends. Run as root, the test still meets serial
// devices as an ordinary user does (held for exclusive use means busy).
class TestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file into the program folder (bytes as given).
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray readFile(const QString &name) const;
    QString path(const QString &name) const;

    QTemporaryDir dir;
    platform::FakeClock clock;
    platform::RecordingMessageBoxes boxes;
    std::vector<LoggedError> loggedErrors; // in the order the hook had them
    std::unique_ptr<platform::ScopedEndProgramTrap> endTrap;
    std::unique_ptr<ExclusiveDevicesAsForAnyUser> asAnyUser;
};
