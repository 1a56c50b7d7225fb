/*
 * Before a Tab or Shift+Tab press moves the focus, an application-wide event filter resets the Tab
 * stops of the option buttons in the window of the widget that gets the key. Each group's checked
 * option is then the only one Tab lands on. keepTabOnSelectedOptions installs that filter once,
 * and setOptionTabStops does the work on each such key press.
 */
#include "platform/OptionTabStops.h"

#include <QCoreApplication>
#include <QButtonGroup>
#include <QHash>
#include <QKeyEvent>
#include <QList>
#include <QRadioButton>
#include <QWidget>

namespace platform {

namespace {

// Each group's selected option becomes its one Tab stop.
void setOptionTabStops(QWidget *window)
{
    // A group: the options of one exclusive button group, or the
    // auto-exclusive options of one parent (as Qt groups them).
    QHash<const QObject *, QList<QRadioButton *>> groups;
    for (QRadioButton *r : window->findChildren<QRadioButton *>()) {
        // findChildren also finds options inside child windows parented to this one; those wait
        // for a Tab in their own window.
        if (r->window() != window)
            continue;
        if (const QButtonGroup *g = r->group()) {
            if (g->exclusive())
                groups[g] << r;
        } else if (r->autoExclusive()) {
            // Options without a button group are grouped by their parent, as Qt makes
            // auto-exclusive buttons exclusive among siblings.
            groups[r->parent()] << r;
        }
    }
    for (const QList<QRadioButton *> &options : std::as_const(groups)) {
        const QRadioButton *selected = nullptr;
        // A checked option that is disabled or hidden cannot take the focus, so it does not count
        // as selected.
        for (const QRadioButton *r : options)
            if (r->isChecked() && r->isEnabled() && r->isVisibleTo(window))
                selected = r;
        for (QRadioButton *r : options) {
            const Qt::FocusPolicy policy = r->focusPolicy();
            // With no usable selected option every option gets TabFocus added, so the group stays
            // reachable. Otherwise only the selected one keeps it. Other policy bits are kept, so
            // a click still focuses any option.
            r->setFocusPolicy(!selected || r == selected ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }
}

class TabWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Ctrl+Tab and Alt+Tab are left alone.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                setOptionTabStops(static_cast<QWidget *>(watched)->window());
        }
        // The event is never consumed: Qt's own handling still moves the focus, now over the
        // adjusted policies.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepTabOnSelectedOptions()
{
    static TabWatch *watch = nullptr;
    // Without an application there is nothing to watch yet, and a later call tries again.
    if (watch || !QCoreApplication::instance())
        return;
    // Parented to the application, so it lives as long as the application.
    watch = new TabWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
}

} // namespace platform
