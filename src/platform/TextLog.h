#pragma once
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

class QMenu;

#include <vector>

namespace platform {

// A read-only view of text as it arrives from a device: new text goes to the
// end, only the newest characters are kept, and the view follows the end.
// CR LF, CR and LF each end a line; a line wider than the view wraps. Drawn
// with a fixed-pitch font, and only the rows in sight are drawn, so the cost
// of an update does not grow with the length of a line (a stream without
// line ends, or a hex dump, is one long line).
// Text is selected with the mouse (Shift+click moves the free end, Ctrl+A
// takes all) and copied with Ctrl+C or the context menu, line ends as they
// came. The selection stays on its characters while text arrives.
class TextLog : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextLog(QWidget *parent = nullptr);

    // The newest characters kept (at least 1).
    void setMaximumLength(int n);
    int maximumLength() const { return m_max; }

    // Adds the text at the end, drops the oldest characters beyond the
    // maximum and scrolls to the end.
    void append(const QString &text);
    void clear();
    // The characters held, line ends as they came.
    const QString &text() const { return m_text; }
    // The rows as drawn now (lines ended, long lines wrapped at the view's
    // width), for tests.
    QStringList rows() const;
    // Characters per row at the current width.
    int columns() const;

    bool hasSelection() const { return m_anchor != m_cursor; }
    QString selectedText() const;
    void selectAll();
    // The selection onto the clipboard; without one the clipboard is left
    // alone.
    void copy() const;
    // The menu the right mouse button opens (Copy, Select All); the caller
    // owns it.
    QMenu *createStandardContextMenu();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Row {
        qsizetype start;
        qsizetype length;
    };
    void relayout();
    // The grid of the text: every character one cell of the fixed-pitch
    // font, every row one line.
    int cellWidth() const;
    int lineHeight() const;
    // Drops the oldest characters beyond the maximum; the selection keeps
    // to its characters.
    void dropOldest();
    // The character position nearest to a point of the view; above the
    // first row is the start of the text, below the last its end.
    qsizetype positionAt(const QPoint &point) const;
    // Moves the free end of the selection to the point, scrolling a row
    // when the point is above or below the view.
    void dragTo(const QPoint &point);

    QString m_text;
    int m_max = 20000;
    std::vector<Row> m_rows;
    // The selection runs between these two character positions; the anchor
    // is where it began.
    qsizetype m_anchor = 0;
    qsizetype m_cursor = 0;
    bool m_selecting = false; // the left button is down in the view
};

} // namespace platform
