#pragma once
#include <QWidget>

class QToolButton;

namespace platform {

// The classic up-down control: a whole number between Min and Max that its
// two arrow buttons step by one (Increment 1). It shows no number itself; the
// dialog writes the value into the text box beside it from the Change signal.
// At an end an arrow either stays there or, with Wrap set, goes round to the
// other end.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Value() const { return m_value; }
    bool Wrap() const { return m_wrap; }
    // The value is brought into the new range (quietly).
    void setRange(int min, int max);
    void setWrap(bool wrap) { m_wrap = wrap; }
    // Moves to the value, held within Min..Max; Change follows only when the
    // value moved.
    void setValue(int value);
    // One arrow click: +1 up, -1 down.
    void stepBy(int delta);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void Change();

private:
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    bool m_wrap = false;
    QToolButton *m_up;
    QToolButton *m_down;
};

} // namespace platform
