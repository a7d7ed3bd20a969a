/*
 * Paints the rows of the lists and tells the views how large a row is. A view asks sizeHint for
 * the size; paint then fills the background, writes the text and adds the focus frame with the
 * shared helpers below, without the base class's painting. The satellite and channel delegates
 * look their colours up in the model at each paint and keep none, so a repaint of the viewport is
 * enough to show changed colours. A selected row gives up its model colour for the selection
 * colour, except in the number cell of a channel.
 */
#include "ui/lists/list_delegates.h"

#include "model/list_colours.h"
#include "model/view_rules.h"
#include "ui/lists/record_list.h"
#include "ui/main/qt_convert.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace sendolin {

namespace {

constexpr int text_indent = 1;

QColor window_colour(const QStyleOptionViewItem& option) {
    return option.palette.color(QPalette::Base);
}

// The selection colours of the system: active caption and its text.
QColor selection_colour(const QStyleOptionViewItem& option) {
    // The Active group is named outright, so a selection keeps its colours when the window loses
    // the focus.
    return option.palette.color(QPalette::Active, QPalette::Highlight);
}
QColor selection_text_colour(const QStyleOptionViewItem& option) {
    return option.palette.color(QPalette::Active, QPalette::HighlightedText);
}

bool is_selected(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Selected;
}

// Leaves the painter's pen changed; the callers' save and restore keep that from reaching the next
// row.
void draw_text(QPainter* painter, const QRect& rect, const QString& text, const QColor& colour) {
    painter->setPen(colour);
    painter->drawText(rect.adjusted(text_indent, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void draw_focus(QPainter* painter, const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_HasFocus)) return;
    QStyleOptionFocusRect focus;
    // The qualified call copies just the part both option types share, such as the rectangle,
    // state and palette; a view item option cannot be assigned to a focus option as a whole.
    focus.QStyleOption::operator=(option);
    focus.backgroundColor = selection_colour(option);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
}

// A single-column list stretches its rows over the viewport; a row asks for
// no width of its own, so that no horizontal scroll bar appears.
QSize row_size(const QStyleOptionViewItem&, int width) {
    // Width 0 becomes 1, and the view stretches the row; a column width of 106 passes through and
    // gives 106 by 13 pixels.
    return {width > 0 ? width : 1, RecordList::row_height};
}

} // namespace

SatelliteRowDelegate::SatelliteRowDelegate(const Model& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QSize SatelliteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return row_size(option, 0);
}

void SatelliteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    if (is_selected(option)) {
        painter->fillRect(option.rect, selection_colour(option));
        draw_text(painter, option.rect, text, selection_text_colour(option));
    } else {
        QColor background = window_colour(option);
        // The colour is looked up by row number, so the rows must stand in the order that
        // satellite_row_colour counts them. Without a colour the row keeps the window background.
        if (owner_drawn) {
            const auto colour = satellite_row_colour(
                model_.rx, index.row(), model_.state.receiver_type, model_.state.colours);
            if (colour) background = colour_of(*colour);
        }
        painter->fillRect(option.rect, background);
        draw_text(painter, option.rect, text,
                  owner_drawn ? QColor(Qt::black) : option.palette.color(QPalette::Text));
    }
    draw_focus(painter, option);
    painter->restore();
}

ChannelRowDelegate::ChannelRowDelegate(const Model& model, ListId list, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), list_(list) {}

QSize ChannelRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return row_size(option, column_width);
}

void ChannelRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const EditTables& t = model_.rx.tables;
    const int slot = model_.state.current_sat;
    const int row = index.row();
    ChannelRowColours colours;
    switch (list_) {
    case ListId::atv:
    case ListId::aradio: {
        const auto& records = t.a_ch[analog_index(list_)][slot];
        // A row past the records reads nothing and leaves the colours as constructed; their draw
        // flag then decides below.
        if (row < static_cast<int>(records.size()))
            colours = analog_row_colours(records[row], model_.state.colours);
        break;
    }
    case ListId::dtv:
    case ListId::dradio: {
        colours = digital_row_colours(t, slot, digital_element(row, list_ == ListId::dradio),
                                      model_.state.colours);
        break;
    }
    case ListId::tp:
        break;
    }
    // Leaves before save(), so the painter's state stays balanced and the row is not painted at
    // all.
    if (!colours.draw) return;

    painter->save();
    const ChannelRowParts parts =
        split_channel_row(index.data(Qt::DisplayRole).toString().toStdString());
    QRect name_rect = option.rect;
    if (parts.has_number) {
        // In a row from 0 to 105 the cell covers 0 to 19. setLeft then moves only the left edge of
        // the name to 20, which leaves it 86 pixels and no overlap.
        const QRect cell(option.rect.left(), option.rect.top(), number_cell_width,
                         option.rect.height());
        painter->fillRect(cell, colour_of(colours.cell));
        draw_text(painter, cell, text_of(parts.number), Qt::black);
        name_rect.setLeft(option.rect.left() + number_cell_width);
    }
    const QString name = text_of(parts.name);
    // The selection covers the name alone, so the band colour of the number cell stays readable on
    // a selected row.
    if (is_selected(option)) {
        painter->fillRect(name_rect, selection_colour(option));
        draw_text(painter, name_rect, name, selection_text_colour(option));
    } else {
        painter->fillRect(name_rect,
                          colours.name ? colour_of(*colours.name) : window_colour(option));
        draw_text(painter, name_rect, name, Qt::black);
    }
    draw_focus(painter, option);
    painter->restore();
}

void PlainRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (is_selected(option)) {
        painter->fillRect(option.rect, selection_colour(option));
        draw_text(painter, option.rect, text, selection_text_colour(option));
    } else {
        // Background and text both come from the palette here, so they change together with the
        // system's colours.
        painter->fillRect(option.rect, window_colour(option));
        draw_text(painter, option.rect, text, option.palette.color(QPalette::Text));
    }
    draw_focus(painter, option);
    painter->restore();
}

QSize PlainRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return row_size(option, 0);
}

} // namespace sendolin
