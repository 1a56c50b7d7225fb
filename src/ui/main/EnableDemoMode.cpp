/*
 * Builds and runs the modal communication-error prompt; each button handler stops the countdown,
 * sets the global DemoMode and accepts, except Exit, which ends the program. QueryDemoMode
 * constructs the dialog, calls Prepare and then exec, so a network station (AppMode 2) gets a
 * station title, loses Exit, and starts a 15-second countdown that ends in Retry. A double click
 * on the warning picture is caught by the dialog's own event filter and takes the hidden path: no
 * demo, with a firmware revision code written to the main state.
 */
#include "ui/main/EnableDemoMode.h"

#include "platform/ProgramExit.h"
#include "platform/WindowFunctions.h"
#include "platform/WorkArea.h"
#include "settings/AlwaysOnTopModule.h"
#include "settings/Globals.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/VbRules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// m_main is used only by OkDemo_Click to apply the stored width; it may be null, and then no width
// is applied.
EnableDemoMode::EnableDemoMode(QWidget *mainWindow, QWidget *parent) : QDialog(parent), m_main(mainWindow)
{
    setObjectName(QStringLiteral("EnableDemoMode"));
    setWindowTitle(QStringLiteral("Tarvix2b"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("COMMUNICATION ERROR"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    // The heading is 1.4 times the label's default point size.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Label1->setFont(f);

    // The run of blanks is how the message starts its second paragraph.
    Label2 = new QLabel(QStringLiteral("Unable to establish communications with VYR-7000B / VYR-7070B. Please check cables, "
                                       "connections, and selected COM port.")
                            + QString(141, QLatin1Char(' '))
                            + QStringLiteral("If there is no VYR unit attached to the computer, please select DEMO MODE."),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // Plain text keeps the message from being interpreted as rich text.
    Label2->setTextFormat(Qt::PlainText);
    Label2->setMinimumWidth(360);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    // The dialog filters the picture's events so that a double click reaches Picture1_DblClick;
    // QLabel has no double-click signal.
    Picture1->installEventFilter(this);

    ExitProg = new QPushButton(QStringLiteral("Exit"), this);
    ExitProg->setObjectName(QStringLiteral("ExitProg"));
    OkContinue = new QPushButton(QStringLiteral("Retry"), this);
    OkContinue->setObjectName(QStringLiteral("OkContinue"));
    OkDemo = new QPushButton(QStringLiteral("DEMO MODE"), this);
    OkDemo->setObjectName(QStringLiteral("OkDemo"));
    // Enter must not end the station: Retry is the answer an operator gives
    // without thinking, so it takes the focus and the default.
    OkContinue->setDefault(true);
    OkContinue->setFocus();

    Timer_REZurodedu = new QTimer(this);
    Timer_REZurodedu->setObjectName(QStringLiteral("Timer_REZurodedu"));
    // Ticks once a second once Prepare starts it; each handler that accepts stops it first.
    Timer_REZurodedu->setInterval(1000);

    auto *top = new QHBoxLayout;
    top->addWidget(Picture1, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ExitProg);
    buttons->addStretch();
    buttons->addWidget(OkContinue);
    buttons->addWidget(OkDemo);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    connect(ExitProg, &QPushButton::clicked, this, [this] { ExitProg_Click(); });
    connect(OkContinue, &QPushButton::clicked, this, [this] { OkContinue_Click(); });
    connect(OkDemo, &QPushButton::clicked, this, [this] { OkDemo_Click(); });
    connect(Timer_REZurodedu, &QTimer::timeout, this, [this] { Timer_REZurodedu_Timer(); });
}

void EnableDemoMode::Prepare()
{
    // Stations in any other mode keep the default title, the Exit button and no countdown, so the
    // dialog waits for the operator.
    if (AppMode != 2)
        return;
    // For example, station 7 named North gives "REZurodedu - Site: North (007)".
    setWindowTitle(QStringLiteral("REZurodedu - Site: ") + MyStationName + QStringLiteral(" (") + vb::Format(MyStationID, QStringLiteral("000")) + QStringLiteral(")"));
    // With Exit hidden, the ways out are Retry, DEMO MODE, the picture's double click and the
    // countdown.
    ExitProg->hide();
    // Fifteen ticks of the one-second timer; the caption shows 14 after the first tick.
    m_countdown = 15;
    Timer_REZurodedu->start();
    AlwaysOnTopModule::SetAlwaysOnTop(this, true);
}

void EnableDemoMode::QueryDemoMode(QWidget *mainWindow)
{
    // The main window is both the target of the stored width and the dialog's parent; exec blocks
    // until a handler accepts or the dialog is closed.
    EnableDemoMode dlg(mainWindow, mainWindow);
    dlg.Prepare();
    dlg.exec();
}

// Ends the program with status 0 directly, without closing the dialog first.
void EnableDemoMode::ExitProg_Click() { platform::EndProgram(0); }

void EnableDemoMode::OkContinue_Click()
{
    Timer_REZurodedu->stop();
    DemoMode = false;
    accept();
}

void EnableDemoMode::OkDemo_Click()
{
    Timer_REZurodedu->stop();
    DemoMode = true;
    // The stored width, in twips; an empty value leaves the main window's width unchanged.
    const QString w = Store::ReadINI(Store::MainSettingsFile, QStringLiteral("MainWidthRadio"), true);
    if (!w.isEmpty() && m_main) {
        // Never wider than the work area, as every size from the settings
        // file: a width typed wrong would ask for a window image of
        // gigabytes.
        const double most = platform::pixelsToTwips(platform::workArea().width());
        // Clamps to 0 up to the work-area width in twips, then rounds to a whole number through
        // the "#####0" format; e.g. "15000.6" with a limit of 28800 gives 15001.
        const double width = vb::Val(vb::Format(std::clamp(vb::Val(w), 0.0, most), QStringLiteral("#####0")));
        // Only the width changes; the height is kept.
        m_main->resize(platform::twipsToPixels(width), m_main->height());
    }
    accept();
}

void EnableDemoMode::Picture1_DblClick()
{
    Timer_REZurodedu->stop();
    DemoMode = false;
    // The firmware code becomes the character code of "Z" times 65536, 90 * 65536 = 5898240, while
    // DemoMode stays false.
    MainState().m_lngVYR_Revision = vb::Asc(QStringLiteral("Z")) * 65536;
    accept();
}

void EnableDemoMode::Timer_REZurodedu_Timer()
{
    // Counting stops at zero, so a late tick cannot drive the count negative.
    if (m_countdown > 0)
        --m_countdown;
    // Shows the remaining seconds as two digits, e.g. "Retry - 09".
    OkContinue->setText(QStringLiteral("Retry - ") + vb::Format(m_countdown, QStringLiteral("00")));
    // At zero the timer stops and Retry is taken as if it had been clicked.
    if (m_countdown < 1) {
        Timer_REZurodedu->stop();
        OkContinue_Click();
    }
}

bool EnableDemoMode::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1 && event->type() == QEvent::MouseButtonDblClick) {
        Picture1_DblClick();
        // Returning true consumes the double click; all other events go on to the base filter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
