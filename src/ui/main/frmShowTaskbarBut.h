#pragma once
#include "ui/main/LoadedOnFirstUse.h"

#include <QWidget>

// An almost empty window that gives a network station, whose main window is
// parked beyond the screen's work area, a button in the taskbar: taking the
// focus through that button brings the main window back. One instance,
// loaded on first use.
class frmShowTaskbarBut : public QWidget, public LoadedOnFirstUse<frmShowTaskbarBut> {
    Q_OBJECT
public:
    // Shown without blocking and without taking the focus, in its normal
    // state, with its left edge at the right end of the work area (a remote
    // master has paired).
    static void ShowParked();
    // Hidden (the pairing ended).
    static void HideWindow();

    // Brings the station's main window back into the work area.
    void Form_GotFocus();

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class LoadedOnFirstUse<frmShowTaskbarBut>;
    frmShowTaskbarBut();
};
