/*
 * Implements the modal Display Options dialog, which GetDisplayOptions builds on the stack for a
 * single showing. FillControls copies the BearingDisplay's update rate, resolution, threshold,
 * antenna orientation, compass use and relative mode into the controls, and reads the AntChk
 * registry value. Only after OK does WriteBack copy the choices into the BearingDisplay. It also
 * mirrors orientation and compass onto the main window's options, picks the gauge's dial face and
 * saves AntChk. In demo mode the bearing text is refreshed whether or not OK was pressed. The
 * threshold box and its up-down are kept in step through thresholdOf, which rounds and clamps.
 */
#include "ui/setup/frmDisplayOptions.h"

#include "dflink/BearingDisplay.h"
#include "platform/AngularGauge.h"
#include "platform/Help.h"
#include "platform/UpDown.h"
#include "settings/Globals.h"
#include "settings/modUtility.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/frmZelvane.h"
#include "ui/setup/BoxNumber.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Registry value name for the start-up personality-module check, stored under SettingsKey as 1 or
// 0.
const QString kAntChk = QStringLiteral("AntChk");

// A frame with one option per (index, caption), in a row, and an optional
// label after them.
QGroupBox *optionFrame(QWidget *parent, const QString &name, const QString &title, QMap<int, QRadioButton *> &array,
                       const QString &optionName, const QList<QPair<int, QString>> &options, const QString &label = {})
{
    QGroupBox *g = ControlFactory::group(parent, name, title);
    auto *row = new QHBoxLayout(g);
    // Each option is registered in the map under its index, which select and GetOptionIndex use
    // later.
    for (const auto &[index, caption] : options)
        row->addWidget(ControlFactory::option(g, array, optionName, index, caption));
    if (!label.isEmpty())
        row->addWidget(new QLabel(label, g));
    row->addStretch(1);
    return g;
}

// Selects the option of that index; an index without an option selects
// nothing.
void select(const QMap<int, QRadioButton *> &options, int index)
{
    // QMap::value returns a null pointer for a missing index, so a stored resolution of 3 leaves
    // every option unchecked.
    if (QRadioButton *b = options.value(index))
        b->setChecked(true);
}

void enableAll(const QMap<int, QRadioButton *> &options, bool on)
{
    for (QRadioButton *b : options)
        b->setEnabled(on);
}

// The antenna orientation and the compass use are composite settings: a
// fixed choice is stored as it is; "User" (the option whose index is the
// user bit) sets that bit and keeps the operator's last choice in the bits
// below it.
int composite(int choice, int userBit, int stored) { return choice < userBit ? choice : stored | userBit; }

// The main window's options of a composite setting: disabled with the fixed
// choice selected, or with the operator's choice selected and then enabled
// again.
void followOnMainWindow(const QMap<int, QRadioButton *> &options, int value, int userBit)
{
    enableAll(options, false);
    // The low bits select the operator's last choice: compass 5 selects option 1 and enables all
    // options; compass 2 selects option 2 and leaves them disabled.
    select(options, value & (userBit - 1));
    if (value & userBit)
        enableAll(options, true);
}

} // namespace

