#pragma once
#include <QDialog>
#include <QPointer>

#include <functional>

class QGroupBox;
class QPushButton;

// A dialog that the main window shows without making it modal, one at a
// time: loaded on first use, shown again by the next opening without a new
// load, and released by its own Unload (the window's close box unloads it
// too, without a change).
class ModelessDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog in front, active.
    void showInFront();
    bool isUnloaded() const { return m_unloaded; }

    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    explicit ModelessDialog(QWidget *parent);
    // The dialog's one frame over its OK and Cancel buttons, at a fixed
    // size, with the dialogs' own Esc and Enter; the buttons run the
    // handlers.
    void layOut(QGroupBox *frame, std::function<void()> ok, std::function<void()> cancel);
    // Hides the dialog and releases it once the running event has ended;
    // from then on it counts as not loaded.
    void Unload();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_unloaded = false;
};

class frmZelvane;

// The program's one modeless dialog of the kind D, made for the main window
// and loaded (D::Form_Load) on first use.
template <class D>
class MainWindowDialog : public ModelessDialog {
public:
    static D &Instance(frmZelvane &main)
    {
        if (!Loaded()) {
            s_dialog = new D(main);
            s_dialog->Form_Load();
        }
        return *s_dialog;
    }
    // The dialog while it is loaded, else nullptr.
    static D *Loaded() { return s_dialog && !s_dialog->isUnloaded() ? s_dialog.data() : nullptr; }
    // An opening: shows the dialog, loading it first when it is not loaded.
    static void ShowModeless(frmZelvane &main) { Instance(main).showInFront(); }

protected:
    using ModelessDialog::ModelessDialog;

private:
    static inline QPointer<D> s_dialog;
};
