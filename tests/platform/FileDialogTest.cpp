#include "platform/FileDialog.h"

#include <gtest/gtest.h>

// The classic filter text becomes Qt's, and "every file" also takes names
// without a dot.
TEST(FileDialog, ClassicFilterBecomesQtFilter)
{
    EXPECT_EQ(platform::QtFilter(QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*")),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
    EXPECT_EQ(platform::QtFilter(QStringLiteral("Settings|*.ini;*.bak")), QStringLiteral("Settings (*.ini *.bak)"));
    EXPECT_EQ(platform::QtFilter(QString()), QString());
}
