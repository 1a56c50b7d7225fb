// Enter and Esc in the setup dialogs outside their one-value boxes (which
// keep rules of their own): Enter on an option, a check box, a list or a free
// text box changes nothing and closes nothing; Esc from any control does what
// the dialog's Cancel button does, and in the antenna editor, which has none,
// what its close box does. In a one-value box Esc first brings back the text
// the box had, and cancels once there is nothing to bring back; the
// operating-mode name box lets the operator out after its "name must be
// supplied" box. Tab into a group of options lands on its selected option,
// in the dialogs and in the main and ATC windows.
#include "SetupFixture.h"

#include "platform/ClickableLabel.h"
#include "platform/MessageBox.h"
#include "ui/setup/DialogKeys.h"
#include "ui/setup/InterfaceOpt.h"
#include "ui/setup/frmAntData.h"
#include "ui/setup/frmAvgSelect.h"
#include "ui/setup/frmBearingOffset.h"
#include "ui/setup/frmConfigSensors.h"
#include "ui/setup/frmDisplayOptions.h"
#include "ui/setup/frmOpModes.h"
#include "ui/setup/frmPortSelect.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// A dialog of the Configure menu and a change the operator makes in it that
// OK would keep (in the settings file or the registry).
struct DialogCase {
    const char *name;
    QAction *frmZelvane::*entry;
    std::function<void(QDialog &)> edit;
    int optionGroups = 0; // the groups of options Tab can reach
};

void clickFirstUnchecked(const QMap<int, QRadioButton *> &options)
{
    for (QRadioButton *b : options)
        if (!b->isChecked()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
}

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.name; }

const DialogCase kDialogs[] = {
    {"Serial Ports", &frmZelvane::mnuConfigPort,
     [](QDialog &d) {
         QComboBox *radio = static_cast<frmPortSelect &>(d).cboRadioComPort;
         radio->setCurrentIndex(radio->currentIndex() == 0 ? 1 : 0);
     }},
    {"Signal Interface", &frmZelvane::mnuConfigSignal,
     [](QDialog &d) { clickFirstUnchecked(static_cast<InterfaceOpt &>(d).SignalInterface); }, 1},
    {"Display Options", &frmZelvane::mnuConfigDisplay,
     [](QDialog &d) {
         auto &o = static_cast<frmDisplayOptions &>(d);
         clickFirstUnchecked(o.optUpdateRate);
         QTest::mouseClick(o.optAntChk, Qt::LeftButton);
     },
     4},
    {"Operating Modes", &frmZelvane::mnuConfigOpModes,
     [](QDialog &d) { clickFirstUnchecked(static_cast<frmOpModes &>(d).optAxisTones); }, 5},
    {"External Sensors", &frmZelvane::mnuConfigSensors,
     [](QDialog &d) { static_cast<frmConfigSensors &>(d).Text_FixedLat->setText(QStringLiteral("45")); }},
    // Last: it has nothing but its text for Enter.
    {"Antenna editor", &frmZelvane::mnuConfigAntData, [](QDialog &) {}},
};

