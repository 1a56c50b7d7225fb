#pragma once
#include "ui/main/LoadedOnFirstUse.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// "About Current Hardware": the versions of the program, the DF processor
// and the receiver, and a button that starts a system information tool.
// One instance, loaded on first use; OK hides it until it is shown again.
//
// Each showing asks the DF processor for its model once, as one DF command:
// only while no other DF command runs, the receiver is not being relayed and
// the program is not closing (until then the question waits), and with the
// DF command path held busy while the answer is awaited. Then a receiver
// status query is queued, whose reply fills the receiver line while the
// window shows.
class frmAboutHardware : public QDialog, public LoadedOnFirstUse<frmAboutHardware> {
    Q_OBJECT
public:
    // Help, About Hardware: shown without blocking.
    static void ShowHardware();
    // The receiver's status reply, as the caption of the receiver line; only
    // while the window shows. Doubled ampersands stand for one.
    static void SetRadioVersionData(const QString &caption);

    // Starts the system information tool, or says it is unavailable.
    void StartSysInfo();
    // Reads a value of the registry: text as stored, a 32-bit number as
    // "&h" and the hexadecimal of its bytes from the last to the first. False
    // (and an empty value) when the key or the value is missing.
    static bool GetKeyValue(qint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    // The system information tool of this platform, found on the program
    // path (empty when there is none).
    static QString SystemInformationTool();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *SoftVersion;
    QLabel *SoftVersionData;
    QLabel *VYRVersion;
    QLabel *VYRVersionData;
    QLabel *RadioVersion;
    QLabel *RadioVersionData;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;

    void cmdOK_Click();
    void cmdSysInfo_Click();
    // The model question of this showing is still to be asked.
    bool modelQueryDue() const { return m_queryDue; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class LoadedOnFirstUse<frmAboutHardware>;
    frmAboutHardware();
    void Form_Load();
    void askModelWhenIdle();
    void askModel();

    QTimer *m_queryTimer;
    bool m_queryDue = false;
    bool m_asking = false;
};