frmDisplayOptions::frmDisplayOptions(frmZelvane &main) : QDialog(&main), m_main(main)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmDisplayOptions"));
    setWindowTitle(QStringLiteral(" Display Options"));
    setModal(true);

    fraUpdateRate = optionFrame(this, QStringLiteral("fraUpdateRate"), QStringLiteral("Digital Display Update Rate"),
                                optUpdateRate, QStringLiteral("optUpdateRate"),
                                {{2, QStringLiteral("2")}, {3, QStringLiteral("3")}, {4, QStringLiteral("4")}, {5, QStringLiteral("5")}},
                                QStringLiteral("times/second"));
    fraResolution = optionFrame(this, QStringLiteral("fraResolution"), QStringLiteral("Resolution for Numeric Bearings"),
                                optResolution, QStringLiteral("optResolution"),
                                {{1, QStringLiteral("0.1")}, {2, QStringLiteral("0.2")}, {5, QStringLiteral("0.5")},
                                 {10, QStringLiteral("1.0")}},
                                QStringLiteral("degree"));

    fraThreshold = group(this, QStringLiteral("fraThreshold"), QStringLiteral("Magnitude Threshold for Numeric Bearings"));
    txtThreshold = named(new QLineEdit(QStringLiteral("0"), fraThreshold), QStringLiteral("txtThreshold"));
    txtThreshold->setAlignment(Qt::AlignRight);
    txtThreshold->setFixedWidth(44);
    updnThreshold = named(new platform::UpDown(fraThreshold), QStringLiteral("updnThreshold"));
    updnThreshold->setRange(0, 50);
    auto *thresholdRow = new QHBoxLayout(fraThreshold);
    thresholdRow->addWidget(txtThreshold);
    thresholdRow->addWidget(updnThreshold);
    thresholdRow->addWidget(new QLabel(QStringLiteral("0 = None,  25 = Medium,  50 = High"), fraThreshold));
    thresholdRow->addStretch(1);

    fraDFAntMode = optionFrame(this, QStringLiteral("fraDFAntMode"), QStringLiteral("DF Antenna Modes "), optDFAntMode,
                               QStringLiteral("optDFAntMode"),
                               {{0, QStringLiteral("Ground")}, {1, QStringLiteral("Air")}, {2, QStringLiteral("User")}});

    fraBearComp = group(this, QStringLiteral("fraBearComp"), QStringLiteral("Bearing Computations"));
    auto *compLayout = new QVBoxLayout(fraBearComp);
    auto *compRow = new QHBoxLayout;
    // User takes index 4, not 3, so that it matches the compass's user bit.
    for (const auto &[index, caption] : QList<QPair<int, QString>>{{0, QStringLiteral("Rel.")},
                                                                   {1, QStringLiteral("Abs.Num")},
                                                                   {2, QStringLiteral("Abs.All")},
                                                                   {4, QStringLiteral("User")}})
        compRow->addWidget(option(fraBearComp, optBearComp, QStringLiteral("optBearComp"), index, caption));
    compRow->addStretch(1);
    compLayout->addLayout(compRow);
    optRelMode = named(new QCheckBox(QStringLiteral("Relative Bearings in -180 / +180 Format"), fraBearComp),
                       QStringLiteral("optRelMode"));
    compLayout->addWidget(optRelMode);

    optAntChk = named(new QCheckBox(QStringLiteral("Check DF Ant. Personality Module at Startup"), this),
                      QStringLiteral("optAntChk"));

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QStringLiteral("Apply your changes and return to main screen."));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       QStringLiteral("Return to main screen without making any changes."));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Display help for this screen."));

    auto *grid = new QGridLayout;
    grid->addWidget(fraUpdateRate, 0, 0);
    grid->addWidget(fraResolution, 0, 1);
    grid->addWidget(fraThreshold, 1, 0);
    grid->addWidget(fraDFAntMode, 1, 1);
    grid->addWidget(fraBearComp, 2, 0, 1, 2);
    grid->addWidget(optAntChk, 3, 0, 1, 2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttonRow({cmdOK, cmdCancel, cmdHelp}));
    all->setSizeConstraint(QLayout::SetFixedSize);

    // No sign is allowed, so a negative number can only arrive by pasting.
    m_keys = DialogKeys::attach(txtThreshold, txtThreshold,
                                {QStringLiteral("0123456789"), [this] { txtThreshold_Validate(); },
                                 [this](int step) { txtThreshold_Step(step); }, [this] { txtThreshold_Validate(); }});
    DialogKeys::plainDialog(this, cmdCancel);
    connect(updnThreshold, &platform::UpDown::Change, this, [this] { updnThreshold_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
}

void frmDisplayOptions::GetDisplayOptions(frmZelvane &main, BearingDisplay &bd)
{
    // A new dialog is built for each call and destroyed on return, so nothing carries over between
    // showings except through bd and the registry.
    frmDisplayOptions dlg(main);
    dlg.FillControls(bd);
    dlg.exec();
    // Cancel, or closing by other means, leaves bd untouched.
    if (dlg.OKPressed())
        dlg.WriteBack(bd);
    if (DemoMode)
        dlg.RefreshDemoBearing(bd);
}

void frmDisplayOptions::FillControls(const BearingDisplay &bd)
{
    select(optUpdateRate, bd.UpdateRate());
    select(optResolution, bd.Resolution());
    updnThreshold->setValue(bd.Threshold());
    // Stored values at or above the user bit show as User: orientation 3 selects User, and compass
    // 5 selects User. A compass of 3 has no option and leaves all of them unchecked.
    select(optDFAntMode, bd.AntOrient() >= 2 ? 2 : bd.AntOrient());
    select(optBearComp, bd.Compass() >= 4 ? 4 : bd.Compass());
    optRelMode->setChecked(bd.RelMode() == 1);
    // Unless the read sets antChk, it keeps -9999, which is non-zero, so an unread value shows
    // ticked.
    qint32 antChk = -9999;
    modUtility::GetRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntChk, antChk);
    optAntChk->setChecked(antChk != 0);
    // Cleared here so that only an OK pressed during this showing leads to WriteBack.
    m_ok = false;
}

