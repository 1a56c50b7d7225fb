// The ATC window's event handlers. The window owns no device logic: its
// actions go to the main window's twin controls and handlers, which stay
// loaded while this window stands in for the main window.
#include "ui/main/frmATC_Zelvane.h"

#include "platform/AngularGauge.h"
#include "platform/ClickableLabel.h"
#include "platform/InputBox.h"
#include "platform/MessageBox.h"
#include "settings/Globals.h"
#include "platform/StatusLight.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/frmZelvane.h"

#include <QCloseEvent>

namespace {

// The main window, when an action may reach it now.
frmZelvane *mainForAction()
{
    if (SuppressCtlEvents)
        return nullptr;
    return frmZelvane::current();
}

void paintReadout(QLabel *label, const QColor &back, const QColor &text)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    label->setPalette(pal);
}

} // namespace

void frmATC_Zelvane::connectHandlers()
{
    // An option group's handler runs for the option that turns on.
    const auto onOptionClick = [this](const QMap<int, QRadioButton *> &group, void (frmATC_Zelvane::*click)(int)) {
        for (auto it = group.cbegin(); it != group.cend(); ++it)
            connect(it.value(), &QRadioButton::toggled, this, [this, click, index = it.key()](bool on) {
                if (on)
                    (this->*click)(index);
            });
    };
    onOptionClick(optQD, &frmATC_Zelvane::optQD_Click);
    onOptionClick(optMeterType, &frmATC_Zelvane::optMeterType_Click);
    onOptionClick(optTrackHold, &frmATC_Zelvane::optTrackHold_Click);
    connect(VideoGain, &QCheckBox::clicked, this, &frmATC_Zelvane::VideoGain_Click);
    connect(hsbVidGain, &QScrollBar::valueChanged, this, &frmATC_Zelvane::hsbVidGain_Change);
    connect(SQLSlider, &QSlider::valueChanged, this, &frmATC_Zelvane::SQLSlider_Change);
    connect(VolSlider, &QSlider::valueChanged, this, &frmATC_Zelvane::VolSlider_Change);
    // The end of a drag here is a change of the main window's slider.
    connect(SQLSlider, &QSlider::sliderReleased, this, [] {
        if (frmZelvane *main = mainForAction())
            main->SQLSlider_Change();
    });
    connect(VolSlider, &QSlider::sliderReleased, this, [] {
        if (frmZelvane *main = mainForAction())
            main->VolSlider_Change();
    });

    // The channel buttons step as the main window's do (on the mouse
    // itself, see eventFilter).
    ChUp->installEventFilter(this);
    ChDown->installEventFilter(this);
    connect(MemCh, &platform::ClickableLabel::mouseDown, this, [](Qt::MouseButton button) {
        if (frmZelvane *main = frmZelvane::current(); main && button == Qt::LeftButton)
            main->MemCh_MouseDown();
    });
    connect(mnuATC_Mode, &QAction::triggered, this, &frmATC_Zelvane::mnuATC_Mode_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmATC_Zelvane::mnuFileExit_Click);

    // Buttons, labels and menu entries of the main window's twin controls.
    const auto passClick = [this](QPushButton *mine, auto twin) {
        connect(mine, &QPushButton::clicked, this, [twin] {
            if (frmZelvane *main = frmZelvane::current())
                (main->*twin)->click();
        });
    };
    passClick(cmdGetStatus, &frmZelvane::cmdGetStatus);
    passClick(cmdSpeed, &frmZelvane::cmdSpeed);
    // A display frozen in the main window stays frozen here: the button
    // says so and resumes it.
    passClick(cmdFreeze, &frmZelvane::cmdFreeze);
    passClick(RcvrStatus, &frmZelvane::RcvrStatus);
    connect(StatusDisp, &platform::ClickableLabel::clicked, this, [] {
        if (frmZelvane *main = frmZelvane::current())
            emit main->StatusDisp->clicked();
    });
    const auto passMenu = [this](QAction *mine, auto twin) {
        connect(mine, &QAction::triggered, this, [twin] {
            if (frmZelvane *main = frmZelvane::current())
                (main->*twin)->trigger();
        });
    };
    passMenu(mnuHelpHelp, &frmZelvane::mnuHelpHelp);
    passMenu(mnuHelpAbout, &frmZelvane::mnuHelpAbout);
    passMenu(mnuHelpHardware, &frmZelvane::mnuHelpHardware);
}

