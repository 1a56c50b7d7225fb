/*
 * One dialog instance serves as both the start-up splash and the About box. The constructor builds
 * a framed layout with a hidden wait notice, a hidden OK button and a 20 ms timer that is not yet
 * started. ShowWait shows it without blocking, reveals the notice and starts the timer, whose
 * ticks run the Esc check. ShowAbout reveals OK, stops the timer, runs the dialog modally and
 * unloads it afterwards. The hidden controls keep their room, so both uses share one size, and
 * keyPressEvent swallows Esc in both.
 */
#include "ui/main/frmSplash.h"

#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "settings/CaptureKey.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/InstrumentStyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace {

// Keeps its place in the layout while hidden, so the window has one size in
// both of its uses.
void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

QString frmSplash::VersionText()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(TARVIX_VERSION));
    // Segments missing from the version are read as 0, so "2" gives "Version 2.0.0"; text after
    // the numbers is not shown.
    return QStringLiteral("Version %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

frmSplash::frmSplash() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(platform::programTitle());

    fraAbout = new QFrame(this);
    fraAbout->setObjectName(QStringLiteral("fraAbout"));
    fraAbout->setFrameShape(QFrame::Box);
    fraAbout->setFrameShadow(QFrame::Raised);
    fraAbout->setLineWidth(2);

    imgLogo = ControlFactory::plainLabel(fraAbout, QStringLiteral("imgLogo"), QString());
    imgLogo->setPixmap(InstrumentStyle::compassPicture(96));
    lblProductName = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblProductName"), QStringLiteral("Tarvix2b"));
    QFont big = lblProductName->font();
    big.setBold(true);
    // The size is scaled from the inherited font rather than set as a fixed point size, so it
    // follows the platform's default.
    big.setPointSizeF(big.pointSizeF() * 2.4);
    lblProductName->setFont(big);
    lblVersion = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblVersion"), QStringLiteral("Version 1.0.0"));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    lblProductDescr = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblProductDescr"),
                            QStringLiteral("Interface Program for the Marvetta VYR-7000B / VYR-7070B DF Processor and Host Radio "
                                           "Receiver."));
    lblProductDescr->setWordWrap(true);
    lblPlatform = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblPlatform"), QStringLiteral("Runs under Linux with Qt ") + QString::fromLatin1(qVersion()) + QStringLiteral("."));
    lblCompany = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblCompany"), QStringLiteral("Quendrik: control software for radio direction-finding stations."));
    lblInitializing = ControlFactory::plainLabel(fraAbout, QStringLiteral("lblInitializing"), QStringLiteral("Initializing; please wait...   press <Esc> to abort"));
    lblInitializing->hide();
    // The notice stays hidden until ShowWait, but its row is reserved from the start.
    keepPlaceWhenHidden(lblInitializing);
    cmdOK = ControlFactory::button(fraAbout, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setMinimumWidth(90);
    cmdOK->hide();
    // OK appears only in the About box, and its place is reserved the same way.
    keepPlaceWhenHidden(cmdOK);

    CaptureKeyboard = new QTimer(this);
    CaptureKeyboard->setObjectName(QStringLiteral("CaptureKeyboard"));
    // The interval is set here, but the timer only runs between ShowWait and ShowAbout or Unload.
    CaptureKeyboard->setInterval(20);

    auto *head = new QHBoxLayout;
    head->setSpacing(18);
    head->addWidget(imgLogo, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(lblProductName);
    titles->addWidget(lblPlatform);
    titles->addStretch(1);
    head->addLayout(titles, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblCompany, 1);
    bottom->addWidget(cmdOK);

    auto *inner = new QVBoxLayout(fraAbout);
    inner->setContentsMargins(18, 16, 18, 14);
    inner->setSpacing(10);
    inner->addLayout(head);
    inner->addWidget(lblVersion, 0, Qt::AlignHCenter);
    inner->addWidget(lblProductDescr);
    inner->addWidget(lblInitializing, 0, Qt::AlignHCenter);
    inner->addLayout(bottom);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fraAbout);
    // Only the width is fixed; the height follows the layout, which already counts both hidden
    // rows.
    setFixedWidth(520);

    connect(CaptureKeyboard, &QTimer::timeout, this, [this] { CaptureKeyboard_Timer(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Because Form_Load runs inside the constructor, the first instance() call already returns a
    // window with its final title and version.
    Form_Load();
}

void frmSplash::Form_Load()
{
    // This replaces the constructor's product name with the program title.
    lblProductName->setText(platform::programTitle());
    lblVersion->setText(VersionText());
    // (The layout keeps lblVersion centred in fraAbout.)
}

void frmSplash::ShowWait()
{
    frmSplash &s = instance();
    s.lblInitializing->show();
    // Only an Esc pressed while the splash shows aborts; one from before
    // is forgotten.
    platform::KeyState::instance().query(27);
    s.CaptureKeyboard->start();
    // The cursor is set on this dialog only, so it shows the hourglass only over the splash.
    s.setCursor(Qt::WaitCursor);
    s.show();
    // raise and activateWindow bring the dialog in front, since show() without exec does not do
    // this by itself.
    s.raise();
    s.activateWindow();
}

void frmSplash::ShowAbout()
{
    frmSplash &s = instance();
    s.cmdOK->show();
    // Stopping the timer matters when the instance is still loaded from ShowWait; otherwise the
    // Esc check would keep running under the About box.
    s.CaptureKeyboard->stop();
    // As the default button, OK is pressed by Enter.
    s.cmdOK->setDefault(true);
    // exec blocks until cmdOK_Click accepts.
    s.exec();
    // Unloading means the next ShowWait or ShowAbout starts from a fresh instance, with the notice
    // and OK hidden again.
    Unload();
}

// Each 20 ms tick hands the whole Esc decision to CaptureKey.
void frmSplash::CaptureKeyboard_Timer() { CaptureKey::CheckEscape(); }

void frmSplash::cmdOK_Click() { accept(); }

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Esc never closes this window: during the start-up the keyboard check
    // decides what Esc does, and the About box closes with OK only.
    if (event->key() == Qt::Key_Escape) {
        // The key is accepted and QDialog::keyPressEvent is skipped, because that handler would
        // reject the dialog on Esc.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
