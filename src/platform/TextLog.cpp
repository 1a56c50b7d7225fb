/*
 * Keeps the received text in one string of at most m_max characters, plus a list of rows that
 * relayout rebuilds after every change of text or width. Each row is a start and a length into
 * that string. The vertical scroll bar counts rows, so painting, hit-testing and dragging all
 * index m_rows from its value. The selection is two character positions into the string:
 * dropOldest shifts them when old text goes, and painting compares them with each row to find what
 * to highlight.
 */
#include "platform/TextLog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <memory>

namespace platform {

namespace {
// Blank pixels left of the first column (and right of the last).
constexpr int Margin = 2;
} // namespace

TextLog::TextLog(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Builds the first row, so that m_rows is never empty.
    relayout();
}

void TextLog::setMaximumLength(int n)
{
    m_max = std::max(1, n);
    if (m_text.size() > m_max) {
        dropOldest();
        relayout();
        viewport()->update();
    }
}

void TextLog::dropOldest()
{
    // Example: with a maximum of 5 and 8 characters held, 3 are dropped; an anchor at 4 moves to 1
    // and a cursor at 2 moves to 0.
    const qsizetype dropped = m_text.size() - m_max;
    if (dropped <= 0)
        return;
    m_text.remove(0, dropped);
    m_anchor = std::max<qsizetype>(0, m_anchor - dropped);
    m_cursor = std::max<qsizetype>(0, m_cursor - dropped);
}

void TextLog::append(const QString &text)
{
    if (text.isEmpty())
        return;
    m_text += text;
    dropOldest();
    relayout();
    // While the operator drags a selection the view holds still under the
    // mouse.
    if (!m_selecting)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TextLog::clear()
{
    m_text.clear();
    m_anchor = m_cursor = 0;
    relayout();
    viewport()->update();
}

int TextLog::columns() const
{
    // Counts the whole cells between the margins, at least 1; for example, a 164-pixel view with
    // 8-pixel cells gives (164 - 4) / 8 = 20.
    return std::max(1, (viewport()->width() - 2 * Margin) / cellWidth());
}

int TextLog::cellWidth() const { return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))); }

int TextLog::lineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

