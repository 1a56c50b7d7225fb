/*
 * Edits every operating mode of a catalogue through a copy of it. Begin reads each mode into
 * m_records, and ShowRecord puts the record at m_current into the name box and the five option
 * groups. Toggled options and the validated name box write straight into that record, while the
 * up-down and the number box move m_current and show another record. End writes every record back
 * and saves them, but only when cmdOK_Click has set m_ok. EditOpModes runs Begin, exec and End in
 * that order, and End empties the copy, so each handler checks m_current against the copy's size
 * before touching it.
 */
#include "ui/setup/frmOpModes.h"

#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/UpDown.h"
#include "settings/VbRules.h"
#include "ui/main/ControlFactory.h"
#include "ui/setup/ButtonRow.h"
#include "ui/setup/DialogKeys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A box's number: its leading number ("." or the locale's separator as
// decimal point) rounded to a whole one, halves to the even neighbour (a
// number too large for that counts as the largest).
int boxNumber(const QString &text) { return vb::CInt(std::clamp(vb::ValShown(text), -32768.0, 32767.0)); }

// Mode i of the catalogue, as it stands or as it was built in.
OpModeRecord modeOf(const OpModeData &c, int i, bool defaults)
{
    // Every field comes from the same set of getters, either the catalogue's present values or its
    // built-in defaults. Begin and End use the present values; cmdReset_Click uses the defaults.
    OpModeRecord r;
    r.Name = defaults ? c.DefaultOpModeName(i) : c.OpModeName(i);
    r.RecepMode = defaults ? c.DefaultRecepMode(i) : c.RecepMode(i);
    r.Bandwidth = defaults ? c.DefaultBandwidth(i) : c.Bandwidth(i);
    r.IntegTime = defaults ? c.DefaultIntegTime(i) : c.IntegTime(i);
    r.AxisTones = defaults ? c.DefaultAxisTones(i) : c.AxisTones(i);
    r.AGCDecayTime = defaults ? c.DefaultAGCDecayTime(i) : c.AGCDecayTime(i);
    return r;
}

// An option group of a record field: option i sets the field to i.
QGroupBox *settingGroup(QWidget *parent, const QString &name, const QString &title, QMap<int, QRadioButton *> &options,
                        const QString &optionName, const QStringList &captions, int columns)
{
    QGroupBox *g = ControlFactory::group(parent, name, title);
    auto *grid = new QGridLayout(g);
    // The rows are the captions divided by the columns, rounded up. With 8 captions in 2 columns
    // there are 4 rows, and option i sits at row i % 4, column i / 4, so 0-3 fill the first column
    // and 4-7 the second. With one column every option has its own row.
    const int rows = int((captions.size() + columns - 1) / columns);
    for (int i = 0; i < captions.size(); ++i)
        grid->addWidget(ControlFactory::option(g, options, optionName, i, captions[i]), i % rows, i / rows);
    return g;
}

} // namespace

