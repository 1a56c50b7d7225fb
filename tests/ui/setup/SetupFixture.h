#pragma once
// The main window against the simulated DF processor, with the setup dialogs
// attached as the program attaches them, and the helpers that drive a dialog
// by keyboard and mouse.
#include "ui/main/MainWindowFixture.h"

#include "platform/Help.h"
#include "support/RegistryValues.h"
#include "ui/setup/SetupMenus.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <memory>

class SetupFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        platform::setHelpService(&help);
    }
    void TearDown() override
    {
        modalAction.reset();
        platform::setHelpService(nullptr);
        MainWindowFixture::TearDown();
    }

    // The window with the dialogs attached, loaded, shown and active, and
    // nothing recorded yet.
    frmZelvane &running(const QString &commandLine = QString())
    {
        frmZelvane &w = makeWindow(commandLine);
        AttachSetupDialogs(w);
        w.Form_Load();
        w.show();
        activate(&w);
        if (!w.isActiveWindow())
            w.Form_Activate();
        firstQueueTick(w);
        settle();
        sim.clearCommands();
        boxes.calls.clear();
        return w;
    }

    static void activate(QWidget *window)
    {
        window->activateWindow();
        pumpUntil([window] { return window->isActiveWindow(); });
    }

    // Runs the action on the modal dialog, made active, as soon as one shows
    // (the dialog entry points block until it closes).
    void whenModal(std::function<void(QWidget &)> action)
    {
        modalAction = std::make_unique<QTimer>();
        QObject::connect(modalAction.get(), &QTimer::timeout, [this, action] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            modalAction->stop();
            activate(d);
            action(*d);
        });
        modalAction->start(2);
    }

    // Opens a modal dialog from a menu entry of the active main window and
    // runs the action in it; returns when the dialog has closed (an action
    // that leaves it open has it cancelled, or closed without a change where
    // it has no Cancel button).
    template <class Dialog>
    void withDialog(frmZelvane &w, QAction *entry, const std::function<void(Dialog &)> &action)
    {
        bool ran = false;
        whenModal([&](QWidget &d) {
            auto *dialog = qobject_cast<Dialog *>(&d);
            ASSERT_NE(dialog, nullptr);
            ran = true;
            action(*dialog);
            if (!dialog->isVisible())
                return;
            if constexpr (requires { dialog->cmdCancel; })
                dialog->cmdCancel->click();
            else
                dialog->reject();
        });
        activate(&w); // the menu is the active window's
        entry->trigger();
        EXPECT_TRUE(ran);
    }

    // A click on a label of the active main window; the modeless dialog it
    // shows, active, with the focus in its box.
    template <class Dialog, class Box>
    static Dialog &openByClick(frmZelvane &w, QWidget *label, Box *Dialog::*box)
    {
        activate(&w);
        QTest::mouseClick(label, Qt::LeftButton);
        Dialog *d = Dialog::Loaded();
        if (!d)
            throw std::logic_error("the click loaded no dialog");
        activate(d);
        focus(d->*box);
        return *d;
    }

    // Keys into the control that has the keyboard: text is typed character
    // by character; a named key is one press.
    static void type(QWidget *box, const QString &text) { QTest::keyClicks(box, text); }
    static void press(QWidget *box, Qt::Key key) { QTest::keyClick(box, key); }
    // A key script: characters are typed, and {Up}, {Down}, {Tab}, {Enter},
    // {Esc} and {Backspace} are single key presses, all sent to the box.
    static void keys(QWidget *box, const QString &script)
    {
        static const QMap<QString, Qt::Key> named = {{"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                                    {"Tab", Qt::Key_Tab},     {"Enter", Qt::Key_Return},
                                                    {"Esc", Qt::Key_Escape}, {"Backspace", Qt::Key_Backspace}};
        for (qsizetype i = 0; i < script.size(); ++i) {
            const qsizetype close = script.indexOf(QLatin1Char('}'), i);
            if (script[i] == QLatin1Char('{') && close > i && named.contains(script.mid(i + 1, close - i - 1))) {
                press(box, named.value(script.mid(i + 1, close - i - 1)));
                i = close;
            } else {
                QTest::keyClick(box, script[i].toLatin1());
            }
        }
    }
    // Puts the focus into a box of an active dialog (as a click would).
    static void focus(QWidget *box)
    {
        box->setFocus(Qt::MouseFocusReason);
        pumpUntil([box] { return box->hasFocus(); });
    }
    // Leaves the box for the next control, as Tab does.
    static void leave(QWidget *box) { press(box, Qt::Key_Tab); }

    static QString screenshotPath(const QString &name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    }

    platform::RecordingHelp help;
    std::unique_ptr<QTimer> modalAction;
};
