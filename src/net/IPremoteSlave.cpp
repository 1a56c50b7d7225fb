// The station link's module: the program's one link, the program-wide calls
// into it, and the conversions of packet members. The link's work is split
// by concern: stations, sockets and framing (IPremoteSlaveStations.cpp),
// pairing, dispatch, boxes and spectra (IPremoteSlavePairing.cpp), and the
// synchronised controls with the check value (IPremoteSlaveControls.cpp).
#include "net/IPremoteSlave.h"

#include "net/IPremoteSlaveInternal.h"
#include "net/JSON.h"
#include "platform/MessageBox.h"
#include "settings/Globals.h"

#include <QLocale>

#include <cmath>

namespace IPremoteSlave {

namespace {
// Hands out the owning pointer itself, not the link, so that ResetLink can swap in a new link; the
// first call creates it.
std::unique_ptr<Link> &instance()
{
    static std::unique_ptr<Link> link = std::make_unique<Link>();
    return link;
}
SpectrumRoute g_spectrumRoute;
} // namespace

Link &link() { return *instance(); }

void ResetLink()
{
    // The old link is destroyed here, so a reference taken from link() before a reset must not be
    // used after it.
    instance() = std::make_unique<Link>();
    g_spectrumRoute = {};
}

Link::Link() = default;
Link::~Link() = default;

int MsgBoxEvent_SLAVE(const QString &Prompt, int Buttons, const QString &Title)
{
    if (AppMode != 2)
        return platform::MsgBox(Prompt, Buttons, Title);
    // In AppMode 2 the box goes through the link instead of being shown locally; an empty title is
    // passed as no title at all.
    return link().MsgBoxEvent_SLAVE(Prompt, Buttons, Title.isEmpty() ? std::nullopt : std::optional<QString>(Title));
}

void SendFFTspectrum_SLAVE(double SF, double EF, int bins, const QString &data)
{
    // An installed route takes every spectrum in place of the link; ResetLink clears it.
    if (g_spectrumRoute)
        g_spectrumRoute(SF, EF, bins, data);
    else
        link().SendFFTspectrum_SLAVE(SF, EF, bins, data);
}

void SetSpectrumRoute(SpectrumRoute route) { g_spectrumRoute = std::move(route); }

void ShowNetStatusMessage(const QString &text) { link().ShowNetStatusMessage(text); }

void Send_VoskNet_Packet(const QString &text) { link().Send_VoskNet_Packet(text); }

void UpdateComboBoxListIndex(const QString &controlName) { link().UpdateComboBoxListIndex(controlName); }

// ---------------------------------------------------------------- member conversions

namespace detail {

namespace {

// A finite number within 32 bits, to the nearest whole number (halves to the
// even neighbour).
std::optional<qint32> whole(double d)
{
    // The first test lets edge halves through to the rounding: 2147483647.5 rounds to the even
    // 2147483648.0 and fails the second test, while -2147483648.5 rounds to -2147483648.0 and is
    // kept.
    if (!std::isfinite(d) || d < -2147483648.5 || d > 2147483647.5)
        return std::nullopt;
    const double r = std::nearbyint(d);
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return qint32(r);
}

} // namespace

std::optional<double> toNumber(const JSON::Value &v)
{
    if (v.isNumber())
        return v.number();
    if (v.kind() != JSON::Kind::String)
        return std::nullopt;
    bool ok = false;
    // The C locale makes "." the decimal point whatever the system locale; surrounding blanks are
    // trimmed first, and infinity or NaN gives no number.
    const double d = QLocale::c().toDouble(vb::Trim(v.string()), &ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<bool> toBool(const JSON::Value &v)
{
    switch (v.kind()) {
    case JSON::Kind::Boolean:
        return v.boolean();
    case JSON::Kind::Integer:
    case JSON::Kind::Floating:
        return v.number() != 0;
    case JSON::Kind::String:
        try {
            // A string that vb::CBool cannot read gives no value instead of an error.
            return vb::CBool(v.string());
        } catch (const vb::VbError &) {
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

std::optional<qint32> toLong(const JSON::Value &v)
{
    // Strings count as numbers too: "2.5" gives 2 and "3.5" gives 4.
    if (const auto d = toNumber(v))
        return whole(*d);
    return std::nullopt;
}

QString bounded(const QString &text, qsizetype most)
{
    if (text.size() <= most)
        return text;
    QString cut = text.left(most);
    // Dropping a trailing high surrogate keeps a pair from being split, so the result may be one
    // unit shorter than most: "ab" plus a two-unit character, cut at 3, gives "ab".
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

std::optional<QString> toText(const JSON::Value &v)
{
    switch (v.kind()) {
    case JSON::Kind::String:
        return v.string();
    case JSON::Kind::Integer:
        return QString::number(v.integer());
    case JSON::Kind::Floating:
        // 15 significant digits keep most doubles readable back without noise digits.
        return QString::number(v.number(), 'g', 15);
    case JSON::Kind::Boolean:
        return v.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case JSON::Kind::Null:
    case JSON::Kind::Empty:
        // Null and Empty read as empty text; any other kind gives no value.
        return QString();
    default:
        return std::nullopt;
    }
}

QString framed(const JSON::ObjectPtr &packet)
{
    // A packet is sent as "R", the JSON text, then CR LF.
    return QLatin1Char('R') + JSON::ToJSONString(JSON::Value(packet)) + QLatin1String("\r\n");
}

} // namespace detail

} // namespace IPremoteSlave
