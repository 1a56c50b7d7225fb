#include "ui/setup/DialogKeys.h"

#include "settings/VbRules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Esc and Enter that reach the dialog itself (from a button, option or check
// box, a list or a free text box). Esc is the Cancel button, or the close box
// where there is none; Enter presses a push button that has the focus and
// nothing else, so an option or a check box never changes by it.
class PlainDialogKeys : public QObject {
public:
    PlainDialogKeys(QDialog *dialog, QAbstractButton *cancel) : QObject(dialog), m_dialog(dialog), m_cancel(cancel) {}

    QAbstractButton *cancel() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            if (!m_cancel)
                m_dialog->close();
            else if (m_cancel->isEnabled())
                m_cancel->click();
            return true;
        }
        if (isEnter(key)) {
            if (auto *b = qobject_cast<QPushButton *>(QApplication::focusWidget()); b && b->isEnabled() && b->window() == m_dialog)
                b->click();
            return true;
        }
        return false;
    }

private:
    QDialog *m_dialog;
    QPointer<QAbstractButton> m_cancel;
};

} // namespace

DialogKeys::DialogKeys(QWidget *box, QLineEdit *edit, Rules rules)
    : QObject(box), m_box(box), m_edit(edit), m_rules(std::move(rules))
{
    m_tag = m_edit->text();
}

DialogKeys *DialogKeys::attach(QWidget *box, QLineEdit *edit, Rules rules)
{
    auto *keys = new DialogKeys(box, edit, std::move(rules));
    box->installEventFilter(keys);
    return keys;
}

void DialogKeys::keepAndSelect()
{
    m_tag = m_edit->text();
    m_edit->selectAll();
}

void DialogKeys::settle()
{
    m_edit->setCursorPosition(int(m_edit->text().size()));
    m_tag = m_edit->text();
}

void DialogKeys::restore() { m_edit->setText(m_tag); }

void DialogKeys::holdFocus()
{
    m_comingBack = true;
    m_box->setFocus(Qt::OtherFocusReason);
    // With its window active the focus is back now (or never left, after
    // Enter); otherwise it comes back with the window.
    if (m_box->hasFocus())
        m_comingBack = false;
}

void DialogKeys::plainDialog(QDialog *dialog, QAbstractButton *cancel)
{
    dialog->installEventFilter(new PlainDialogKeys(dialog, cancel));
}

bool DialogKeys::typedKey(QKeyEvent *key)
{
    const int k = key->key();
    if (k == Qt::Key_Escape) {
        if (m_edit->text() != m_tag) {
            restore();
            return true;
        }
        // Nothing to bring back: Esc is the dialog's, as from any other of
        // its controls.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, key->modifiers());
        QCoreApplication::sendEvent(m_box->window(), &esc);
        return true;
    }
    if (isEnter(k)) {
        if (m_rules.enter)
            m_rules.enter();
        return true;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && m_rules.step) {
        m_rules.step(k == Qt::Key_Up ? 1 : -1);
        return true;
    }
    // Printable characters only; Backspace, Delete, the arrows and the
    // Ctrl shortcuts (pasting included) bring no printable text.
    const QString text = key->text();
    if (m_rules.anyCharacter || text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // The locale's decimal separator is the decimal key as much as "." is:
    // the boxes read either as the decimal point.
    const QString separator = vb::DecimalSeparator();
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (c != QLatin1Char('.') && !m_rules.allowed.contains(c) && !(separator.size() == 1 && c == separator[0]))
            return true;
    }
    return false;
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return typedKey(static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn: {
        // The focus taken from another control; coming back with the window
        // (the box had it when another window became active, a message box
        // among them) or after a failed validation, the box keeps its Tag.
        const bool back = m_comingBack;
        m_comingBack = false;
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason && !back)
            keepAndSelect();
        break;
    }
    case QEvent::FocusOut: {
        // Leaving for another control of the dialog, not a switch of windows
        // or a drop-down list; a dialog being hidden or destroyed validates
        // nothing. A validation that can refuse the text would keep the
        // operator from Cancel, which writes nothing: it waits for another
        // control.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
        if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) {
            m_comingBack = true;
            break;
        }
        bool toCancel = false;
        if (m_rules.canRefuse)
            for (const QObject *o : m_box->window()->children())
                if (const auto *plain = dynamic_cast<const PlainDialogKeys *>(o); plain && plain->cancel())
                    toCancel = QApplication::focusWidget() == plain->cancel();
        if (m_box->window()->isVisible() && m_rules.validate && !toCancel)
            m_rules.validate();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
