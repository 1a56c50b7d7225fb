#pragma once
#include <QWidget>

#include <functional>

// Holds a window's contents at their designed size: a host made narrower
// than that cuts off the right-hand part instead of squeezing the controls;
// a larger host stretches them. The host is never lower than its contents,
// nor narrower than the least width its window gives it, so that what lies
// left of that width shows whole. Contents that come to need more room (a
// panel shown) get it at once, never at the cost of what they hold.
class ClipHost : public QWidget {
public:
    explicit ClipHost(QWidget *parent = nullptr) : QWidget(parent) {}
    // Takes the contents (re-parented to this host).
    void setContent(QWidget *content);
    // The least width, asked for whenever the window's layout is worked
    // out; without it the whole width of the contents.
    void setLeastWidth(std::function<int()> leastWidth);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QWidget *m_content = nullptr;
    std::function<int()> m_leastWidth;
};
