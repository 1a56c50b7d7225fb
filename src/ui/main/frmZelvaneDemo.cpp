// Demo mode and the synthetic station lines: the simulated display, the
// simulated bearing lines and spectra a demo station sends to its masters,
// and the stay-alive line with the fixed position.
#include "ui/main/frmZelvane.h"

#include "net/IPremoteSlave.h"
#include "net/Net.h"
#include "platform/AngularGauge.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/SettingsLoad.h"
#include "settings/Store.h"
#include "settings/Utilities.h"
#include "settings/VbRules.h"
#include "ui/main/Logger.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvaneInternal.h"

#include <cmath>

using namespace zelvane;

namespace {

// One character per bin, the level as its code; sent one after the other.
const QString DemoSpectra[5] = {
    QStringLiteral(")')'.QYTD0%(')('>ALYXEF-+9<<)KEOdWIH5+1)*)()iS.*()6<.++3_f_W0'2E>4)=,0EC0.)(,TN_nKRO)$%A**-,VR+'*(>LHG40+>BCYRHHG,-11,OOUhPAF)-=B2.RL9cFQQ0*<6-0VT^fIRQ26E:7100,"),
    QStringLiteral(",(('&MXU3%$%#-'&C@7Z[BG(++>74JHQd]OH4,,-)(*2KiN.+'89*+*8Zf]4(,-7BC+>-0BE+*)+0URkjGPN')(A'-,2N]-+)CQ+E,@:,B@LSXLI@1)1(*LPFiXGF*-:@92OHXP<UT+46:01WQZgQRK,8I0800.."),
    QStringLiteral("+*(#&?]N;*')&0)&?AE^CEE)(>0>0LJScZEJ0+-)+*.?`fH.('(84+*+<[eU++.G4(*?);B:,),)0UNfhKQP+'(A+++54WH-*0EII7;-+ECYVQMIB+-.++ONDhXGF++F<,2NHIaQTR*+=3*.UMbdVTQ,5F8801--"),
    QStringLiteral("&&'(%:U[P.%(((()ADM^LCF++<3<1KMTfSFG+-0-'(*-IiJ0)%*50*));_eV0,+@A;*?):F2)+*.0PLgb;QP)()A+..4T[-','<N8;=;-FDCWOAJG,01--SQIfUHE)0?B60QOMcUSU3*87-.VPKjXQO.<C<90.02"),
    QStringLiteral("+&%*&'P]W7')*'%(CE,O^FF(*09=0LKXbWGH-.-+-'(0JkM+)(;47-+0JdeI-,'=C>+?*5C:-,,,-UNfhINO+('A++*5ZL,*+(.MC<?00?D?QYHI>-(0.+PPIiWDE-5AE,4QIQaNSR,-3@,0VSccdRO3<DA9010,"),
};

// Degrees and minutes of one coordinate: the sign, the whole degrees in the
// given number of digits, the minutes with two whole digits and four
// decimals (cut, not rounded).
QString coordinate(double value, int degreeDigits)
{
    using Utilities::FormatDot;
    const QString a = FormatDot(std::fabs(value), QStringLiteral("000.0000000000000"));
    const QString sign = value < 0 ? QStringLiteral("-") : QStringLiteral("+");
    const QString degrees = degreeDigits == 2 ? vb::Mid(a, 2, 2) : vb::Mid(a, 1, 3);
    const QString minutes = vb::Left(FormatDot(vb::Val(vb::Mid(a, 4) + QLatin1Char('0')) * 60, QStringLiteral("00.0000000000000")), 7);
    return sign + degrees + minutes;
}

} // namespace

