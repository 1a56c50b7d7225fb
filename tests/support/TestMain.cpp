#include "support/QtMessageFilter.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widgets are drawn off screen in tests; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageFilter quietPlugin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvix2"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
