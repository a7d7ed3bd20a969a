#pragma once

#include "model/app_state.h"
#include "model/lists.h"

#include <QStyledItemDelegate>

namespace sendolin {

/// Rows of the satellite list. Owner-drawn (in the view of all satellites)
/// the background tells analog, digital or both; otherwise plain rows.
class SatelliteRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    SatelliteRowDelegate(const Model& model, QObject* parent);
    bool owner_drawn = true;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const Model& model_;
};

/// Channel rows: a 20-pixel number cell in the band colour of the channel's
/// frequency and polarity, then the name (scrambled digital channels on their
/// own colour).
class ChannelRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    static constexpr int number_cell_width = 20;

    ChannelRowDelegate(const Model& model, ListId list, QObject* parent);
    /// Width of a row when the list shows several columns; 0 = the list's width.
    int column_width = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const Model& model_;
    ListId list_;
};

/// Plain rows of the fixed row height.
class PlainRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace sendolin
