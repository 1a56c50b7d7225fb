// Keyboard tuning and focus navigation: Up and Down step the receiver
// wherever the focus is in the main window, with the program's own repeat
// while the key is held and one frequency read-back when it is let go; a
// plain letter or digit works as that access key; the focus returns to the
// key-catching receiver light after clicks and comes back to the option
// group last used on Left or Right.
#include "ui/main/frmZelvane.h"

#include "platform/ClickableLabel.h"
#include "platform/Clock.h"
#include "platform/KeyState.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/CaptureKey.h"
#include "settings/Globals.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

using namespace zelvane;

namespace {

constexpr int VkLeft = 37;
constexpr int VkUp = 38;
constexpr int VkRight = 39;
constexpr int VkDown = 40;
// The shift state of repeats and key-ups: never an access key.
constexpr int NoAccessShift = 4;

// The time of day in seconds, the clock a held key is timed by.
double secondsSinceMidnight() { return platform::clock().secondsSinceMidnight(); }

int shiftState(Qt::KeyboardModifiers m)
{
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

// The access key a caption marks with "&" ("&&" is a plain "&").
QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

bool usable(const QWidget *w) { return w->isVisible() && w->isEnabled(); }

} // namespace

class frmZelvane::KeyboardWatch : public QObject {
public:
    explicit KeyboardWatch(frmZelvane &w) : QObject(&w), m_w(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return m_w.keyboardEvent(watched, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return m_w.focusEvent(watched, static_cast<QFocusEvent *>(event));
        default:
            return false;
        }
    }

private:
    frmZelvane &m_w;
};

void frmZelvane::connectKeyboard()
{
    // Every key of the window passes here before the control with the focus
    // sees it (Qt's own arrow handling of lists, sliders and options must
    // not send device commands).
    m_keyboardWatch = new KeyboardWatch(*this);
    qApp->installEventFilter(m_keyboardWatch);
    connect(ButtonPresedTimer, &QTimer::timeout, this, [this] {
        if (hasDeviceObjects())
            skipOnError("ButtonPresedTimer_Timer", [this] { ButtonPresedTimer_Timer(); });
    });
    // Typing there would work the access keys of other controls.
    MemBankText->setReadOnly(true);
}

void frmZelvane::HandleArrowKeys(int &KeyCode, bool KeyDown, bool UserEvent, int Shift)
{
    // A key that repeats while held: the program repeats the arrows itself.
    if (UserEvent && KeyDown && KeyCode == HeldArrowKey) {
        if (KeyCode == VkUp || KeyCode == VkDown)
            KeyCode = 0;
        return;
    }
    const bool frequencyOperation = VFOEnabled.value(0)->isChecked();
    if (KeyDown) {
        if (UserEvent) {
            HeldArrowKeyTime = secondsSinceMidnight();
            HeldArrowKey = KeyCode;
            ButtonPresedTimer->start();
        }
        if (KeyCode == VkUp) {
            if (frequencyOperation)
                m_rxControl->VFOStep(true);
            else
                m_rxControl->MemChStep(true, false);
            KeyCode = 0;
        } else if (KeyCode == VkDown) {
            if (frequencyOperation)
                m_rxControl->VFOStep(false);
            else
                m_rxControl->MemChStep(false, true);
            KeyCode = 0;
        }
    } else {
        if (!m_keysLetGo.contains(KeyCode))
            m_keysLetGo << KeyCode;
        HeldArrowKey = 0;
        ButtonPresedTimer->stop();
        if (KeyCode == VkUp || KeyCode == VkDown) {
            if (frequencyOperation || RXFreq->text() != QLatin1String(RXControl::BlankChannel))
                m_rxControl->FreqCmd(0, false);
            KeyCode = 0;
        }
    }
    // A plain letter or digit works as that access key (and is taken when a
    // control or menu has it).
    if (Shift == 0 && ((KeyCode >= 48 && KeyCode <= 57) || (KeyCode >= 65 && KeyCode <= 90)) && pressAccessKey(QChar(KeyCode)))
        KeyCode = 0;
}

void frmZelvane::ButtonPresedTimer_Timer()
{
    if (HeldArrowKey == 0) {
        ButtonPresedTimer->stop();
        return;
    }
    platform::KeyState &keys = platform::KeyState::instance();
    keys.query(HeldArrowKey); // the pressed-since bit of an earlier press
    const bool down = keys.query(HeldArrowKey) < 0;
    if (!down) {
        int key = HeldArrowKey;
        HandleArrowKeys(key, false, true, NoAccessShift);
        return;
    }
    // One more step every tick once the key has been held half a second (a
    // key held across midnight repeats no more until it is pressed again).
    if (secondsSinceMidnight() - HeldArrowKeyTime >= 0.5) {
        int key = HeldArrowKey;
        HandleArrowKeys(key, true, false, NoAccessShift);
    }
}

void frmZelvane::RXStatusLight_KeyDown(int &KeyCode, int Shift)
{
    const bool sideways = KeyCode == VkLeft || KeyCode == VkRight;
    const auto focusSelected = [](const QMap<int, QRadioButton *> &group) {
        for (QRadioButton *b : group)
            if (b->isChecked()) {
                b->setFocus(Qt::OtherFocusReason);
                return;
            }
    };
    if (sideways) {
        switch (KeyboardFocusGroup) {
        case 1: focusSelected(optTrackHold); break;
        case 2: VideoGain->setFocus(Qt::OtherFocusReason); break;
        case 3: focusSelected(optBandwidth); break;
        case 4: focusSelected(optAntOrient); break;
        case 5: focusSelected(optMeterType); break;
        case 6:
            if (VFOEnabled.value(1)->isChecked())
                VFOEnabled.value(1)->setFocus(Qt::OtherFocusReason);
            else if (VFOEnabled.value(0)->isChecked())
                VFOEnabled.value(0)->setFocus(Qt::OtherFocusReason);
            break;
        case 7: focusSelected(optCompass); break;
        default: break;
        }
    }
    HandleArrowKeys(KeyCode, true, true, Shift);
}

void frmZelvane::releaseHeldKey()
{
    if (HeldArrowKey == 0)
        return;
    int key = HeldArrowKey;
    skipOnError("HandleArrowKeys", [&] { HandleArrowKeys(key, false, true, NoAccessShift); });
}

bool frmZelvane::keyboardEvent(QObject *watched, QKeyEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this || !hasDeviceObjects() || IsClosing)
        return false;
    // A key event travels from the control with the focus up to the window;
    // it is taken once, where it starts.
    const QWidget *first = QApplication::focusWidget();
    if (widget != (first && first->window() == this ? first : this))
        return false;
    int code = platform::KeyState::VbKeyCode(event);
    if (code == 0)
        return false;
    // The key state must know the keys this window takes. A held key's
    // repeats change nothing: the program repeats the arrows itself, at its
    // own pace, for as long as the keyboard reports the key down.
    if (!platform::KeyState::instance().noteKeyEvent(event))
        return code == VkUp || code == VkDown;
    const bool press = event->type() == QEvent::KeyPress;
    // A key let go already (by the repeat timer, the loss of the activation
    // or a repeat's release that came after the hand had let go): a release
    // of it, late behind the work of a busy machine, is no second release.
    if (press)
        m_keysLetGo.removeOne(code);
    else if (m_keysLetGo.contains(code))
        return code == VkUp || code == VkDown;
    const int shift = press ? shiftState(event->modifiers()) : NoAccessShift;
    skipOnError(press ? "Form_KeyDown" : "Form_KeyUp", [&] {
        if (press && widget == RXStatusLight)
            RXStatusLight_KeyDown(code, shift);
        else
            HandleArrowKeys(code, press, true, shift);
    });
    return code == 0;
}

