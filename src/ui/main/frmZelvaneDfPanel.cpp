// The DF processor panel: buttons and lists, option groups, video gain,
// averaging and bearing offsets, and the handlers of the other panels.
#include "ui/main/frmZelvane.h"

#include "dflink/AntennaData.h"
#include "dflink/BearingDisplay.h"
#include "dflink/OpModeData.h"
#include "dflink/VYR7070State.h"
#include "net/IPremoteSlave.h"
#include "platform/ClickableLabel.h"
#include "platform/StatusLight.h"
#include "receiver/RXControl.h"
#include "settings/Globals.h"
#include "settings/ReceiverConfig.h"
#include "settings/Utilities.h"
#include "ui/main/ApplicationMode.h"
#include "ui/main/BearingCorrection.h"
#include "ui/main/CodeChanges.h"
#include "ui/main/ControlFactory.h"
#include "ui/main/Logger.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/TwinControls.h"
#include "ui/main/frmATC_Zelvane.h"
#include "ui/main/frmZelvaneInternal.h"

#include <QMenuBar>

using namespace zelvane;

// ---------------------------------------------------------------- DF buttons and lists

void frmZelvane::showDemoVectorLength()
{
    // The vector length is (68 - 51 × attenuator) / 72 × (slider / 16). With the attenuator box
    // unticked and the slider at 8 it is 68/72 × 0.5 ≈ 0.47; ticked, it is 17/72 × 0.5 ≈ 0.12.
    const double length = (68 - 51 * (VideoGain->isChecked() ? 1 : 0)) / 72.0 * (hsbVidGain->value() / 16.0);
    anggBrgDisplay->setMagnitude(length);
    Logger::MagnitudeValue = length;
    if (m_atc)
        m_atc->anggBrgDisplay->setMagnitude(length);
}

// The simulated magnitude label of both windows, by the attenuator box.
void frmZelvane::showDemoMagnitude()
{
    // This is the same 68 or 17 that scales the vector length, so the label and the vector always
    // move together.
    const QString level = QString::number(68 - (VideoGain->isChecked() ? 1 : 0) * 51);
    lblMagnitude->setText(level);
    if (m_atc)
        m_atc->lblMagnitude->setText(level);
}

// The simulated bearing the main gauge holds, on the ATC gauge and in the
// numbers of both windows.
void frmZelvane::showDemoBearing()
{
    // The bearing is read back from the main gauge, so it shows whatever HandleDemoMode or
    // optAntOrient_Click last put there.
    const float b = float(anggBrgDisplay->value());
    ApplicationMode::ShowATCBearingGauge(b);
    ApplicationMode::ShowATCBearingText(b);
    lblBearing->setText(m_clsBrgDisplay->BearingText(b));
}

void frmZelvane::cmdDFMode_Click()
{
    // The caption holds the state. "Disabl&e" means DF is on now, so any other caption switches it
    // on.
    if (cmdDFMode->text() != QLatin1String("Disabl&e")) {
        setDisplayRunning(true);
        m_clsBrgDisplay->setDFOff(false);
        cmdDFMode->setText(QStringLiteral("Disabl&e"));
        cmdDFMode->setToolTip(QStringLiteral("Disable DF operation."));
        if (DemoMode) {
            // Switching DF off blanked the simulated bearing as a live one.
            showDemoVectorLength();
            showDemoBearing();
            showDemoMagnitude();
        }
    } else {
        setDisplayRunning(false);
        m_clsBrgDisplay->setDFOff(true);
        cmdDFMode->setText(QStringLiteral("Enabl&e"));
        cmdDFMode->setToolTip(QStringLiteral("Enable normal DF operation."));
    }
    // The new mode is sent both when DF is switched on and when it is switched off.
    SendDFOperMode();
}

void frmZelvane::SendDFOperMode()
{
    // While another exchange runs, nothing is sent here.
    if (queuedWhileBusy(ActDFOperMode))
        return;
    // The device gets 1 when the caption offers enabling (DF has just been switched off) and 0
    // when DF is on.
    sendSetting([&] { m_clsVYRState->setDFOperMode(cmdDFMode->text() == QLatin1String("Enabl&e") ? 1 : 0); },
                QStringLiteral("confirm DF On/Off setting"));
}

