#pragma once
#include <QSize>

// A control whose room the window's layout takes from a set limit, not from
// its caption: the size it asks for is never more than that room, whatever
// text it is given, so a caption written from outside the program cannot
// widen or heighten the window; what does not fit is cut at the control's
// edges. Where its row or column gives it more, it still stretches. Without
// a room set it asks as its kind always does.
class RoomHolder {
public:
    virtual ~RoomHolder() = default;
    // An invalid size lifts the limit.
    virtual void setRoom(const QSize &room) = 0;
};

template <class Control>
class HeldRoom : public Control, public RoomHolder {
public:
    using Control::Control;

    void setRoom(const QSize &room) override
    {
        m_room = room;
        this->updateGeometry();
    }
    QSize sizeHint() const override { return held(Control::sizeHint()); }
    QSize minimumSizeHint() const override { return held(Control::minimumSizeHint()); }

private:
    QSize held(const QSize &asked) const { return m_room.isValid() ? asked.boundedTo(m_room) : asked; }

    QSize m_room;
};
