// The program's boxes that nobody waits for (a master's message, the DF
// link's warning of a network station) under a window manager: shown while a
// setup dialog is open, they stay above the program's windows until answered,
// when the dialog closes and when the operator clicks the main window.
#include "DesktopFixture.h"

#include "platform/MessageBox.h"
#include "platform/WorkArea.h"
#include "support/EventPump.h"
#include "ui/main/frmMsgBoxNonModal.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

struct Box {
    const char *name;
    QString title;
    std::function<void()> show;
    std::function<void()> answer; // OK, as the operator presses it
};

Box masterMessage()
{
    const QString title = QStringLiteral("Master");
    return {"MasterMessage", title, [title] { platform::ShowNonModal(QStringLiteral("Stand by"), platform::vbInformation, title); },
            [title] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->windowTitle() == title)
                        w->close();
            }};
}

Box stationWarning()
{
    const QString title = QStringLiteral("REZurodedu - Site: Site Seven (007)");
    return {"StationWarning", title,
            [title] { frmMsgBoxNonModal::ShowMessage(title, QStringLiteral("WARNING\r\n\r\nCould not confirm Antenna Band setting.")); },
            [] {
                if (frmMsgBoxNonModal::isLoaded())
                    frmMsgBoxNonModal::instance().OKButton_Click();
            }};
}

Box boxNamed(const char *name) { return std::string(name) == masterMessage().name ? masterMessage() : stationWarning(); }

class NonModalBox : public DesktopTest, public testing::WithParamInterface<const char *> {
protected:
    void TearDown() override
    {
        if (desktop())
            boxNamed(GetParam()).answer();
        frmMsgBoxNonModal::Unload();
    }
};

TEST_P(NonModalBox, StaysAboveTheProgramsWindowsUntilAnswered)
{
    const Box box = boxNamed(GetParam());
    const platform::WorkAreaKeeper keeper;
    const QString Main = QStringLiteral("Main"), Other = QStringLiteral("Other"), Setup = QStringLiteral("Setup");
    const std::unique_ptr<QWidget> main = window(Main, QPoint(100, 100), QSize(900, 700));
    main->show();
    ASSERT_TRUE(framedOnScreen(*main));
    // Another window of the program over the main window's middle.
    const std::unique_ptr<QWidget> other = window(Other, QPoint(500, 300), QSize(500, 400));
    other->show();
    ASSERT_TRUE(framedOnScreen(*other));
    ASSERT_TRUE(pumpUntil([&] { return above(Other, Main); }));

    // A setup dialog of the main window is open when the box comes.
    QDialog setup(main.get());
    setup.setWindowTitle(Setup);
    setup.setModal(true);
    setup.resize(300, 200);
    setup.show();
    ASSERT_TRUE(framedOnScreen(setup));
    box.show();
    ASSERT_TRUE(pumpUntil([&] { return !onScreen(box.title).isNull(); })) << stacking().join('|').toStdString();

    // The dialog closes: the box stays above the main window.
    setup.accept();
    ASSERT_TRUE(pumpUntil([&] { return onScreen(Setup).isNull(); }));
    EXPECT_TRUE(pumpUntil([&] { return above(box.title, Main) && above(box.title, Other); }, 10000))
        << stacking().join('|').toStdString();

    // A click on the main window brings it up over the other window, not
    // over the box.
    ASSERT_TRUE(desktop()->click(onScreen(Main).topLeft() + QPoint(40, 60)));
    ASSERT_TRUE(pumpUntil([&] { return above(Main, Other); })) << stacking().join('|').toStdString();
    EXPECT_TRUE(pumpUntil([&] { return above(box.title, Main); }, 10000)) << stacking().join('|').toStdString();
    saveScreenshot(QStringLiteral("nonmodal_box_%1.png").arg(QLatin1String(box.name)));

    // Answered, it goes.
    box.answer();
    EXPECT_TRUE(pumpUntil([&] { return onScreen(box.title).isNull(); }));
}

INSTANTIATE_TEST_SUITE_P(Program, NonModalBox, testing::Values("MasterMessage", "StationWarning"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

} // namespace
