#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The communication-error prompt offered when the DF processor does not
// answer: Exit, Retry, or DEMO MODE (and, hidden, going on without a device).
// The outcome is read from DemoMode and the main window's firmware code.
class EnableDemoMode : public QDialog {
    Q_OBJECT
public:
    // Shows the prompt modally and returns when it closes. The main window,
    // when given, gets the stored demo width.
    static void QueryDemoMode(QWidget *mainWindow);

    explicit EnableDemoMode(QWidget *mainWindow, QWidget *parent = nullptr);

    // Prepares captions and the unattended countdown (network station).
    void Prepare();

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *ExitProg;
    QPushButton *OkContinue;
    QPushButton *OkDemo;
    QLabel *Picture1;
    QTimer *Timer_REZurodedu;

    // Handlers, public so the unattended countdown and tests can drive them.
    void ExitProg_Click();
    void OkContinue_Click();
    void OkDemo_Click();
    void Picture1_DblClick();
    void Timer_REZurodedu_Timer();

    int countdown() const { return m_countdown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_main;
    int m_countdown = 0;
};
