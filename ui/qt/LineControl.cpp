/*
 * Draws one straight line in a child widget just large enough to hold it, letting clicks and focus
 * pass by.
 */
#include "LineControl.h"

#include <QPainter>
#include <QPen>

namespace tessarin {

LineControl::LineControl(
    const QString &name, int index, QPoint from, QPoint to, const QColor &colour, int width, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
    , m_from(from)
    , m_to(to)
    , m_colour(colour)
    , m_width(width)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Room for the pen on every side of the line.
    setGeometry(QRect(from, to).normalized().adjusted(-width, -width, width, width));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(m_colour, m_width, Qt::SolidLine, Qt::FlatCap));
    // Subtracting pos() turns the parent's coordinates into the widget's own: with width 2, a line
    // from (10, 20) to (50, 20) starts at (2, 2).
    painter.drawLine(m_from - pos(), m_to - pos());
}

} // namespace tessarin
