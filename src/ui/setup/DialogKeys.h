#pragma once
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QDialog;
class QLineEdit;
class QWidget;

// The keyboard of the setup dialogs' one-value text boxes. Taking the focus
// keeps the text (the box's Tag) and selects it; Esc brings the Tag text
// back, and where the box holds it already Esc is the dialog's (its Cancel),
// as from any other control; Enter runs the box's Enter action (validate, or
// press OK); of the printable characters only the allowed ones, "." (and the
// locale's decimal separator) and Backspace can be typed (editing keys,
// shortcuts and pasting pass); Up and Down step the value; leaving the box
// for another control of its dialog validates it (a validation that can
// refuse the text is skipped on the way to the Cancel button, which writes
// nothing). Each of these keys is swallowed, so the dialog never sees Enter
// from a box.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    struct Rules {
        QString allowed;                 // typed characters allowed besides the decimal keys and Backspace
        std::function<void()> enter;     // Enter (Return or the keypad's Enter)
        std::function<void(int)> step;   // Up +1, Down -1; empty: the keys keep their own meaning
        std::function<void()> validate;  // leaving the box
        bool anyCharacter = false;       // every typed character passes (a name)
        // The validation can refuse the text and keep the focus in the box:
        // the way to the dialog's Cancel button skips it (Cancel writes
        // nothing, and must not be kept from doing so).
        bool canRefuse = false;
    };

    // Puts the rules on a box: `box` takes the focus and the keys (a line
    // edit, or an editable combo box), `edit` holds its text. The rules live
    // as long as the box.
    static DialogKeys *attach(QWidget *box, QLineEdit *edit, Rules rules);

    QString tag() const { return m_tag; }
    // What taking the focus does: Tag = the text, and the text selected.
    void keepAndSelect();
    // The end of a validation that has written the normalised text: the
    // caret goes to the end and Tag takes the text.
    void settle();
    // Esc: the Tag text comes back.
    void restore();
    // A validation that fails keeps the focus in the box: the box takes it
    // back and keeps its Tag, the text of the last valid value, for Esc to
    // bring back.
    void holdFocus();

    // Esc and Enter outside the boxes: Esc does what `cancel` does (with no
    // Cancel button, what the close box does); Enter presses the push button
    // that has the focus and nothing else, never an option or a check box.
    static void plainDialog(QDialog *dialog, QAbstractButton *cancel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogKeys(QWidget *box, QLineEdit *edit, Rules rules);
    bool typedKey(class QKeyEvent *key);

    QWidget *m_box;
    QLineEdit *m_edit;
    Rules m_rules;
    QString m_tag;
    // The focus comes back to the box (after a failed validation, or with
    // its window after another was active): no new Tag.
    bool m_comingBack = false;
};
