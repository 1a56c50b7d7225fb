#pragma once
#include <QWidget>

namespace platform {

// A round status lamp in a sunken two-tone rim (dark at the upper left,
// light at the lower right), filled with a Windows BGR colour: &HFFFF yellow
// (waiting), &HFF00 green (confirmed or demo), &HFF red (failed). Until the
// first colour is set the box shows only its background, like an undrawn
// picture box.
class StatusLight : public QWidget {
    Q_OBJECT
public:
    explicit StatusLight(QWidget *parent = nullptr);

    // The fill colour last drawn (0 before any drawing).
    qint32 fillColor() const { return m_fill; }
    // Draws the lamp in the given colour; the same colour again costs no
    // repaint.
    void setFillColor(qint32 bgr);
    bool isDrawn() const { return m_drawn; }
    // Outline of the lamp's face (black by default).
    qint32 foreColor() const { return m_fore; }
    void setForeColor(qint32 bgr);
    // Back to the undrawn state.
    void clear();

    int updateRequests() const { return m_updates; }

    QSize sizeHint() const override { return QSize(21, 21); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void requestUpdate();

    qint32 m_fill = 0;
    qint32 m_fore = 0;
    bool m_drawn = false;
    int m_updates = 0;
};

} // namespace platform