QString frmZelvane::DemoBearingLine(float bearing, float magnitude)
{
    const float k = float(std::atan(1.0) * 8); // 2 pi, single precision
    const float angle = bearing * k / 360.0f;
    const qint16 x = vb::CInt(double(magnitude) * (std::sin(double(angle)) * 2047) + 2048);
    const qint16 y = vb::CInt(double(magnitude) * (std::cos(double(angle)) * 2047) + 2048);
    return QStringLiteral("B") + vb::Format(x, QStringLiteral("0000")) + vb::Format(y, QStringLiteral("0000"))
        + QStringLiteral("S70999n\r\n");
}

QString frmZelvane::StayAliveLine(double latitude, double longitude)
{
    QString position = coordinate(latitude, 2) + coordinate(longitude, 3);
    position.remove(QLatin1Char('.'));
    return QStringLiteral("D") + position + QStringLiteral("G") + QStringLiteral("E23012406000000.0A00000.0000.0000.0E")
        + QStringLiteral("\r\n");
}

const QString &frmZelvane::DemoSpectrum(int index) { return DemoSpectra[qBound(0, index, 4)]; }

void frmZelvane::HandleDemoMode()
{
    if (!DemoMode)
        return;
    // 1. The attenuator is off in the simulation.
    if (VideoGain->isChecked()) {
        VideoGain->setChecked(false);
        VideoGain_Click();
    }
    atcQuiet([](frmATC_Zelvane &atc) { atc.VideoGain->setChecked(false); });

    // 2. Vector length from the video gain.
    showDemoVectorLength();

    // 3. A fixed bearing, by the antenna's orientation, with the user offset.
    float bearing = optAntOrient.value(1)->isChecked() ? 315.0f : 45.0f;
    float corrected = bearing;
    CorrectUserBearingOffset(bearing, corrected);
    anggBrgDisplay->setValue(corrected);
    Logger::BearingValue = corrected;

    // 4. On the ATC gauge, and in numbers, relative or as a compass bearing.
    showDemoBearing();

    // 5.-7. Compass, meter, magnitude and supply voltage.
    CompassOn->setVisible(false);
    const bool tune = optMeterType.value(1)->isChecked();
    const double needle = 7.5 - 2.5 * (tune ? 1 : 0);
    anggMeter->setValue(needle);
    if (m_atc)
        m_atc->anggMeter->setValue(needle);
    if (!tune)
        Logger::SMeterValue = vb::CInt(needle * 10);
    showDemoMagnitude();
    lblVoltage->setText(QStringLiteral("13.8"));
    if (m_atc)
        m_atc->lblVoltage->setText(QStringLiteral("13.8"));

    // 8.
    Utilities::ShowStatusMsg(22);
}

void frmZelvane::tmrDemoUDP_Timer()
{
    if (!DemoMode)
        return;
    skipOnError("'tmrDemoUDP_Timer' of Form 'frmZelvane'", [this] {
        Net::FowardVYRpacketToNet(DemoBearingLine(float(anggBrgDisplay->value()), float(anggBrgDisplay->magnitude())));
    });
}

void frmZelvane::demoSpectrumTick()
{
    skipOnError("'tmrFFTupdate_Timer' of Form 'frmZelvane'", [this] {
        const double v = double(vb::CLng(FFTspanF_Slider->value()));
        const double sf = CurF - v / 20, ef = v / 20 + CurF;
        IPremoteSlave::SendFFTspectrum_SLAVE(sf, ef, 160, DemoSpectrum(m_demoSpectrum));
        m_demoSpectrum = (m_demoSpectrum + 1) % 5;
    });
}

void frmZelvane::UDP_StayAlive_Timer()
{
    skipOnError("'UDP_StayAlive_Timer' of Form 'frmZelvane'", [] { Net::FowardVYRpacketToNet(StayAliveLine(FixedLat, FixedLon)); });
}

void frmZelvane::StartDemoMode()
{
    // As at the start-up in demo mode: no status timer and no data-rate
    // watch, which would blank the simulated display with "No Signal".
    tmrCheckStatus->stop();
    tmrCheckDataRate->stop();
    HandleDemoMode();
    tmrDemoUDP->start();
    tmrFFTupdate->start();
}
