#pragma once
#include <QWidget>

// Holds a window's contents at their designed size: a host made narrower or
// lower than that cuts off the right-hand and bottom part instead of
// squeezing the controls; a larger host stretches them. Contents that come
// to need more room (a panel shown) get it at once, never at the cost of
// what they hold.
class ClipHost : public QWidget {
public:
    explicit ClipHost(QWidget *parent = nullptr) : QWidget(parent) {}
    // Takes the contents (re-parented to this host).
    void setContent(QWidget *content);
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QWidget *m_content = nullptr;
};