// A control the focus can come to by Tab in its window (Qt's own rule).
bool takesTab(const QWidget *c)
{
    return (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(c->window()) && c->isEnabled() && !c->focusProxy();
}

// The options of one group (one parent, or one button group) that take the
// focus, in the order Tab passes them; only groups of two or more.
QList<QList<QRadioButton *>> optionGroups(QWidget *window)
{
    QList<QObject *> owners;
    QList<QList<QRadioButton *>> groups;
    for (QWidget *c = window->nextInFocusChain(); c != window; c = c->nextInFocusChain()) {
        auto *r = qobject_cast<QRadioButton *>(c);
        if (!r || r->window() != window || !r->isVisibleTo(window) || !r->isEnabled())
            continue;
        QObject *owner = r->group() ? static_cast<QObject *>(r->group()) : r->parent();
        if (!owners.contains(owner)) {
            owners << owner;
            groups << QList<QRadioButton *>();
        }
        groups[owners.indexOf(owner)] << r;
    }
    groups.removeIf([](const QList<QRadioButton *> &g) { return g.size() < 2; });
    return groups;
}

// Where Tab stops outside the group: the nearest control before it (or
// after it) that takes Tab, counting of another option group only the option
// Tab lands on (its selected one).
QWidget *tabStopBeside(const QList<QRadioButton *> &group, bool before)
{
    const auto isStop = [&](QWidget *c) {
        if (!takesTab(c) || group.contains(c))
            return false;
        auto *r = qobject_cast<QRadioButton *>(c);
        if (!r || r->isChecked())
            return true;
        for (const QList<QRadioButton *> &other : optionGroups(c->window()))
            if (other.contains(r))
                return std::none_of(other.begin(), other.end(), [](QRadioButton *o) { return o->isChecked(); });
        return true;
    };
    QWidget *c = before ? group.first() : group.last();
    for (int n = 0; n < 1000; ++n) {
        c = before ? c->previousInFocusChain() : c->nextInFocusChain();
        if (isStop(c))
            return c;
    }
    return nullptr;
}

// Selects an option the way the program does (its signals quiet).
void selectQuietly(QRadioButton *option)
{
    const QSignalBlocker quiet(option);
    option->setChecked(true);
}

// A control as a failure names it: its name, its index in its control
// array, a button's caption.
QString nameOf(const QWidget *c)
{
    const QVariant index = c->property("Index");
    QString name = c->objectName() + (index.isValid() ? QLatin1Char('(') + index.toString() + QLatin1Char(')') : QString());
    if (const auto *b = qobject_cast<const QAbstractButton *>(c))
        name += QLatin1Char(' ') + b->text();
    return name;
}

// Tab from the control before each option group of the window, and Shift+Tab
// from the one after it, land on the group's selected option (made the last
// one, which Tab would pass last); Space there changes nothing. Returns the
// groups tried.
int tabIntoEachGroup(QWidget *window)
{
    int tried = 0;
    for (const QList<QRadioButton *> &group : optionGroups(window)) {
        QRadioButton *selected = group.last();
        SCOPED_TRACE(nameOf(selected).toStdString());
        selectQuietly(selected);
        for (const bool forward : {true, false}) {
            QWidget *from = tabStopBeside(group, forward);
            EXPECT_NE(from, nullptr);
            if (!from)
                continue;
            from->setFocus(Qt::MouseFocusReason);
            pumpUntil([from] { return from->hasFocus(); });
            EXPECT_TRUE(from->hasFocus());
            QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget *now = QApplication::focusWidget();
            EXPECT_EQ(now, selected) << (forward ? "Tab from " : "Shift+Tab from ") << from->objectName().toStdString() << ", at "
                                     << (now ? nameOf(now).toStdString() : "nothing");
        }
        if (selected->hasFocus()) {
            QTest::keyClick(selected, Qt::Key_Space);
            for (QRadioButton *r : group)
                EXPECT_EQ(r->isChecked(), r == selected) << nameOf(r).toStdString();
        }
        ++tried;
    }
    return tried;
}

// The one-value boxes of a dialog (those that keep box rules).
QList<QWidget *> valueBoxes(QWidget &d)
{
    QList<QWidget *> out;
    for (QWidget *c : d.findChildren<QWidget *>())
        if (c->findChild<DialogKeys *>(QString(), Qt::FindDirectChildrenOnly))
            out << c;
    return out;
}

QString boxText(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        return e->text();
    if (auto *l = qobject_cast<QComboBox *>(box))
        return l->currentText();
    return {};
}

// Esc in a one-value box: what was typed before it, how often it is
// pressed, and whether the dialog is open after it (then with the box's text
// as it was).
struct BoxEscCase {
    const char *what;
    const char *typed;
    int escapes;
    bool open;
};
const BoxEscCase kBoxEscCases[] = {
    {"the text as the box took the focus", "", 1, false},
    {"edited: the text comes back", "{Backspace}", 1, true},
    {"edited, and Esc again", "{Backspace}", 2, false},
};

class SetupDialogKeys : public SetupFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    // Runs the action in the dialog of this case's menu entry; returns when
    // the dialog has closed.
    void inDialog(frmZelvane &w, const std::function<void(QDialog &)> &action)
    {
        withDialog<QDialog>(w, w.*GetParam().entry, action);
    }

    // The controls that take the keyboard and keep no box rules of their
    // own: options, check boxes, lists, free text boxes and buttons.
    static QList<QWidget *> keyControls(QDialog &d)
    {
        QList<QWidget *> out;
        for (QWidget *c : d.findChildren<QWidget *>()) {
            if (!c->isVisibleTo(&d) || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus
                || c->findChild<DialogKeys *>(QString(), Qt::FindDirectChildrenOnly))
                continue;
            if (qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QLineEdit *>(c)
                || qobject_cast<QPlainTextEdit *>(c))
                out << c;
        }
        return out;
    }
    // Everything the operator can see change in the dialog, and whether it
    // is open.
    static QStringList shown(QDialog &d)
    {
        QStringList out{d.isVisible() ? QStringLiteral("open") : QStringLiteral("closed")};
        for (QWidget *c : d.findChildren<QWidget *>()) {
            if (c->objectName().isEmpty())
                continue;
            QString s = nameOf(c) + QStringLiteral(": ") + (c->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
            if (const auto *b = qobject_cast<QAbstractButton *>(c))
                s += b->isChecked() ? QStringLiteral(" ticked") : QString();
            else if (const auto *l = qobject_cast<QComboBox *>(c))
                s += QLatin1Char(' ') + QString::number(l->currentIndex()) + QLatin1Char(' ') + l->currentText();
            else if (const auto *t = qobject_cast<QLineEdit *>(c))
                s += QLatin1Char(' ') + t->text();
            else if (const auto *t = qobject_cast<QPlainTextEdit *>(c))
                s += QLatin1Char(' ') + t->toPlainText();
            else
                continue;
            out << s;
        }
        return out;
    }
    QByteArray kept() const
    {
        return readFile(QStringLiteral("Tarvix2.ini")) + readFile(QStringLiteral("Tarvix2.bak")) + readFile(QStringLiteral("registry.ini"))
            + readFile(QStringLiteral("DFAntenna.txt"));
    }
};

// Enter (and the keypad's Enter) on every control but the buttons, which it
// presses. (The antenna editor has only its text, where Enter starts a new
// line.)
using SetupDialogEnter = SetupDialogKeys;
TEST_P(SetupDialogEnter, ChangesNothingAndClosesNothing)
{
    frmZelvane &w = running();
    int tried = 0;
    inDialog(w, [&](QDialog &d) {
        GetParam().edit(d);
        for (QWidget *c : keyControls(d)) {
            if (qobject_cast<QPushButton *>(c))
                continue;
            SCOPED_TRACE(nameOf(c).toStdString());
            focus(c);
            ASSERT_TRUE(c->hasFocus());
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                const QStringList before = shown(d);
                press(c, key);
                EXPECT_EQ(shown(d), before) << (key == Qt::Key_Enter ? "keypad Enter" : "Return");
            }
            ++tried;
        }
    });
    EXPECT_TRUE(help.calls.isEmpty());
    EXPECT_TRUE(boxes.calls.isEmpty());
    EXPECT_GT(tried, 0);
}

