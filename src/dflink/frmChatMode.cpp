/*
 * A serial terminal window with one shared instance: Open switches the program into demo mode,
 * closes the DF processor's and the receiver's ports, and opens the terminal's own port from the
 * typed port number and baud rate. While the port is open a 2 ms timer reads whatever bytes have
 * arrived and appends them to the receive box, as text or as hex. Sending takes the selected line,
 * or all four, through the "&h" escape decoding. Close, or closing the window, stops the timer,
 * closes the port and gives the ports back, once per Open, to the demo-mode state saved when the
 * menu showed the window.
 */
#include "dflink/frmChatMode.h"

#include "dflink/frmDFComm.h"
#include "platform/MessageBox.h"
#include "platform/ProgramExit.h"
#include "platform/SerialPortMap.h"
#include "platform/TextLog.h"
#include "settings/Globals.h"
#include "settings/VbRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Made on first call to instance(), and cleared by unloadInstance and by the destructor so that it
// never points at a deleted window.
frmChatMode *g_instance = nullptr;

constexpr int LineCount = 4;
// Equal to LineCount, so the "All" option takes the map key just past the four lines and can never
// be mistaken for one of them.
constexpr int AllLines = 4; // the option that sends every line

// Sets the object name and hands back the same pointer, so a widget can be made and named in one
// expression.
template <class W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// The value 0 to 15 of one hexadecimal digit in either case, for example 'D' or 'd' gives 13; -1
// for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A whole number as typed into a list box; nothing for any other text.
std::optional<int> typedNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Surrounding spaces are trimmed and zero or negative numbers are refused, so " 9600 " gives
    // 9600 while "0", "-1" or "COM3" give nothing.
    return ok && v > 0 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

frmChatMode &frmChatMode::instance()
{
    if (!g_instance)
        g_instance = new frmChatMode;
    return *g_instance;
}

bool frmChatMode::hasInstance() { return g_instance != nullptr; }

void frmChatMode::unloadInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

