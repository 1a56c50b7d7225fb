#pragma once
#include <QLabel>

namespace platform {

// A label that reports mouse presses, clicks and double clicks, as the
// classic label control does (status line, channel number, frequency,
// averaging and offset labels are clicked by the operator). As that control,
// it shows its text as it is: no markup is read from it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget *parent = nullptr) : QLabel(parent) { setTextFormat(Qt::PlainText); }
    explicit ClickableLabel(const QString &text, QWidget *parent = nullptr) : QLabel(text, parent) { setTextFormat(Qt::PlainText); }

signals:
    void mouseDown(Qt::MouseButton button);
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace platform