// Esc from each control, after a change that OK would keep: the dialog closes
// and nothing is kept.
using SetupDialogEsc = SetupDialogKeys;
TEST_P(SetupDialogEsc, FromAnyControlCancels)
{
    frmZelvane &w = running();
    const QByteArray before = kept();
    for (int i = 0;; ++i) {
        bool more = false;
        inDialog(w, [&](QDialog &d) {
            GetParam().edit(d);
            const QList<QWidget *> controls = keyControls(d);
            if (i >= controls.size())
                return;
            more = true;
            QWidget *c = controls[i];
            SCOPED_TRACE(nameOf(c).toStdString());
            focus(c);
            ASSERT_TRUE(c->hasFocus());
            press(c, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
        });
        if (!more)
            break;
        EXPECT_EQ(kept(), before);
    }
    EXPECT_TRUE(help.calls.isEmpty());
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// Esc in each one-value box, after a change that OK would keep: an edit of
// the box is undone first; with nothing to undo the dialog is cancelled and
// nothing is kept.
using SetupDialogBoxEsc = SetupDialogKeys;
TEST_P(SetupDialogBoxEsc, UndoesTheEditThenCancels)
{
    frmZelvane &w = running();
    const QByteArray before = kept();
    int tried = 0;
    for (int i = 0;; ++i) {
        bool more = false;
        for (const BoxEscCase &c : kBoxEscCases) {
            inDialog(w, [&](QDialog &d) {
                GetParam().edit(d);
                const QList<QWidget *> boxes = valueBoxes(d);
                if (i >= boxes.size())
                    return;
                more = true;
                QWidget *box = boxes[i];
                SCOPED_TRACE(nameOf(box).toStdString() + ": " + c.what);
                focus(box);
                ASSERT_TRUE(box->hasFocus());
                const QString text = boxText(box);
                keys(box, QString::fromLatin1(c.typed));
                if (*c.typed) {
                    ASSERT_NE(boxText(box), text);
                }
                for (int n = 0; n < c.escapes; ++n)
                    press(box, Qt::Key_Escape);
                EXPECT_EQ(d.isVisible(), c.open);
                if (c.open) {
                    EXPECT_EQ(boxText(box), text);
                }
                ++tried;
            });
            EXPECT_EQ(kept(), before);
        }
        if (!more)
            break;
    }
    EXPECT_GT(tried, 0);
    EXPECT_TRUE(boxes.calls.isEmpty());
}

// Tab into every option group of the dialog lands on its selected option.
using SetupDialogTab = SetupDialogKeys;
TEST_P(SetupDialogTab, IntoAGroupLandsOnItsSelectedOption)
{
    frmZelvane &w = running();
    int tried = 0;
    inDialog(w, [&](QDialog &d) { tried = tabIntoEachGroup(&d); });
    EXPECT_EQ(tried, GetParam().optionGroups);
}

std::string caseName(const ::testing::TestParamInfo<DialogCase> &info)
{
    return QString::fromLatin1(info.param.name).remove(QLatin1Char(' ')).toStdString();
}
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogEnter, ::testing::ValuesIn(std::begin(kDialogs), std::end(kDialogs) - 1), caseName);
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogEsc, ::testing::ValuesIn(kDialogs), caseName);
// The dialogs with one-value boxes.
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogBoxEsc, ::testing::Values(kDialogs[2], kDialogs[3]), caseName);
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogTab, ::testing::ValuesIn(kDialogs), caseName);

