#include "platform/TextLog.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace platform {

TextLog::TextLog(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFrameShape(QFrame::StyledPanel);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    relayout();
}

void TextLog::setMaximumLength(int n)
{
    m_max = std::max(1, n);
    if (m_text.size() > m_max) {
        m_text.remove(0, m_text.size() - m_max);
        relayout();
    }
}

void TextLog::append(const QString &text)
{
    if (text.isEmpty())
        return;
    m_text += text;
    if (m_text.size() > m_max)
        m_text.remove(0, m_text.size() - m_max);
    relayout();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TextLog::clear()
{
    m_text.clear();
    relayout();
    viewport()->update();
}

int TextLog::columns() const
{
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    return std::max(1, (viewport()->width() - 4) / std::max(1, w));
}

void TextLog::relayout()
{
    m_rows.clear();
    const qsizetype cols = columns();
    const qsizetype n = m_text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = m_text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_rows.push_back({start, i - start});
            i += (c == QLatin1Char('\r') && i + 1 < n && m_text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            start = i;
        } else if (i - start == cols) {
            m_rows.push_back({start, cols});
            start = i;
        } else {
            ++i;
        }
    }
    m_rows.push_back({start, n - start});

    const int lineHeight = std::max(1, fontMetrics().lineSpacing());
    const int visible = std::max(1, viewport()->height() / lineHeight);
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
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int first = verticalScrollBar()->value();
    const int visible = viewport()->height() / lineHeight + 1;
    for (int k = 0; k < visible && first + k < int(m_rows.size()); ++k) {
        const Row &r = m_rows[size_t(first + k)];
        QString row = m_text.mid(r.start, r.length);
        // Other control characters show as a mark, so that they are seen.
        for (QChar &c : row)
            if (c.unicode() < 32 || c.unicode() == 127)
                c = QChar(0x00B7);
        p.drawText(2, k * lineHeight + fm.ascent() + 1, row);
    }
}

void TextLog::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    relayout();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace platform