bool frmZelvane::focusEvent(QObject *watched, QFocusEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const auto in = [watched](const QMap<int, QRadioButton *> &group) {
            for (const QRadioButton *b : group)
                if (b == watched)
                    return true;
            return false;
        };
        if (in(optTrackHold))
            KeyboardFocusGroup = 1;
        else if (watched == VideoGain)
            KeyboardFocusGroup = 2;
        else if (in(optBandwidth))
            KeyboardFocusGroup = 3;
        else if (in(optAntOrient))
            KeyboardFocusGroup = 4;
        else if (in(optMeterType))
            KeyboardFocusGroup = 5;
        else if (in(VFOEnabled))
            KeyboardFocusGroup = 6;
        else if (in(optCompass))
            KeyboardFocusGroup = 7;
        return false;
    }
    if (watched == RXStatusLight) {
        KeyboardFocusGroup = 0;
        return false;
    }
    // A button the focus left without a click: the receive tick parks the
    // focus on the key-catching light again.
    for (const QPushButton *b : {cmdAntChk, cmdDFMode, cmdFreeze, cmdSpeed, cmdGetStatus, RcvrStatus, MemErase, MemWrite})
        if (b == watched)
            FocusLeftByKeyboard = !CaptureKey::LeftButtonClicked();
    return false;
}

bool frmZelvane::pressAccessKey(QChar key)
{
    const QChar wanted = key.toUpper();
    // The controls in the order the focus passes them, as the window's own
    // access keys would find them.
    QWidget *w = this;
    QList<QWidget *> chain;
    do {
        w = w->nextInFocusChain();
        if (w != this && w->window() == this)
            chain << w;
    } while (w != this && chain.size() < 1000);
    for (QWidget *c : chain) {
        if (!usable(c))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && accessKey(b->text()) == wanted) {
            // A control a master has locked takes the key and does nothing,
            // as it takes no press of the operator's.
            if (remotelyLocked(b))
                return true;
            if (!qobject_cast<QPushButton *>(b))
                b->setFocus(Qt::ShortcutFocusReason);
            b->click();
            return true;
        }
    }
    // A frame's access key goes to its selected option or first control.
    for (QGroupBox *g : findChildren<QGroupBox *>()) {
        if (!usable(g) || accessKey(g->title()) != wanted)
            continue;
        for (QRadioButton *r : g->findChildren<QRadioButton *>())
            if (r->isChecked() && usable(r)) {
                r->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        for (QWidget *c : chain)
            if (g->isAncestorOf(c) && usable(c) && c->focusPolicy() != Qt::NoFocus) {
                c->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
    }
    for (QLabel *l : findChildren<QLabel *>())
        if (l->buddy() && usable(l) && accessKey(l->text()) == wanted) {
            l->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    for (QAction *a : menuBar()->actions())
        if (a->isVisible() && a->isEnabled() && accessKey(a->text()) == wanted) {
            menuBar()->setActiveAction(a);
            return true;
        }
    return false;
}
