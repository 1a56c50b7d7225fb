#pragma once
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

// A read-only view of text as it arrives from a device: new text goes to the
// end, only the newest characters are kept, and the view follows the end.
// CR LF, CR and LF each end a line; a line wider than the view wraps. Drawn
// with a fixed-pitch font, and only the rows in sight are drawn, so the cost
// of an update does not grow with the length of a line (a stream without
// line ends, or a hex dump, is one long line).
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row {
        qsizetype start;
        qsizetype length;
    };
    void relayout();

    QString m_text;
    int m_max = 20000;
    std::vector<Row> m_rows;
};

} // namespace platform
