/*
 * Draws a sunken text panel line by line at a fixed pitch, in place of QLabel's own text layout,
 * and reports left clicks.
 */
#include "ui/lists/panel_text.h"

#include "ui/main/qt_convert.h"

#include <QMouseEvent>
#include <QPainter>

namespace sendolin {

PanelText::PanelText(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAutoFillBackground(true);
}

void PanelText::set_panel_text(const std::string& utf8_text) {
    QString text = text_of(utf8_text);
    // paintEvent splits at LF, so the CR separators have to be converted before the text is
    // stored.
    text.replace('\r', '\n');
    setText(text);
}

void PanelText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(2, 1, -1, -1);
    painter.setClipRect(area);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    int top = area.top();
    for (const QString& line : text().split('\n')) {
        // Each line gets its own 13-pixel box: the fourth starts 39 pixels below the first. Lines
        // past the area are cut off by the clip.
        painter.drawText(QRect(area.left(), top, area.width(), line_height),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += line_height;
    }
}

void PanelText::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the panel before the release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace sendolin
