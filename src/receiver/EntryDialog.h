#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QKeyEvent;
class RXControl;

// The receiver's small entry dialogs: one text box with a label, OK and
// Cancel, shown without being modal. An opening fills the box, focuses it
// and selects its whole text. Enter in the box runs the dialog's OK; other
// typed characters reach the box only when the dialog's key rule lets them
// (as key codes: Backspace 8, printable characters their code); editing
// keys pass. Cancel and Esc close it.
class EntryDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *Label = nullptr;
    QLineEdit *Box = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

    // Shows the dialog in front with the text in its box, focused and
    // wholly selected.
    void openWith(const QString &text);
    // What OK does.
    virtual void OK_Click() = 0;

protected:
    // The label beside the box, or above it (a long prompt).
    EntryDialog(RXControl &rx, const QString &caption, const QString &labelName, const QString &boxName, bool labelAbove, QWidget *parent);
    // Whether a typed character (its key code) may reach the box.
    virtual bool keyPasses(int code) const = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    RXControl &m_rx;

private:
    bool typed(QKeyEvent *key);
};