class EditorKeys : public SetupFixture {};

// The editor has no Cancel button: Esc in its text asks about the edits as
// the close box does, and Cancel there keeps the editor open with them.
TEST_F(EditorKeys, EscAsksAboutTheEditsAsTheCloseBoxDoes)
{
    frmZelvane &w = running();
    const QByteArray file = readFile(QStringLiteral("DFAntenna.txt"));
    for (const int answer : {platform::vbCancel, platform::vbNo}) {
        bool ran = false;
        whenModal([&](QWidget &shown) {
            auto *e = qobject_cast<frmAntData *>(&shown);
            ASSERT_NE(e, nullptr);
            ran = true;
            e->txtAntData->appendPlainText(QStringLiteral("dfa-9,30-88"));
            focus(e->txtAntData);
            boxes.answers = {answer};
            press(e->txtAntData, Qt::Key_Escape);
            EXPECT_EQ(boxes.calls.size(), 1);
            if (!boxes.calls.isEmpty()) {
                EXPECT_EQ(boxes.calls[0].prompt, QStringLiteral(" Save your changes before exiting? "));
                EXPECT_EQ(boxes.calls[0].title, QStringLiteral("Exit Editor"));
            }
            if (answer == platform::vbCancel) {
                EXPECT_TRUE(e->isVisible());
                EXPECT_TRUE(e->txtAntData->toPlainText().contains(QStringLiteral("DFA-9, 30-88")));
                boxes.answers = {platform::vbNo};
                e->close();
            }
            EXPECT_FALSE(e->isVisible());
            if (e->isVisible())
                e->reject();
        });
        activate(&w);
        w.mnuConfigAntData->trigger();
        EXPECT_TRUE(ran);
        boxes.calls.clear();
    }
    EXPECT_EQ(readFile(QStringLiteral("DFAntenna.txt")), file);
}