void frmZelvane::cboAntBand_Click()
{
    const int index = cboAntBand->currentIndex();
    IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("cboAntBand"));
    m_clsAntennaData->setSelBandIndex(index);
    // The out-of-band message appears only when events are not suppressed, the hold is set and the
    // receiver frequency lies outside the chosen band.
    if (!SuppressCtlEvents && antRangeCheckHold() && !m_rxControl->FreqInAntBand(index, CurF))
        Utilities::ShowStatusMsg(19);
    // The suppression is cleared here, so one suppression covers only one click.
    SuppressCtlEvents = false;

    if (queuedWhileBusy(ActAntBand))
        return;
    // The device numbers bands from 1, so list index 0 is sent as 1.
    sendSetting([&] { m_clsVYRState->setAntBand(cboAntBand->currentIndex() + 1); },
                QStringLiteral("confirm Antenna Band setting"));
}

// Focus arms the range check at the click that follows, so it applies to a band the operator
// picks.
void frmZelvane::cboAntBand_GotFocus() { setAntRangeCheckHold(true); }

void frmZelvane::cboAntType_Click()
{
    const char *place = "'cboAntType_Click' of Form 'frmZelvane'";
    // Each step is wrapped on its own, so a failing step is skipped and the later steps still run.
    const auto statement = [place](auto &&body) { skipOnError(place, body); };
    statement([&] { IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("cboAntType")); });
    statement([&] { m_clsAntennaData->setSelAntIndex(cboAntType->currentIndex()); });
    statement([&] {
        QStringList bands;
        for (int i = 0; i < m_clsAntennaData->BandCount(); ++i)
            bands << m_clsAntennaData->BandDescr(i);
        CodeChange::fillList(cboAntBand, bands);
    });
    statement([&] { chooseAntBand(); });
    statement([&] { m_clsAntennaData->setSelBandIndex(cboAntBand->currentIndex()); });
    // If no band is selected after choosing one, the first band is selected. The click handler
    // runs only when setListIndex reports that it changed the selection.
    statement([&] {
        if (cboAntBand->currentIndex() < 0 && CodeChange::setListIndex(cboAntBand, 0))
            cboAntBand_Click();
    });
}

void frmZelvane::cmdAntChk_Click()
{
    // The query is a device exchange like any other: not while another one
    // runs (its replies would be taken for this one's), but as soon as it has
    // ended, as any other DF control the operator uses meanwhile; not while
    // closing.
    if (IsClosing || queuedWhileBusy(ActAntCheck))
        return;
    // The device is marked busy for the query, and the progress flag is cleared once the reply has
    // been read.
    SetBusy();
    QString name;
    int count = 0;
    QStringList bands;
    m_clsVYRState->GetAntBands(name, count, bands);
    m_blnCommandInProgress = false;

    // The name "UNKANT" marks an unknown antenna. In that case the stored data is reset and the
    // first antenna is selected.
    if (name != QLatin1String("UNKANT")) {
        m_clsAntennaData->SetKnownData(name, count, bands);
    } else {
        m_clsAntennaData->setKnownData(false);
        m_clsAntennaData->InitData();
        m_clsAntennaData->setSelAntIndex(0);
    }
    // In both cases the band goes back to the first one before the lists are refilled.
    m_clsAntennaData->setSelBandIndex(0);
    FillAntTypeList();
    chooseAntBand();
}

void frmZelvane::chooseAntBand()
{
    // With the radio off, the first band is used. With it on, CheckAntennaRange picks the band
    // from the receiver frequency.
    if (!RadioOn) {
        if (CodeChange::setListIndex(cboAntBand, 0))
            cboAntBand_Click();
    } else {
        m_rxControl->CheckAntennaRange(); // the band of the receiver frequency
    }
}

void frmZelvane::cboOpMode_Click()
{
    const int m = cboOpMode->currentIndex();
    IPremoteSlave::UpdateComboBoxListIndex(QStringLiteral("cboOpMode"));
    // The mode data is updated before the busy test, so the axis tones and integration time sent
    // below match the selected mode.
    m_clsOpModeData->setSelOpMode(m);
    if (!queuedWhileBusy(ActOpMode))
        sendSetting(
            [&] {
                m_clsVYRState->setDFMode(m);
                m_clsVYRState->setAxisTones(m_clsOpModeData->AxisTones(m));
                m_clsVYRState->setIntegTime(m_clsOpModeData->IntegTime(m));
            },
            QStringLiteral("confirm Operating Mode settings"));
    // RadioOpModeChg is set to "0" by the focus handler. Focus goes back to the list only after
    // such a focus, and only while the window is shown.
    if (RadioOpModeChg->text() == QLatin1String("0") && isVisible())
        cboOpMode->setFocus();
}