void TextLog::relayout()
{
    m_rows.clear();
    const qsizetype cols = columns();
    const qsizetype n = m_text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    // Example with 4 columns and the text abcdef CR LF gh: the rows are abcd, ef and gh, and the
    // CR LF ends ef and starts gh at position 8.
    while (i < n) {
        const QChar c = m_text[i];
        // The line-end test comes before the wrap test, so a line of exactly cols characters ends
        // without an empty wrapped row after it.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_rows.push_back({start, i - start});
            // A CR LF pair is skipped together, while a lone CR or LF is one character.
            i += (c == QLatin1Char('\r') && i + 1 < n && m_text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            start = i;
        } else if (i - start == cols) {
            m_rows.push_back({start, cols});
            start = i;
        } else {
            ++i;
        }
    }
    // Whatever is left always makes a row, which is empty after a final line end or when there is
    // no text.
    m_rows.push_back({start, n - start});

    const int visible = std::max(1, viewport()->height() / lineHeight());
    // The scroll value is the top row shown; for example, 30 rows with 10 in sight give a range of
    // 0 to 20.
    verticalScrollBar()->setRange(0, std::max(0, int(m_rows.size()) - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

QStringList TextLog::rows() const
{
    QStringList out;
    for (const Row &r : m_rows)
        out << m_text.mid(r.start, r.length);
    return out;
}

void TextLog::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QColor text = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    p.setPen(text);
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = this->lineHeight();
    const int cellWidth = this->cellWidth();
    const int first = verticalScrollBar()->value();
    // Adds one row to cover a partly shown row at the bottom.
    const int visible = viewport()->height() / lineHeight + 1;
    const qsizetype selStart = std::min(m_anchor, m_cursor);
    const qsizetype selEnd = std::max(m_anchor, m_cursor);
    for (int k = 0; k < visible && first + k < int(m_rows.size()); ++k) {
        const size_t index = size_t(first + k);
        const Row &r = m_rows[index];
        QString row = m_text.mid(r.start, r.length);
        // Other control characters show as a mark, so that they are seen.
        for (QChar &c : row)
            if (c.unicode() < 32 || c.unicode() == 127)
                c = QChar(0x00B7);
        const int top = k * lineHeight;
        const int baseline = top + fm.ascent() + 1;
        const qsizetype rowEnd = r.start + r.length;
        // Converts the selection bounds to columns of this row: 0 when the selection starts before
        // the row, and r.length when it ends after it.
        const qsizetype a = std::clamp(selStart - r.start, qsizetype(0), r.length);
        const qsizetype b = std::clamp(selEnd - r.start, qsizetype(0), r.length);
        // A selected line end shows as one highlighted cell after the row.
        const bool lineEndSelected = selStart <= rowEnd && selEnd > rowEnd && index + 1 < m_rows.size() && m_rows[index + 1].start > rowEnd;
        // A row that the selection does not touch is drawn in one piece.
        if (a == b && !lineEndSelected) {
            p.drawText(Margin, baseline, row);
            continue;
        }
        const auto x = [&](qsizetype column) { return Margin + int(column) * cellWidth; };
        // The highlight goes behind the selected columns. The row's text is then drawn in three
        // pieces, the selected one in the highlighted-text colour.
        p.fillRect(QRect(x(a), top, int(b - a) * cellWidth + (lineEndSelected ? cellWidth : 0), lineHeight), highlight);
        p.drawText(Margin, baseline, row.left(a));
        p.drawText(x(b), baseline, row.mid(b));
        p.setPen(highlightedText);
        p.drawText(x(a), baseline, row.mid(a, b - a));
        p.setPen(text);
    }
}

// ---------------------------------------------------------------- selection

QString TextLog::selectedText() const
{
    const qsizetype start = std::min(m_anchor, m_cursor);
    return m_text.mid(start, std::max(m_anchor, m_cursor) - start);
}

void TextLog::selectAll()
{
    m_anchor = 0;
    m_cursor = m_text.size();
    viewport()->update();
}

void TextLog::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

QMenu *TextLog::createStandardContextMenu()
{
    auto *menu = new QMenu(this);
    const auto entry = [](const QString &text, QKeySequence::StandardKey key) {
        // Each entry shows its platform shortcut after a tab, which the menu places at the right.
        return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction *copyAction = menu->addAction(entry(QStringLiteral("&Copy"), QKeySequence::Copy), this, [this] { copy(); });
    copyAction->setEnabled(hasSelection());
    QAction *all = menu->addAction(entry(QStringLiteral("Select &All"), QKeySequence::SelectAll), this, [this] { selectAll(); });
    all->setEnabled(!m_text.isEmpty());
    return menu;
}

qsizetype TextLog::positionAt(const QPoint &point) const
{
    const int lineHeight = this->lineHeight();
    const int cellWidth = this->cellWidth();
    // A point above the view counts as one row above the top, so dragging upward reaches earlier
    // rows.
    const int offset = point.y() >= 0 ? point.y() / lineHeight : -1;
    const qsizetype index = qsizetype(verticalScrollBar()->value()) + offset;
    if (index < 0)
        return 0;
    if (index >= qsizetype(m_rows.size()))
        return m_text.size();
    const Row &r = m_rows[size_t(index)];
    // The nearer edge of the character under the point.
    const qsizetype column = (std::max(0, point.x() - Margin) + cellWidth / 2) / cellWidth;
    // Example: with 8-pixel cells, an x of 13 gives column (11 + 4) / 8 = 1 and an x of 14 gives
    // 2; a point past the row's end gives the row's end.
    return r.start + std::min(column, r.length);
}

void TextLog::dragTo(const QPoint &point)
{
    QScrollBar *bar = verticalScrollBar();
    // A drag outside the view scrolls one row per mouse move, so the selection can reach rows that
    // are out of sight.
    if (point.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (point.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    m_cursor = positionAt(point);
    viewport()->update();
}

void TextLog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    m_cursor = positionAt(event->position().toPoint());
    // Without Shift, a press starts a new, empty selection; with Shift, the anchor stays and only
    // the free end moves.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void TextLog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_selecting && (event->buttons() & Qt::LeftButton))
        dragTo(event->position().toPoint());
    else
        QAbstractScrollArea::mouseMoveEvent(event);
}

void TextLog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // The last drag position settles the free end before the drag ends.
    dragTo(event->position().toPoint());
    m_selecting = false;
    // Where the desktop has a selection buffer, the selection goes there
    // too, as from any other text box.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

bool TextLog::event(QEvent *event)
{
    // Copy and Select All belong to the box while it has the focus, as in
    // any text box, whatever shortcuts the window around it has.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes the key arrive at keyPressEvent instead of firing a
            // window shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextLog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy))
        copy();
    else if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void TextLog::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is deleted when exec returns.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
}

void TextLog::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before relayout because relayout changes the range; a view that was following the end
    // keeps following it.
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    relayout();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace platform