// The offset and averaging dialogs: Esc from any of their buttons is their
// own Cancel (the offset dialog stays loaded, the averaging dialog is
// unloaded), never OK; the window keeps its values.
TEST_F(EditorKeys, EscInTheModelessDialogsIsTheirCancel)
{
    frmZelvane &w = running();
    for (const bool onOK : {true, false}) {
        SCOPED_TRACE(onOK ? "OK" : "Cancel");
        frmBearingOffset &offset = openByClick(w, w.lblBearingOffset, &frmBearingOffset::txtBrgOffset);
        keys(offset.txtBrgOffset, QStringLiteral("12"));
        QPushButton *b = onOK ? offset.cmdOK : offset.cmdCancel;
        focus(b);
        press(b, Qt::Key_Escape);
        EXPECT_FALSE(offset.isVisible());
        EXPECT_EQ(frmBearingOffset::Loaded(), &offset);
        EXPECT_EQ(w.lblBearingOffset->text(), "Ofs 0.0");

        frmAvgSelect &avg = openByClick(w, w.lblAvg, &frmAvgSelect::cmbAvgTime);
        keys(avg.cmbAvgTime, QStringLiteral("1.5"));
        b = onOK ? avg.cmdOK : avg.cmdCancel;
        focus(b);
        press(b, Qt::Key_Escape);
        EXPECT_EQ(frmAvgSelect::Loaded(), nullptr);
        EXPECT_EQ(w.lblAvg->text(), "Avg 0.0");
    }
}

// The offset and averaging dialogs: Esc in their box undoes an edit, and
// with nothing to undo is their Cancel; the window keeps its values.
TEST_F(EditorKeys, EscInTheBoxOfTheModelessDialogsUndoesThenCancels)
{
    frmZelvane &w = running();
    for (const BoxEscCase &c : kBoxEscCases) {
        SCOPED_TRACE(c.what);
        {
            frmBearingOffset &offset = openByClick(w, w.lblBearingOffset, &frmBearingOffset::txtBrgOffset);
            const QString text = offset.txtBrgOffset->text();
            keys(offset.txtBrgOffset, QString::fromLatin1(c.typed) + QStringLiteral("{Esc}").repeated(c.escapes));
            EXPECT_EQ(offset.isVisible(), c.open) << "offset";
            EXPECT_EQ(offset.txtBrgOffset->text(), text);
            if (offset.isVisible())
                offset.cmdCancel->click();
            EXPECT_EQ(w.lblBearingOffset->text(), "Ofs 0.0");
        }
        {
            frmAvgSelect &avg = openByClick(w, w.lblAvg, &frmAvgSelect::cmbAvgTime);
            const QString text = avg.cmbAvgTime->currentText();
            keys(avg.cmbAvgTime, QString::fromLatin1(c.typed) + QStringLiteral("{Esc}").repeated(c.escapes));
            EXPECT_EQ(frmAvgSelect::Loaded() != nullptr, c.open) << "averaging";
            if (frmAvgSelect *open = frmAvgSelect::Loaded()) {
                EXPECT_EQ(open->cmbAvgTime->currentText(), text);
                open->cmdCancel->click();
            }
            EXPECT_EQ(w.lblAvg->text(), "Avg 0.0");
        }
    }
}