void frmZelvane::cboOpMode_GotFocus() { RadioOpModeChg->setText(QStringLiteral("0")); }

// The caption decides the new state, because it shows what the next click does.
void frmZelvane::cmdFreeze_Click() { setDisplayRunning(cmdFreeze->text() != TwinControls::freezeCaption(true)); }

void frmZelvane::setDisplayRunning(bool runs)
{
    m_clsBrgDisplay->setEnabled(runs);
    // DF on and off start and stop the display as well: the button says
    // what its next click does, not what it did last.
    TwinControls::showFreeze(cmdFreeze, runs);
    if (m_atc)
        TwinControls::showFreeze(m_atc->cmdFreeze, runs);
}

void frmZelvane::cmdSpeed_Click()
{
    // Normal speed is chosen when the button shows the speedCaption(false) caption.
    m_blnNormBearingSpeed = cmdSpeed->text() == TwinControls::speedCaption(false);
    showSpeedButtons(m_blnNormBearingSpeed);
}

void frmZelvane::cmdGetStatus_Click()
{
    if (queuedWhileBusy(ActStatus))
        return;
    SetBusy();
    // Unlike the other setting buttons, this one reads the status right away through
    // CompleteCommand rather than sending a setting.
    CompleteCommand(QStringLiteral("read VYR-7070 status"), false);
}

void frmZelvane::cmdFineTune()
{
    // Taken before the busy test: a queued fine tune sends the value of the
    // frequency at its replay.
    m_intFineTuneNow = m_rxControl->FTValue(CurF);
    // In cmdFineTune the value is stored in a member before the busy test, so it is kept even when
    // the send is deferred.
    if (queuedWhileBusy(ActFineTune))
        return;
    sendSetting([&] { m_clsVYRState->setFineTune(m_intFineTuneNow); }, QStringLiteral("confirm Fine Tune setting"));
}

// ---------------------------------------------------------------- option groups

void frmZelvane::optBandwidth_Click(int Index)
{
    if (queuedWhileBusy(ActBandwidth))
        return;
    sendSetting([&] { m_clsVYRState->setIFBandwidth(Index); }, QStringLiteral("confirm IF Bandwidth setting"));
}

void frmZelvane::optTrackHold_Click(int Index)
{
    if (queuedWhileBusy(ActTrackHold))
        return;
    // The ATC window is updated through atcQuiet before the setting goes out.
    atcQuiet([Index](frmATC_Zelvane &a) { CodeChange::setChecked(a.optTrackHold.value(Index), true); });
    sendSetting([&] { m_clsVYRState->setTrackHold(Index); }, QStringLiteral("confirm Track & Hold setting"));
}

void frmZelvane::hsbVidGain_Change()
{
    const int value = hsbVidGain->value();
    // In demo mode nothing is sent to the device. Only the simulated vector and the ATC slider
    // change.
    if (DemoMode) {
        showDemoVectorLength();
        atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
        return;
    }
    if (queuedWhileBusy(ActVideoGain))
        return;
    atcQuiet([value](frmATC_Zelvane &a) { CodeChange::setValue(a.hsbVidGain, value); });
    sendSetting([&] { m_clsVYRState->setVideoSliderGain(value); }, QStringLiteral("confirm Video Gain setting"));
}

void frmZelvane::VideoGain_Click()
{
    const bool ticked = VideoGain->isChecked();
    // Demo mode redraws both the vector and the magnitude label, since both depend on the box.
    if (DemoMode) {
        showDemoVectorLength();
        showDemoMagnitude();
        atcQuiet([ticked](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, ticked); });
        return;
    }
    if (queuedWhileBusy(ActVideoAtten))
        return;
    atcQuiet([ticked](frmATC_Zelvane &a) { CodeChange::setChecked(a.VideoGain, ticked); });
    // A ticked box sends 0 and an unticked box sends 1.
    sendSetting([&] { m_clsVYRState->setVideoGain(ticked ? 0 : 1); },
                QStringLiteral("confirm Video Attenuator Low/High Gain setting"));
}

