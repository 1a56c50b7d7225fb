#pragma once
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
class frmSplash : public QDialog {
    Q_OBJECT
public:
    // The instance, loaded (not shown) when there is none.
    static frmSplash &instance();
    static bool isLoaded();
    // Unloads the instance (nothing when none is loaded).
    static void Unload();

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
    frmSplash();
    void Form_Load();
};
