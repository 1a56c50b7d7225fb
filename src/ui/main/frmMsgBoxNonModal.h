#pragma once
#include "ui/main/LoadedOnFirstUse.h"

#include <QDialog>

class QLabel;
class QPushButton;

// A message box that does not block: the program goes on while it shows. One
// instance, loaded on first use; OK hides it, and the next message shows in
// the same window.
class frmMsgBoxNonModal : public QDialog, public LoadedOnFirstUse<frmMsgBoxNonModal> {
    Q_OBJECT
public:
    // Shows the text under the title, kept above other windows, and returns
    // at once. A message that arrives while one shows replaces it.
    static void ShowMessage(const QString &title, const QString &text);

    QLabel *Picture1;
    QLabel *Label_Txt;
    QLabel *Label1;
    QPushButton *OKButton;

    void OKButton_Click();

private:
    friend class LoadedOnFirstUse<frmMsgBoxNonModal>;
    frmMsgBoxNonModal();
};
