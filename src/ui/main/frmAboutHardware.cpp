#include "ui/main/frmAboutHardware.h"

#include "dflink/VYR7070State.h"
#include "platform/MessageBox.h"
#include "platform/ProcessLauncher.h"
#include "platform/RegistryStore.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/VbRules.h"
#include "settings/modUtility.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/InstrumentStyle.h"
#include "ui/main/frmSplash.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often a model question that has to wait looks again whether the DF
// command path is free.
constexpr int IdleRecheckMs = 100;

// A caption in which "&&" stands for one ampersand and a single "&" marks
// an access key, as the text it is shown from.
QString shownText(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            out += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

// The DF processor may be asked now: no command awaits its reply, the
// processor is not relaying the receiver, and the program is not closing.
bool dfPathIdle()
{
    return !MainState().m_blnCommandInProgress && !PassThruActive && !PassThruSwitching && !IsClosing;
}

} // namespace

void frmAboutHardware::ShowHardware()
{
    frmAboutHardware &w = instance();
    w.show();
    w.raise();
    w.activateWindow();
}

void frmAboutHardware::SetRadioVersionData(const QString &caption)
{
    if (isLoaded() && instance().isVisible())
        instance().RadioVersionData->setText(shownText(caption));
}

frmAboutHardware::frmAboutHardware() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmAboutHardware"));
    setWindowTitle(QStringLiteral("About Current Hardware"));

    picIcon = ControlFactory::plainLabel(this, QStringLiteral("picIcon"), QString());
    picIcon->setPixmap(InstrumentStyle::compassPicture(48));
    lblTitle = ControlFactory::plainLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Radio Direction Finding System Information"));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblTitle->setFont(big);
    SoftVersion = ControlFactory::plainLabel(this, QStringLiteral("SoftVersion"), QStringLiteral("Tarvix2b Version:"));
    VYRVersion = ControlFactory::plainLabel(this, QStringLiteral("VYRVersion"), QStringLiteral("VYR Version:"));
    RadioVersion = ControlFactory::plainLabel(this, QStringLiteral("RadioVersion"), QStringLiteral("Host Radio Receiver:"));
    SoftVersionData = ControlFactory::plainLabel(this, QStringLiteral("SoftVersionData"), QString());
    VYRVersionData = ControlFactory::plainLabel(this, QStringLiteral("VYRVersionData"), QString());
    RadioVersionData = ControlFactory::plainLabel(this, QStringLiteral("RadioVersionData"), QString());
    cmdOK = ControlFactory::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdSysInfo = ControlFactory::button(this, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."));
    for (QPushButton *b : {cmdOK, cmdSysInfo})
        b->setMinimumWidth(110);

    m_queryTimer = new QTimer(this);
    m_queryTimer->setSingleShot(true);

    auto *values = new QGridLayout;
    values->setHorizontalSpacing(12);
    values->setVerticalSpacing(8);
    values->addWidget(SoftVersion, 0, 0);
    values->addWidget(SoftVersionData, 0, 1);
    values->addWidget(VYRVersion, 1, 0);
    values->addWidget(VYRVersionData, 1, 1);
    values->addWidget(RadioVersion, 2, 0);
    values->addWidget(RadioVersionData, 2, 1);
    values->setColumnStretch(1, 1);
    values->setColumnMinimumWidth(1, 300); // room for the answers, which grow the window as they come

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addSpacing(8);
    texts->addLayout(values);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(16, 16, 16, 12);
    all->addLayout(top);
    all->addSpacing(8);
    all->addWidget(InstrumentStyle::etchedLine(this, false));
    all->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    connect(m_queryTimer, &QTimer::timeout, this, [this] { askModelWhenIdle(); });

    Form_Load();
}

void frmAboutHardware::Form_Load() { SoftVersionData->setText(frmSplash::VersionText()); }

void frmAboutHardware::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A showing asks once; coming back from another window (or from being
    // minimised) asks nothing.
    if (event->spontaneous())
        return;
    VYRVersionData->clear();
    RadioVersionData->clear();
    m_queryDue = true;
    m_queryTimer->start(0); // once the window is on the screen
}

void frmAboutHardware::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    m_queryDue = false;
    m_queryTimer->stop();
}

void frmAboutHardware::askModelWhenIdle()
{
    if (!m_queryDue || !isVisible())
        return;
    if (m_asking || !dfPathIdle()) {
        // Inside a DF command (this window's own question of an earlier
        // showing included), or while the receiver is relayed: ask when the
        // processor is free again.
        m_queryTimer->start(IdleRecheckMs);
        return;
    }
    askModel();
}

void frmAboutHardware::askModel()
{
    m_queryDue = false;
    QPointer<frmAboutHardware> self(this);
    // The question is a DF command of its own: other DF actions wait in the
    // main window's queue until it is answered (or given up after 3 s).
    struct Asking {
        QPointer<frmAboutHardware> window;
        ~Asking()
        {
            MainState().m_blnCommandInProgress = false;
            if (window)
                window->m_asking = false;
        }
    } asking{self};
    m_asking = true;
    MainState().m_blnCommandInProgress = true;

    QString model;
    bool success = false;
    {
        VYR7070State probe;
        probe.GetModelInfo(model, success);
    }
    if (!self)
        return;
    VYRVersionData->setText(model);
    // The receiver's part comes with its status reply.
    if (isVisible() && RXControl::current())
        RXControl::current()->StatusQuery();
}

void frmAboutHardware::cmdOK_Click() { hide(); }

void frmAboutHardware::cmdSysInfo_Click() { StartSysInfo(); }

QString frmAboutHardware::SystemInformationTool() { return QStandardPaths::findExecutable(QStringLiteral("hardinfo")); }

void frmAboutHardware::StartSysInfo()
{
    using modUtility::HKEY_LOCAL_MACHINE;
    QString program;
    QString value;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), value)) {
        program = value;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"), value)) {
        const QString file = QDir(value).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo::exists(file))
            program = file;
    } else {
        program = SystemInformationTool();
    }
    if (program.isEmpty() || !platform::StartProgram(program))
        platform::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), platform::vbOKOnly);
}

bool frmAboutHardware::GetKeyValue(qint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    QVariant stored;
    if (!platform::RegistryStore::read(modUtility::KeyPath(KeyRoot, KeyName), SubKeyRef, stored)) {
        KeyVal.clear();
        return false;
    }
    QString text = stored.toString();
    // The value and its terminating zero must fit a buffer of 1024
    // characters.
    if (text.size() > 1023) {
        KeyVal.clear();
        return false;
    }
    if (text.endsWith(QChar(0)))
        text.chop(1);
    // The store keeps a 32-bit number as its decimal text (as the program's
    // own number values are written); anything else is text.
    bool isNumber = false;
    const qint64 n = text.trimmed().toLongLong(&isNumber);
    if (isNumber && n >= INT32_MIN && n <= UINT32_MAX) {
        const auto bits = quint32(n);
        QString hex;
        for (int shift = 24; shift >= 0; shift -= 8)
            hex += vb::Hex((bits >> shift) & 0xFF);
        KeyVal = QStringLiteral("&h") + hex;
    } else {
        KeyVal = text;
    }
    return true;
}
