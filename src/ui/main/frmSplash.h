#pragma once
#include "ui/main/LoadedOnFirstUse.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The start-up splash, which is also the About box. One instance, loaded on
// first use and unloaded after each showing.
//
// While it shows during the start-up, Esc ends the program at once (checked
// every 20 ms); as the About box it waits for OK and Esc does nothing.
class frmSplash : public QDialog, public LoadedOnFirstUse<frmSplash> {
    Q_OBJECT
public:
    // Shown without blocking while the program comes up, with the wait
    // notice, the hourglass and the Esc check.
    static void ShowWait();
    // Shown modally with its OK button (Help, About); unloaded when closed.
    static void ShowAbout();

    // "Version major.minor.revision" of the program.
    static QString VersionText();

    QFrame *fraAbout;
    QLabel *imgLogo;
    QLabel *lblProductName;
    QLabel *lblVersion;
    QLabel *lblProductDescr;
    QLabel *lblPlatform;
    QLabel *lblCompany;
    QLabel *lblInitializing;
    QPushButton *cmdOK;
    QTimer *CaptureKeyboard; // 20 ms, off until ShowWait

    void CaptureKeyboard_Timer();
    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class LoadedOnFirstUse<frmSplash>;
    frmSplash();
    void Form_Load();
};
