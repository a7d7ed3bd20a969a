/*
 * Searches channel names and takes the main window to a chosen hit. refresh() stores the hits for
 * the typed text in results_ and resets the list model that reads them; typing, showing the
 * window, a language change and model changes lead there. go_to() jumps to the record of one row,
 * searches again and puts the selection back. Meanwhile jumping_ holds back the refresh that model
 * events of the jump itself would start.
 */
#include "ui/find/find_window.h"

#include "model/view_rules.h"
#include "ui/lists/record_list.h"
#include "ui/main/model_events.h"
#include "ui/main/qt_convert.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QShortcut>
#include <QVBoxLayout>

namespace sendolin {

namespace {

// Cuts the field at its first zero byte, so "AB " followed by a zero and leftovers gives "AB".
// Without a zero byte, find gives npos and the whole field is used.
QString satellite_name(const Bytes& field) {
    return text_of_cp1252(field.substr(0, field.find('\0'))).trimmed();
}

} // namespace

/// The found channels as list rows, each text made when the view asks for it.
class FindWindow::Rows : public QAbstractListModel {
  public:
    // Both references point at data owned elsewhere, so the model and the vector must outlive this
    // object; a changed vector needs a reset() to show.
    Rows(const Model& model, const std::vector<ChannelHit>& results, QObject* parent)
        : QAbstractListModel(parent), model_(model), results_(results) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(results_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // results_ is replaced before reset() runs, so an index from a longer, earlier list can
        // still arrive and gets an empty value.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
        const ChannelHit& found = results_[static_cast<std::size_t>(index.row())];
        const Model& model = model_;
        // One arg call fills all four places, so a "%1" inside a name is not taken for a
        // placeholder. Rows count from 0 here and from 1 on screen: row 4 shows as 5.
        return QString("%1 | %2 | %3 | %4")
            .arg(satellite_name(model.rx.tables.a_satname[found.slot]),
                 text_of(channel_list_name(found.list).in(model.state.language)),
                 QString::number(found.row + 1), text_of(hit_name(model.rx, found)));
    }

    /// The results changed (or the language): every row anew.
    void reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    const Model& model_;
    const std::vector<ChannelHit>& results_;
};

FindWindow::FindWindow(FindWindowParts parts, QWidget* main_window)
    : QWidget(main_window, Qt::Window), p_(parts) {
    setObjectName("find_window");
    resize(360, 300);
    auto* layout = new QVBoxLayout(this);
    lbl_find = new QLabel(this);
    txt_find = new QLineEdit(this);
    txt_find->setObjectName("txt_find");
    lst_found = new QListView(this);
    lst_found->setObjectName("lst_found");
    lst_found->setUniformItemSizes(true);
    lst_found->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_ = new Rows(p_.model, results_, this);
    lst_found->setModel(rows_);
    layout->addWidget(lbl_find);
    layout->addWidget(txt_find);
    layout->addWidget(lst_found);
    // Ends in refresh(), so the entry field, the list and rows_ must exist by now.
    apply_language();

    connect(txt_find, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(txt_find, &QLineEdit::returnPressed, this,
            [this] { go_to(std::max(0, current_row())); });
    connect(lst_found, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { go_to(index.row()); });
    lst_found->installEventFilter(this);
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, [this] { go_to_next(); });
    connect(&p_.events, &ModelEvents::changed, this, [this] {
        // A hidden window skips the search, and showEvent catches up when it is shown again.
        if (isVisible() && !jumping_) refresh();
    });
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lst_found && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            go_to(current_row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindWindow::apply_language() {
    const Language l = p_.model.state.language;
    setWindowTitle(pick(l, "find channel", "Kanal suchen"));
    lbl_find->setText(pick(l, "channel name contains:", "Kanalname enthält:"));
    refresh();
}

void FindWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    txt_find->setFocus();
}

void FindWindow::refresh() {
    const Model& model = p_.model;
    // Read before the reset, which drops the view's current index.
    const int current = current_row();
    results_ =
        find_channel_hits(model.rx, model.state.receiver_type, txt_find->text().toStdString());
    rows_->reset();
    // Keeps the row number, not the record: row 7 with three hits left becomes 2, and -1 for no
    // selection becomes 0.
    if (!results_.empty())
        set_current_row(std::clamp(current, 0, static_cast<int>(results_.size()) - 1));
}

int FindWindow::current_row() const {
    const QModelIndex index = lst_found->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void FindWindow::set_current_row(int row) {
    lst_found->setCurrentIndex(rows_->index(row));
}

void FindWindow::go_to(int index) {
    if (index < 0 || index >= static_cast<int>(results_.size())) return;
    const ChannelHit found = results_[index];
    set_current_row(index);
    jumping_ = true;
    jump_to_row(p_.jump, p_.model, found.slot, found.list, found.row);
    jumping_ = false;
    // Catches up on the model changes that were ignored while jumping_ was set.
    refresh();
    set_current_row(index);
}

void FindWindow::go_to_next() {
    if (results_.empty()) return;
    // Wraps round: with three hits, row 2 leads to 0, and no selection (-1) also leads to 0.
    go_to((current_row() + 1) % static_cast<int>(results_.size()));
}

} // namespace sendolin