void frmDisplayOptions::WriteBack(BearingDisplay &bd)
{
    bd.setUpdateRate(modUtility::GetOptionIndex(optUpdateRate));
    bd.setResolution(modUtility::GetOptionIndex(optResolution));
    bd.setThreshold(updnThreshold->Value());

    // The main window's orientation and compass options follow (selecting
    // one runs its handler, as a click does).
    bd.setAntOrient(composite(modUtility::GetOptionIndex(optDFAntMode), 2, bd.AntOrient()));
    followOnMainWindow(m_main.optAntOrient, bd.AntOrient(), 2);
    bd.setCompass(composite(modUtility::GetOptionIndex(optBearComp), 4, bd.Compass()));
    followOnMainWindow(m_main.optCompass, bd.Compass(), 4);

    bd.setRelMode(optRelMode->isChecked() ? 1 : 0);
    // The 180-degree face is used only with relative mode on and compass low bits below 2 (Rel. or
    // Abs.Num). Compass 5 has low bits 1, so it qualifies; compass 2 gets the 360-degree face.
    m_main.anggBrgDisplay->setDialFace(bd.RelMode() == 1 && (bd.Compass() & 3) < 2 ? frmZelvane::ImageBearingBackground180
                                                                                 : frmZelvane::ImageBearingBackground360);
    modUtility::SaveRegLong(modUtility::HKEY_CURRENT_USER, modUtility::SettingsKey, kAntChk, optAntChk->isChecked() ? 1 : 0);
}

void frmDisplayOptions::RefreshDemoBearing(const BearingDisplay &bd)
{
    // The needle's current value is reused, so the demo display shows the new resolution and
    // format without a new bearing.
    const float b = float(m_main.anggBrgDisplay->value());
    ApplicationMode::ShowATCBearingText(b);
    m_main.lblBearing->setText(bd.BearingText(b));
}

void frmDisplayOptions::cmdOK_Click()
{
    // The flag is set before hiding, and hiding ends exec in GetDisplayOptions.
    m_ok = true;
    hide();
}

void frmDisplayOptions::cmdCancel_Click() { hide(); }

void frmDisplayOptions::cmdHelp_Click() { platform::ShowHelp(2); }

void frmDisplayOptions::updnThreshold_Change() { txtThreshold->setText(QString::number(updnThreshold->Value())); }

// The box's number plus the step, rounded and clamped to the up-down's
// range at both ends (a number too large in size goes to the end on its side).
int frmDisplayOptions::thresholdOf(int step) const
{
    const QString text = txtThreshold->text();
    // With the range 0..50: "30" with Up gives 31 and "60" gives 50. Unreadable text goes to 0 or
    // 50, depending on the sign ValShown reads.
    const auto n = BoxNumber::Rounded(text, 1, step);
    const int lo = updnThreshold->Min();
    const int hi = updnThreshold->Max();
    return std::clamp(n ? *n : (vb::ValShown(text) < 0 ? lo : hi), lo, hi);
}

void frmDisplayOptions::txtThreshold_Step(int step) { updnThreshold->setValue(thresholdOf(step)); }

void frmDisplayOptions::txtThreshold_Validate()
{
    // Clamped below too: a pasted negative number becomes 0.
    const int t = thresholdOf(0);
    // When the up-down already holds t, the box is rewritten directly, so text such as "07" still
    // ends up as "7".
    if (t != updnThreshold->Value())
        updnThreshold->setValue(t);
    else
        txtThreshold->setText(QString::number(t));
    m_keys->settle();
}