// Operating Modes opens with the focus in a box: Esc there closes it.
TEST_F(EditorKeys, OperatingModesClosesOnEscAsItOpens)
{
    frmZelvane &w = running();
    const QByteArray before = readFile(QStringLiteral("registry.ini"));
    withDialog<frmOpModes>(w, w.mnuConfigOpModes, [&](frmOpModes &d) {
        QWidget *box = QApplication::focusWidget();
        ASSERT_TRUE(box == d.txtModeNumber || box == d.txtModeName) << (box ? box->objectName().toStdString() : "no focus");
        // A change OK would keep, the focus left where it is.
        for (QRadioButton *b : d.optAxisTones)
            if (!b->isChecked()) {
                b->setChecked(true);
                break;
            }
        press(box, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(readFile(QStringLiteral("registry.ini")), before);
}

// A message box as the screen shows one: it takes the activation from the
// dialog while it shows and gives it back when answered.
class ActivatingMessageBoxes : public platform::RecordingMessageBoxes {
public:
    int show(const QString &prompt, int flags, const QString &title) override
    {
        QWidget *was = QApplication::activeWindow();
        QDialog box(was);
        box.setModal(true);
        box.show();
        box.activateWindow();
        pumpUntil([&] { return box.isActiveWindow(); });
        box.hide();
        if (was) {
            was->activateWindow();
            pumpUntil([was] { return was->isActiveWindow(); });
        }
        return RecordingMessageBoxes::show(prompt, flags, title);
    }
};

// After "An operating mode name must be supplied" the operator is not
// trapped: Esc brings back the last valid name (and, again, cancels), and
// Cancel closes the dialog writing nothing; the box came after Enter or
// after leaving the box, shown as a box on the screen is or only recorded.
TEST_F(EditorKeys, OperatingModesNameBoxLetsTheOperatorOut)
{
    struct Case {
        const char *what;
        const char *leave; // how the empty name is left: Enter, or Tab
        bool onScreen;     // the box takes the activation while it shows
        const char *then;  // Esc, Esc twice, or Cancel
    };
    const Case cases[] = {
        {"Enter, then Esc", "{Enter}", false, "Esc"},
        {"Enter on screen, then Esc", "{Enter}", true, "Esc"},
        {"Tab, then Esc", "{Tab}", false, "Esc"},
        {"Tab on screen, then Esc", "{Tab}", true, "Esc"},
        {"Enter, then Esc twice", "{Enter}", false, "EscEsc"},
        {"Tab, then Esc twice", "{Tab}", false, "EscEsc"},
        {"Enter, then Cancel", "{Enter}", false, "Cancel"},
        {"Enter on screen, then Cancel", "{Enter}", true, "Cancel"},
        {"Tab, then Cancel", "{Tab}", false, "Cancel"},
    };
    frmZelvane &w = running();
    const QByteArray before = readFile(QStringLiteral("registry.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ActivatingMessageBoxes onScreen;
        platform::RecordingMessageBoxes &shown = c.onScreen ? onScreen : boxes;
        platform::setMessageBoxService(&shown);
        bool closed = false;
        withDialog<frmOpModes>(w, w.mnuConfigOpModes, [&](frmOpModes &d) {
            clickFirstUnchecked(d.optAxisTones);
            focus(d.txtModeName);
            const QString name = d.txtModeName->text();
            keys(d.txtModeName, QStringLiteral("{Backspace}") + QLatin1String(c.leave));
            ASSERT_EQ(shown.calls.size(), 1);
            EXPECT_EQ(shown.calls[0].prompt, QStringLiteral("An operating mode name must be supplied"));
            pumpUntil([&] { return d.txtModeName->hasFocus(); });
            ASSERT_TRUE(d.txtModeName->hasFocus());
            EXPECT_EQ(d.txtModeName->text(), QString());
            if (QLatin1String(c.then) == QLatin1String("Cancel")) {
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
            } else {
                press(d.txtModeName, Qt::Key_Escape);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.txtModeName->text(), name);
                if (QLatin1String(c.then) == QLatin1String("EscEsc"))
                    press(d.txtModeName, Qt::Key_Escape);
            }
            closed = !d.isVisible();
            EXPECT_EQ(shown.calls.size(), 1) << "a second box";
        });
        EXPECT_EQ(closed, QLatin1String(c.then) != QLatin1String("Esc"));
        EXPECT_EQ(readFile(QStringLiteral("registry.ini")), before);
        platform::setMessageBoxService(&boxes);
        boxes.calls.clear();
    }
}

// Tab into the option groups of the main window and of the ATC window.
TEST_F(EditorKeys, TabIntoAGroupOfTheMainWindowsLandsOnItsSelectedOption)
{
    frmZelvane &w = running();
    const int main = tabIntoEachGroup(&w);
    EXPECT_EQ(main, 6); // track & hold, IF bandwidth, antenna, compass, meter, frequency or channel
    w.atc()->show();
    activate(w.atc());
    const int atc = tabIntoEachGroup(w.atc());
    EXPECT_EQ(atc, 3); // QDR or QDM, meter, track & hold
    w.atc()->hide();
}

} // namespace