void frmATC_Zelvane::optQD_Click(int Index)
{
    const bool qdm = Index == 1;
    if (qdm)
        paintReadout(lblBearing, QColor(0xff, 0, 0), QColor(0, 0, 0));
    else
        paintReadout(lblBearing, InstrumentStyle::ReadoutBack, InstrumentStyle::ReadoutGreen);
    anggBrgDisplay->setBezelColor(qdm ? 255 : 0);
    if (DemoMode)
        anggBrgDisplay->setValue(qdm ? 225 : 45);
    // The next bearing shown applies the new choice.
    lblBearing->clear();
}

void frmATC_Zelvane::mnuATC_Mode_Click()
{
    if (AppMode == 2)
        return;
    if (ApplicationMode::ATCMODE_Password.isEmpty()) {
        ApplicationMode::SetApplicationMode(0);
        return;
    }
    const QString answer = platform::InputBox(QStringLiteral("Input 'ATC Mode' Unlock Password"),
        QStringLiteral("Entry Password"), QStringLiteral("*******"), true);
    if (answer.toUpper() == ApplicationMode::ATCMODE_Password.toUpper())
        ApplicationMode::SetApplicationMode(0);
    else if (!answer.isEmpty())
        platform::MsgBox(QStringLiteral("Wrong Password!!!"), platform::vbExclamation);
}

void frmATC_Zelvane::optMeterType_Click(int Index)
{
    if (frmZelvane *main = mainForAction())
        if (QRadioButton *twin = main->optMeterType.value(Index))
            twin->setChecked(true);
}

void frmATC_Zelvane::optTrackHold_Click(int Index)
{
    if (frmZelvane *main = mainForAction())
        if (QRadioButton *twin = main->optTrackHold.value(Index))
            twin->setChecked(true);
}

void frmATC_Zelvane::VideoGain_Click()
{
    frmZelvane *main = mainForAction();
    if (!main || main->VideoGain->isChecked() == VideoGain->isChecked())
        return;
    main->VideoGain->setChecked(VideoGain->isChecked());
    main->VideoGain_Click();
}

void frmATC_Zelvane::hsbVidGain_Change()
{
    if (frmZelvane *main = mainForAction())
        main->hsbVidGain->setValue(hsbVidGain->value());
}

// While the operator drags here, the main window's slider follows as if
// dragged itself (its sets wait for the drag timer); otherwise the new value
// is a change of the main window's slider.
void frmATC_Zelvane::SQLSlider_Change()
{
    frmZelvane *main = mainForAction();
    if (!main)
        return;
    if (!SQLSlider->isSliderDown()) {
        main->SQLSlider->setValue(SQLSlider->value());
    } else if (CodeChange::setValue(main->SQLSlider, SQLSlider->value())) {
        main->SQLSlider_Scroll();
    }
}

void frmATC_Zelvane::VolSlider_Change()
{
    frmZelvane *main = mainForAction();
    if (!main)
        return;
    if (!VolSlider->isSliderDown()) {
        main->VolSlider->setValue(VolSlider->value());
    } else if (CodeChange::setValue(main->VolSlider, VolSlider->value())) {
        main->VolSlider_Scroll();
    }
}

void frmATC_Zelvane::ChButton_MouseDown(int held)
{
    if (frmZelvane *main = frmZelvane::current())
        main->StepButton_MouseDown(held);
    RXStatusLight->setFocus();
}

void frmATC_Zelvane::ChButton_MouseUp(int held)
{
    if (frmZelvane *main = frmZelvane::current())
        main->StepButton_MouseUp(held);
    RXStatusLight->setFocus();
}

void frmATC_Zelvane::mnuFileExit_Click()
{
    if (IsClosing)
        return;
    if (frmZelvane *main = frmZelvane::current())
        main->mnuFileExit_Click();
}

void frmATC_Zelvane::closeEvent(QCloseEvent *event)
{
    event->accept();
    mnuFileExit_Click();
}