frmChatMode::frmChatMode(QWidget *parent) : QWidget(parent, Qt::Window), m_port(std::make_unique<QSerialPort>())
{
    setObjectName(QStringLiteral("frmChatMode"));
    setWindowTitle(QStringLiteral("ChatMode"));
    platform::releaseAtProgramEnd(m_port.get());

    lblPort = named(new QLabel(QStringLiteral("Port"), this), QStringLiteral("lblPort"));
    ComboPort = named(new QComboBox(this), QStringLiteral("ComboPort"));
    ComboPort->setEditable(true);
    // The list offers ports 1 to 16, but it is editable, so any positive number can be typed.
    for (int n = 1; n <= 16; ++n)
        ComboPort->addItem(QString::number(n));
    ComboPort->setCurrentText(QStringLiteral("1"));
    lblBaud = named(new QLabel(QStringLiteral("Baud"), this), QStringLiteral("lblBaud"));
    ComboBaud = named(new QComboBox(this), QStringLiteral("ComboBaud"));
    ComboBaud->setEditable(true);
    ComboBaud->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                         QStringLiteral("38400"), QStringLiteral("115200")});
    ComboBaud->setCurrentText(QStringLiteral("19200"));
    btnOpen = button(this, QStringLiteral("btnOpen"), QStringLiteral("Open"));
    btnClose = button(this, QStringLiteral("btnClose"), QStringLiteral("Close"));

    auto *lines = named(new QGroupBox(this), QStringLiteral("fraLines"));
    auto *grid = new QGridLayout(lines);
    // The fourth line carries its own CR LF as escapes, so plain Send already ends it: it decodes
    // to "MODEL" followed by codes 13 and 10.
    const QStringList initial = {QStringLiteral("START"), QStringLiteral("STOP"), QStringLiteral("STATUS"), QStringLiteral("MODEL&h0D&h0A")};
    for (int i = 0; i < LineCount; ++i) {
        // All four options share one object name, as do all four edits; the "Index" property set
        // here is what eventFilter reads back to pair an edit with its option.
        auto *option = named(new QRadioButton(QStringLiteral("Line") + QString::number(i + 1), lines), QStringLiteral("LineOption"));
        option->setProperty("Index", i);
        LineOption.insert(i, option);
        auto *text = named(new QLineEdit(initial[i], lines), QStringLiteral("TXText1"));
        text->setProperty("Index", i);
        // The filter lets a click or key in an edit select that edit's line, and turns Enter into
        // Send + Cr Lf.
        text->installEventFilter(this);
        TXText1.insert(i, text);
        grid->addWidget(option, i, 0);
        grid->addWidget(text, i, 1);
    }
    auto *all = named(new QRadioButton(QStringLiteral("All"), lines), QStringLiteral("LineOption"));
    all->setProperty("Index", AllLines);
    LineOption.insert(AllLines, all);
    grid->addWidget(all, LineCount, 0);
    LineOption[0]->setChecked(true);

    btnSend = button(this, QStringLiteral("btnSend"), QStringLiteral("Send"));
    btnSendPlusENT = button(this, QStringLiteral("btnSendPlusENT"), QStringLiteral("Send + Cr Lf (same as ENT)"));
    Label1 = named(new QLabel(QStringLiteral("Any byte can be typed as &h and two hexadecimal digits, for example &h0D for CR."), this),
                   QStringLiteral("Label1"));
    Label2 = named(new QLabel(QStringLiteral("Send writes the line as typed; Send + Cr Lf, like Enter in a line, adds CR and LF."), this),
                   QStringLiteral("Label2"));
    for (QLabel *l : {Label1, Label2}) {
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
    }

    RXHexDecode = named(new QCheckBox(QStringLiteral("RX Hex Decode"), this), QStringLiteral("RXHexDecode"));
    ClearBuff = button(this, QStringLiteral("ClearBuff"), QStringLiteral("Clear RX Buffer"));
    RXText = named(new platform::TextLog(this), QStringLiteral("RXText"));
    RXText->setMaximumLength(MaxReceiveChars);
    RXText->setMinimumSize(480, 200);

    Timer1 = named(new QTimer(this), QStringLiteral("Timer1"));
    // The tick polls the port every 2 ms, but only runs from a successful Open until Close.
    Timer1->setInterval(2);

    auto *portRow = new QHBoxLayout;
    portRow->addWidget(lblPort);
    portRow->addWidget(ComboPort);
    portRow->addWidget(lblBaud);
    portRow->addWidget(ComboBaud);
    portRow->addStretch(1);
    portRow->addWidget(btnOpen);
    portRow->addWidget(btnClose);
    auto *sendRow = new QHBoxLayout;
    sendRow->addWidget(btnSend);
    sendRow->addWidget(btnSendPlusENT);
    sendRow->addStretch(1);
    auto *rxRow = new QHBoxLayout;
    rxRow->addWidget(RXHexDecode);
    rxRow->addStretch(1);
    rxRow->addWidget(ClearBuff);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(portRow);
    layout->addWidget(lines);
    layout->addWidget(Label1);
    layout->addLayout(sendRow);
    layout->addWidget(Label2);
    layout->addLayout(rxRow);
    layout->addWidget(RXText, 1);

    // Until a port is open only Open and the port and baud boxes are enabled.
    setPortControls(false);

    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpen_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnClose_Click(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSend_Click(); });
    connect(btnSendPlusENT, &QPushButton::clicked, this, [this] { btnSendPlusENT_Click(); });
    connect(ClearBuff, &QPushButton::clicked, this, [this] { ClearBuff_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

frmChatMode::~frmChatMode()
{
    // Only clears the shared pointer when this is the shared window, so deleting some other
    // instance leaves it alone.
    if (g_instance == this)
        g_instance = nullptr;
    Timer1->stop();
    if (m_port->isOpen())
        m_port->close();
}

bool frmChatMode::PortOpen() const { return m_port->isOpen(); }

QString frmChatMode::ReceivedText() const { return RXText->text(); }

// ---------------------------------------------------------------- escapes

QString frmChatMode::ASCIItoHex(const QString &inputstring)
{
    QString out;
    out.reserve(inputstring.size());
    for (qsizetype i = 0; i < inputstring.size();) {
        // The check that i + 3 is inside the string makes sure both digits exist, so a trailing
        // "&h0" is copied as typed. For "A&h0Db" the result is 'A', code 13 (0 * 16 + 13), then
        // 'b'.
        if (inputstring.mid(i, 2) == QLatin1String("&h") && i + 3 < inputstring.size()) {
            const int hi = hexDigit(inputstring[i + 2]);
            const int lo = hexDigit(inputstring[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out += QChar(hi * 16 + lo);
                i += 4;
                continue;
            }
        }
        // When no escape matches only one character is copied, so for "&hZZ" scanning resumes at
        // the 'h' and the text stays as typed.
        out += inputstring[i++];
    }
    return out;
}

QString frmChatMode::HexBCDtoASCII(const QString &inputstring)
{
    QString out;
    // Each character becomes five: a space, "&h" and two digits.
    out.reserve(inputstring.size() * 5);
    for (const QChar c : inputstring)
        out += QStringLiteral(" &h") + QStringLiteral("%1").arg(c.unicode() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// ---------------------------------------------------------------- menu, open and close

void frmChatMode::OpenFromMenu()
{
    if (isVisible()) {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return;
    }
    if (!DemoMode)
        platform::MsgBox(QStringLiteral("ChatMode is only available in DemoMode. Tarvix2b is going to enter DemoMode when 'Open' is "
                                        "selected, and will exit when 'Close' is selected, or the Chat Window is exit by the user."),
                         platform::vbOKOnly, QStringLiteral("Entering into DemoMode"));
    // Saved before Open forces demo mode on; releasePorts restores exactly this value.
    OrigDemoModeState = DemoMode;
    show();
}

void frmChatMode::setPortControls(bool open)
{
    btnSend->setEnabled(open);
    btnSendPlusENT->setEnabled(open);
    btnClose->setEnabled(open);
    btnOpen->setEnabled(!open);
    ComboPort->setEnabled(!open);
    ComboBaud->setEnabled(!open);
}

void frmChatMode::btnOpen_Click()
{
    // Demo mode and the holding flag are set before the port is tried, so they stay set when
    // opening fails; closing the window then runs releasePorts and undoes them.
    DemoMode = true;
    m_holdsPorts = true;
    if (frmDFComm::hasInstance() && frmDFComm::instance().PortOpen())
        frmDFComm::instance().setPortOpen(false);
    const frmDFComm::ReceiverPortAccess &rx = frmDFComm::receiverPortAccess();
    // The receiver hooks may be empty, so both are checked before the port is queried and closed.
    if (rx.isOpen && rx.setOpen && rx.isOpen())
        rx.setOpen(false);

    const std::optional<int> number = typedNumber(ComboPort->currentText());
    const std::optional<int> baud = typedNumber(ComboBaud->currentText());
    bool opened = false;
    if (number && baud) {
        m_port->setPortName(platform::SerialPortMap::devicePath(*number));
        m_port->setBaudRate(*baud);
        m_port->setDataBits(QSerialPort::Data8);
        m_port->setParity(QSerialPort::NoParity);
        m_port->setStopBits(QSerialPort::OneStop);
        m_port->setFlowControl(QSerialPort::NoFlowControl);
        // An empty device path for the number counts as a failed open without trying the port; the
        // settings are 8 data bits, no parity, one stop bit and no flow control.
        opened = !m_port->portName().isEmpty() && m_port->open(QIODevice::ReadWrite);
    }
    if (!opened) {
        platform::MsgBox(QStringLiteral("Port does not exist, or is been used by another application"), platform::vbOKOnly,
                         QStringLiteral("COM Error"));
        return;
    }
    Timer1->start();
    setPortControls(true);
}

void frmChatMode::btnClose_Click()
{
    // The timer is stopped first; the tick also returns at once while the port is closed.
    Timer1->stop();
    if (m_port->isOpen())
        m_port->close();
    setPortControls(false);
    releasePorts();
}

void frmChatMode::releasePorts()
{
    // The flag makes the release act once per Open, so a Close followed by closing the window does
    // not restore the saved state a second time.
    if (!m_holdsPorts)
        return;
    m_holdsPorts = false;
    DemoMode = OrigDemoModeState;
    if (frmDFComm::hasInstance())
        frmDFComm::instance().setPortOpen(!DemoMode);
    const frmDFComm::ReceiverPortAccess &rx = frmDFComm::receiverPortAccess();
    // The receiver's port is reopened only when RadioOn is set and the hook is installed.
    if (RadioOn && rx.setOpen)
        rx.setOpen(true);
}

void frmChatMode::closeEvent(QCloseEvent *event)
{
    // The close box lets the ports go as Close does, the receiver's too.
    btnClose_Click();
    QWidget::closeEvent(event);
}

// ---------------------------------------------------------------- sending

QByteArray frmChatMode::outgoing(bool crLf) const
{
    int selected = 0;
    for (auto it = LineOption.cbegin(); it != LineOption.cend(); ++it)
        if (it.value()->isChecked())
            selected = it.key();
    QByteArray out;
    for (int i = 0; i < LineCount; ++i) {
        // With "All" every line goes in order; for example All with CR LF on the initial texts
        // gives START, STOP, STATUS and MODEL each followed by CR LF, MODEL's CR LF coming twice.
        if (selected != AllLines && selected != i)
            continue;
        out += vb::toBytes(ASCIItoHex(TXText1[i]->text()));
        if (crLf)
            out += "\r\n";
    }
    return out;
}

void frmChatMode::write(const QByteArray &bytes)
{
    // Nothing is written while the port is closed, or when an empty line is sent without CR LF.
    if (!m_port->isOpen() || bytes.isEmpty())
        return;
    m_port->write(bytes);
    // Pushes the bytes out at once rather than waiting for the event loop.
    m_port->flush();
}

void frmChatMode::btnSend_Click() { write(outgoing(false)); }

void frmChatMode::btnSendPlusENT_Click() { write(outgoing(true)); }

bool frmChatMode::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    // Only the four line edits are handled here; every other object goes to the base filter
    // unchanged.
    if (!line || !TXText1.values().contains(line))
        return QWidget::eventFilter(watched, event);
    const int i = line->property("Index").toInt();
    if (event->type() == QEvent::MouseButtonPress) {
        LineOption[i]->setChecked(true);
    } else if (event->type() == QEvent::KeyPress) {
        LineOption[i]->setChecked(true);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without a port the send writes nothing, but the operator still
            // goes on to the next line.
            btnSendPlusENT_Click();
            const int next = (i + 1) & 3;
            LineOption[next]->setChecked(true);
            TXText1[next]->setFocus();
            // Returning true consumes the Enter so the edit does not handle it too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- receiving

void frmChatMode::ClearBuff_Click() { RXText->clear(); }

void frmChatMode::Timer1_Timer()
{
    if (!m_port->isOpen())
        return;
    // Takes every byte buffered since the last tick, so one tick may show part of a reply or
    // several replies.
    const QByteArray bytes = m_port->readAll();
    if (!bytes.isEmpty())
        ReceiveBytes(bytes);
}

void frmChatMode::ReceiveBytes(const QByteArray &bytes)
{
    const QString text = vb::fromBytes(bytes);
    // The hex choice applies to each chunk as it arrives; switching it does not reformat text
    // already in the box.
    RXText->append(RXHexDecode->isChecked() ? HexBCDtoASCII(text) : text);
}