void frmZelvane::optMeterType_Click(int Index)
{
    atcQuiet([Index](frmATC_Zelvane &a) { CodeChange::setChecked(a.optMeterType.value(Index), true); });
    m_clsBrgDisplay->setMeterType(Index);
    m_clsVYRState->setMeterType(Index);
    if (DemoMode) {
        // Index 0 puts the needle at 7.5 and index 1 at 5.0, the same values HandleDemoMode uses
        // for the meter type.
        const double needle = 7.5 - 2.5 * Index;
        anggMeter->setValue(needle);
        if (m_atc)
            m_atc->anggMeter->setValue(needle);
    }
}

void frmZelvane::setDialFaceFromCompass()
{
    // The relative face is used only when RelMode is 1 and the two low bits of Compass are 0 or 1.
    // For example, Compass 5 gives 5 & 3 = 1, so the 180° face is shown; Compass 6 gives 2, so the
    // 360° face is shown.
    const bool relative = m_clsBrgDisplay->RelMode() == 1 && (m_clsBrgDisplay->Compass() & 3) <= 1;
    anggBrgDisplay->setDialFace(relative ? ImageBearingBackground180 : ImageBearingBackground360);
}

void frmZelvane::optCompass_Click(int Index)
{
    if (allEnabled(optCompass)) {
        // The compass value is Index + 4, so index 0 becomes 4 and index 1 becomes 5.
        m_clsBrgDisplay->setCompass(Index + 4);
        setDialFaceFromCompass();
    }
    if (DemoMode)
        showDemoBearing();
}

void frmZelvane::optAntOrient_Click(int Index)
{
    if (DemoMode) {
        // Index 0 gives 45° and index 1 gives 315°.
        anggBrgDisplay->setValue(Index * 270 + 45);
        Logger::BearingValue = Index * 270 + 45;
        showDemoBearing();
    }
    if (allEnabled(optAntOrient))
        m_clsBrgDisplay->setAntOrient(Index + 2);
    // Averaging is sent again only when an averaging time is set.
    if (m_intAveTime != 0)
        SendAveraging();
}

// ---------------------------------------------------------------- averaging and offsets

void frmZelvane::NewAveTime(int &new_ave_time)
{
    // 0.1 to 0.4 s are no averaging time: nothing takes them, so nothing
    // keeps them either.
    if (new_ave_time > 0 && new_ave_time < 5)
        return;
    m_intAveTime = new_ave_time;
    SendAveraging();
}

void frmZelvane::SendAveraging()
{
    const int v = m_intAveTime;
    // Values from 1 to 4 are refused here as well, because SendAveraging can also be called
    // directly with the stored value.
    if (v > 0 && v < 5)
        return;
    lblAvg->setText(averagingCaption(v));
    m_clsBrgDisplay->setInterval(v);
    // At this point v is either 0 or at least 5, so averaging is on exactly when a time is set.
    const bool on = v >= 1;
    // The device is contacted only when its averaging state would actually change.
    if (m_clsVYRState->Averaging() == on)
        return;
    if (queuedWhileBusy(ActAveraging))
        return;
    sendSetting([&] { m_clsVYRState->setAveraging(on); }, QString());
}

void frmZelvane::BrgOffsetChange(int &new_up_down_value)
{
    m_intBrgOffset = new_up_down_value;
    SendBearingOffset();
}

void frmZelvane::SendBearingOffset()
{
    // The caption shows the offset as it was typed, not the value reduced to one turn.
    lblBearingOffset->setText(offsetCaption(m_intBrgOffset));
    // The offset as typed may be several turns either way; the bearing path
    // takes it within one turn.
    m_clsVYRState->setBrgOffset(BearingCorrection::OneTurn(m_intBrgOffset));
}

void frmZelvane::CorrectBearingOffset(float bearing, float &result)
{
    // The correction uses the offset of the band selected in the list, which AntennaData gives in
    // tenths.
    result = BearingCorrection::Offset(m_clsAntennaData->BandOffsetTenths(cboAntBand->currentIndex()), bearing);
}

void frmZelvane::CorrectUserBearingOffset(float bearing, float &result)
{
    // The offset used here is the one stored in the device state, which was already reduced to one
    // turn when it was sent.
    result = BearingCorrection::Offset(m_clsVYRState->BrgOffset(), bearing);
}
