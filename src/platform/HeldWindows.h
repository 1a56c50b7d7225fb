#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {

// While it lives, the windows the program has loaded take no input from the
// operator (no press, key, wheel, shortcut, nor the close box) and show the
// busy cursor, as they stand: nothing is greyed or changed, so what a window
// reports of its controls stays as it was. A window that opens later (a box
// that must be answered) takes input as usual.
class HeldWindows : public QObject {
public:
    HeldWindows();
    ~HeldWindows() override;
    HeldWindows(const HeldWindows &) = delete;
    HeldWindows &operator=(const HeldWindows &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool held(const QObject *target, const QEvent *event) const;

    QList<QPointer<QWidget>> m_windows;
};

} // namespace platform
