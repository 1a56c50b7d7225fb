// Enter and Esc in the setup dialogs outside their one-value boxes (which
// keep rules of their own): Enter on an option, a check box, a list or a free
// text box changes nothing and closes nothing; Esc from any control does what
// the dialog's Cancel button does, and in the antenna editor, which has none,
// what its close box does.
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
#include <QRadioButton>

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
     [](QDialog &d) { clickFirstUnchecked(static_cast<InterfaceOpt &>(d).SignalInterface); }},
    {"Display Options", &frmZelvane::mnuConfigDisplay,
     [](QDialog &d) {
         auto &o = static_cast<frmDisplayOptions &>(d);
         clickFirstUnchecked(o.optUpdateRate);
         QTest::mouseClick(o.optAntChk, Qt::LeftButton);
     }},
    {"Operating Modes", &frmZelvane::mnuConfigOpModes,
     [](QDialog &d) { clickFirstUnchecked(static_cast<frmOpModes &>(d).optAxisTones); }},
    {"External Sensors", &frmZelvane::mnuConfigSensors,
     [](QDialog &d) { static_cast<frmConfigSensors &>(d).Text_FixedLat->setText(QStringLiteral("45")); }},
    // Last: it has nothing but its text for Enter.
    {"Antenna editor", &frmZelvane::mnuConfigAntData, [](QDialog &) {}},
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
    static QString nameOf(const QWidget *c)
    {
        const QVariant index = c->property("Index");
        QString name = c->objectName() + (index.isValid() ? QLatin1Char('(') + index.toString() + QLatin1Char(')') : QString());
        if (const auto *b = qobject_cast<const QAbstractButton *>(c))
            name += QLatin1Char(' ') + b->text();
        return name;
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

std::string caseName(const ::testing::TestParamInfo<DialogCase> &info)
{
    return QString::fromLatin1(info.param.name).remove(QLatin1Char(' ')).toStdString();
}
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogEnter, ::testing::ValuesIn(std::begin(kDialogs), std::end(kDialogs) - 1), caseName);
INSTANTIATE_TEST_SUITE_P(SetupDialogs, SetupDialogEsc, ::testing::ValuesIn(kDialogs), caseName);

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

} // namespace