frmOpModes::frmOpModes(QWidget *parent) : QDialog(parent)
{
    using namespace ControlFactory;
    setObjectName(QStringLiteral("frmOpModes"));
    setWindowTitle(QStringLiteral(" Define Operating Modes"));
    setModal(true);

    fraModeNumber = group(this, QStringLiteral("fraModeNumber"), QStringLiteral("Mode to Edit"));
    txtModeNumber = named(new QLineEdit(fraModeNumber), QStringLiteral("txtModeNumber"));
    txtModeNumber->setMaximumWidth(60);
    updnModeNumber = named(new platform::UpDown(fraModeNumber), QStringLiteral("updnModeNumber"));
    // Begin narrows this range to the modes the catalogue holds.
    updnModeNumber->setRange(0, 60);
    // Stepping past the last mode goes round to the first and back.
    updnModeNumber->setWrap(true);
    auto *number = new QHBoxLayout(fraModeNumber);
    number->addWidget(txtModeNumber);
    number->addWidget(updnModeNumber);
    number->addStretch(1);

    fraModeName = group(this, QStringLiteral("fraModeName"), QStringLiteral("Operating Mode Name"));
    txtModeName = named(new QLineEdit(fraModeName), QStringLiteral("txtModeName"));
    auto *name = new QHBoxLayout(fraModeName);
    name->addWidget(txtModeName);

    fraRecepMode = settingGroup(this, QStringLiteral("fraRecepMode"), QStringLiteral("Reception Mode"), optRecepMode, QStringLiteral("optRecepMode"),
                                {QStringLiteral("FM"), QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("SSB")}, 1);
    fraBandwidth = settingGroup(this, QStringLiteral("fraBandwidth"), QStringLiteral("IF Bandwidth"), optBandwidth, QStringLiteral("optBandwidth"),
                                {QStringLiteral("Narrow"), QStringLiteral("Wide"), QStringLiteral("Very W."), QStringLiteral("Ultra W.")}, 1);
    fraIntegTime = settingGroup(this, QStringLiteral("fraIntegTime"), QStringLiteral("Bearing Integration Time"), optIntegTime,
                                QStringLiteral("optIntegTime"),
                                {QStringLiteral("35ms"), QStringLiteral("50ms"), QStringLiteral("80ms"), QStringLiteral("100ms"),
                                 QStringLiteral("160ms"), QStringLiteral("200ms"), QStringLiteral("275ms"), QStringLiteral("400ms")},
                                2);
    fraAxisTones = settingGroup(this, QStringLiteral("fraAxisTones"), QStringLiteral("Axis Encoding Tones"), optAxisTones, QStringLiteral("optAxisTones"),
                                {QStringLiteral("Low Tones"), QStringLiteral("Medium Tones"), QStringLiteral("High Tones"),
                                 QStringLiteral("Super High Tones")},
                                1);
    fraAGCDecayTime = settingGroup(this, QStringLiteral("fraAGCDecayTime"), QStringLiteral("AGC Decay Time"), optAGCDecayTime,
                                   QStringLiteral("optAGCDecayTime"),
                                   {QStringLiteral("Slow"), QStringLiteral("Medium"), QStringLiteral("Fast"), QStringLiteral("Very F.")}, 1);

    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), QStringLiteral("Save your changes and return to main screen."));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                       QStringLiteral("Return to main screen without saving any changes."));
    cmdReset = button(this, QStringLiteral("cmdReset"), QStringLiteral("Reset to Defaults (this Mode only)"),
                      QStringLiteral("Load the default settings for this operating mode."));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Display help for this screen."));

    auto *top = new QHBoxLayout;
    top->addWidget(fraModeNumber);
    top->addWidget(fraModeName, 1);
    auto *settings = new QGridLayout;
    settings->addWidget(fraRecepMode, 0, 0);
    settings->addWidget(fraBandwidth, 0, 1);
    settings->addWidget(fraIntegTime, 0, 2);
    settings->addWidget(fraAxisTones, 1, 0);
    settings->addWidget(fraAGCDecayTime, 1, 1);
    QHBoxLayout *buttons = buttonRow({cmdOK, cmdCancel, cmdHelp});
    buttons->insertWidget(0, cmdReset);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(settings);
    all->addLayout(buttons);

    // An option stores its index into the mode shown (also when code
    // selects it, which stores the same value again).
    const auto bind = [this](QMap<int, QRadioButton *> &options, int OpModeRecord::*field) {
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            connect(it.value(), &QRadioButton::toggled, this, [this, field, index = it.key()](bool on) {
                if (on && m_current >= 0 && m_current < int(m_records.size()))
                    m_records[size_t(m_current)].*field = index;
            });
    };
    bind(optRecepMode, &OpModeRecord::RecepMode);
    bind(optBandwidth, &OpModeRecord::Bandwidth);
    bind(optIntegTime, &OpModeRecord::IntegTime);
    bind(optAxisTones, &OpModeRecord::AxisTones);
    bind(optAGCDecayTime, &OpModeRecord::AGCDecayTime);

    connect(updnModeNumber, &platform::UpDown::Change, this, [this] { updnModeNumber_Change(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Enter and leaving validate either box; the number box takes digits
    // and steps by Up and Down, the name box takes any character.
    m_nameKeys = DialogKeys::attach(txtModeName, txtModeName,
                                    {QString(), [this] { txtModeName_Validate(); }, {}, [this] { txtModeName_Validate(); }, true, true});
    m_numberKeys = DialogKeys::attach(txtModeNumber, txtModeNumber,
                                      {QStringLiteral("0123456789"), [this] { txtModeNumber_Validate(); },
                                       [this](int step) { txtModeNumber_Step(step); }, [this] { txtModeNumber_Validate(); }});
    DialogKeys::plainDialog(this, cmdCancel);
}

// ---------------------------------------------------------------- entry

void frmOpModes::EditOpModes(OpModeData &OpModes, int CurIndex, bool &Modified, QWidget *parent)
{
    // Begin must come before exec because it fills the controls. End runs after exec and reads
    // m_ok, so Cancel and the close box, which leave it false, write nothing.
    frmOpModes dlg(parent);
    dlg.Begin(OpModes, CurIndex);
    dlg.exec();
    dlg.End(CurIndex, Modified);
}

void frmOpModes::Begin(OpModeData &OpModes, int CurIndex)
{
    m_catalogue = &OpModes;
    const int n = OpModes.OpModeCount();
    // With no modes the copy is empty and m_current clamps to 0, and every handler's bounds check
    // then turns it into a no-op. Otherwise CurIndex 7 with 5 modes opens on mode 4.
    m_records.assign(size_t(n), OpModeRecord{});
    for (int i = 0; i < n; ++i)
        m_records[size_t(i)] = modeOf(OpModes, i, false);
    updnModeNumber->setRange(0, n - 1);
    // The dialog opens on the selected mode, whatever the up-down stood at.
    m_current = std::clamp(CurIndex, 0, std::max(0, n - 1));
    {
        // setValue reports Change, as txtModeNumber_Validate relies on. Unblocked, it would run
        // updnModeNumber_Change, whose keepTypedName copies whatever the name box holds into the
        // mode just selected.
        const QSignalBlocker quiet(updnModeNumber);
        updnModeNumber->setValue(m_current);
    }
    txtModeNumber->setText(QString::number(m_current));
    ShowRecord();
    // Cleared here so that an OK from an earlier use of the same dialog does not carry over into
    // End.
    m_ok = false;
}

void frmOpModes::End(int CurIndex, bool &Modified)
{
    // Stays false on Cancel, on the close box, and when CurIndex lies outside the copy.
    Modified = false;
    if (m_ok && m_catalogue) {
        OpModeData &c = *m_catalogue;
        if (CurIndex >= 0 && CurIndex < int(m_records.size())) {
            const OpModeRecord &r = m_records[size_t(CurIndex)];
            // Read before the loop below overwrites the catalogue; after it, the comparison would
            // always find no change.
            const OpModeRecord was = modeOf(c, CurIndex, false);
            Modified = r.RecepMode != was.RecepMode || r.Bandwidth != was.Bandwidth || r.IntegTime != was.IntegTime
                || r.AxisTones != was.AxisTones || r.AGCDecayTime != was.AGCDecayTime;
        }
        for (int i = 0; i < int(m_records.size()); ++i) {
            const OpModeRecord &r = m_records[size_t(i)];
            c.setOpModeName(i, r.Name);
            c.setRecepMode(i, r.RecepMode);
            c.setBandwidth(i, r.Bandwidth);
            c.setIntegTime(i, r.IntegTime);
            c.setAxisTones(i, r.AxisTones);
            c.setAGCDecayTime(i, r.AGCDecayTime);
        }
        // Kept at once, not only when the program ends.
        c.SaveModes();
    }
    // With the copy emptied and the catalogue pointer cleared, later handler calls do nothing
    // until Begin runs again.
    m_records.clear();
    m_catalogue = nullptr;
}

// ---------------------------------------------------------------- showing a mode

void frmOpModes::ShowRecord()
{
    if (m_current < 0 || m_current >= int(m_records.size()))
        return;
    // Taken as a copy because each setChecked below fires a bound toggle handler, which writes
    // into this same record while its remaining fields are still being read.
    const OpModeRecord r = m_records[size_t(m_current)];
    txtModeName->setText(r.Name);
    // The name box shows another mode's name now: Esc there brings back this
    // one, never the name of the mode shown before.
    if (m_nameKeys)
        m_nameKeys->settle();
    const auto select = [](QMap<int, QRadioButton *> &options, int value) {
        // A stored value that has no option leaves the group as it was, and the record keeps that
        // value, since no toggle fires.
        if (QRadioButton *b = options.value(value))
            b->setChecked(true);
    };
    select(optRecepMode, r.RecepMode);
    select(optBandwidth, r.Bandwidth);
    select(optIntegTime, r.IntegTime);
    select(optAxisTones, r.AxisTones);
    select(optAGCDecayTime, r.AGCDecayTime);
}

void frmOpModes::keepTypedName()
{
    // A name typed for the mode shown stays with it, even when the arrows
    // (which take no focus) or OK come before the box is left; an empty box
    // keeps the mode's name.
    if (const QString name = vb::Trim(txtModeName->text()); !name.isEmpty() && m_current >= 0 && m_current < int(m_records.size()))
        m_records[size_t(m_current)].Name = name;
}

void frmOpModes::updnModeNumber_Change()
{
    // The name box still belongs to the mode being left, so its name is kept before m_current
    // moves.
    keepTypedName();
    const int v = updnModeNumber->Value();
    txtModeNumber->setText(QString::number(v));
    m_current = v;
    ShowRecord();
}

// ---------------------------------------------------------------- boxes

bool frmOpModes::txtModeName_Validate()
{
    // The trimmed text goes back into the box. When it is empty, a message shows, the focus stays
    // in the box and the record keeps its old name.
    const QString name = vb::Trim(txtModeName->text());
    txtModeName->setText(name);
    if (name.isEmpty()) {
        platform::MsgBox(QStringLiteral("An operating mode name must be supplied"), platform::vbOKOnly);
        m_nameKeys->holdFocus();
        return false;
    }
    if (m_current >= 0 && m_current < int(m_records.size()))
        m_records[size_t(m_current)].Name = name;
    m_nameKeys->settle();
    return true;
}

void frmOpModes::txtModeNumber_Validate()
{
    // For example, "7.5" with modes 0..4 rounds to 8 (halves go to the even neighbour) and clamps
    // to 4. If mode 4 is already shown, only the text is rewritten; otherwise setValue fires
    // Change, which sets the text and shows the mode.
    const int v = std::clamp(boxNumber(txtModeNumber->text()), updnModeNumber->Min(), updnModeNumber->Max());
    if (v == updnModeNumber->Value())
        txtModeNumber->setText(QString::number(v));
    else
        updnModeNumber->setValue(v);
    m_numberKeys->settle();
}

void frmOpModes::txtModeNumber_Step(int delta)
{
    // With modes 0..4, "4" plus 1 gives 5, past Max, so it wraps to 0; "0" minus 1 gives -1, below
    // Min, so it wraps to 4.
    int v = boxNumber(txtModeNumber->text()) + delta;
    if (v < updnModeNumber->Min())
        v = updnModeNumber->Max();
    else if (v > updnModeNumber->Max())
        v = updnModeNumber->Min();
    // Change then rewrites the box and shows the mode. When v equals the present value, the box
    // text is left as typed.
    if (v != updnModeNumber->Value())
        updnModeNumber->setValue(v);
}

// ---------------------------------------------------------------- buttons

void frmOpModes::cmdOK_Click()
{
    keepTypedName();
    // End reads this flag after exec returns and writes the copy back only when it is set.
    m_ok = true;
    accept();
}

void frmOpModes::cmdCancel_Click() { reject(); }

void frmOpModes::cmdReset_Click()
{
    if (!m_catalogue || m_current < 0 || m_current >= int(m_records.size()))
        return;
    // The whole record is replaced, its name included, and only for the mode shown. The catalogue
    // itself changes only if OK is pressed later.
    m_records[size_t(m_current)] = modeOf(*m_catalogue, m_current, true);
    ShowRecord();
}

void frmOpModes::cmdHelp_Click() { platform::ShowHelp(3); }
