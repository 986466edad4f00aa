#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

namespace tessarin {

// One element of a line control: a straight line between two points of the
// parent's client area, drawn in one colour and width. It takes neither focus
// nor clicks; elements of one control share its name and differ by index.
class LineControl final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineControl)

public:
    LineControl(
        const QString &name, int index, QPoint from, QPoint to, const QColor &colour, int width, QWidget *parent);

    int index() const { return m_index; }
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    QColor colour() const { return m_colour; }
    int lineWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QPoint m_from;
    QPoint m_to;
    QColor m_colour;
    int m_width;
};

} // namespace tessarin
