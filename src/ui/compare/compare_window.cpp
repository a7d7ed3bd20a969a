#include "ui/compare/compare_window.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "model/view_rules.h"
#include "ui/lists/record_list.h"
#include "ui/main/main_menu.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_convert.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace sendolin {

namespace {

constexpr int slot_role = Qt::UserRole;
constexpr int list_role = Qt::UserRole + 1;
constexpr int row_role = Qt::UserRole + 2;

using List = RowDifference::List;

bool analog_list(List list) {
    return list == List::analog_tv || list == List::analog_radio;
}

RecordList* list_widget(TForm1& w, List list) {
    switch (list) {
    case List::analog_tv:
        return w.lst_ach;
    case List::analog_radio:
        return w.lst_achr;
    case List::digital_tv:
        return w.lst_dtv;
    case List::digital_radio:
        return w.lst_dra;
    case List::transponders:
        break;
    }
    return w.lst_dtr;
}

QString q(const Message& m, Language l) {
    return QString::fromStdString(m.in(l));
}

} // namespace

CompareWindow::CompareWindow(TForm1& window) : QWidget(&window, Qt::Window), w_(window) {
    setObjectName("compare_window");
    resize(620, 460);
    auto* layout = new QVBoxLayout(this);
    lbl_compare = new QLabel(this);
    lbl_compare->setObjectName("lbl_compare");
    lbl_compare->setWordWrap(true);
    tree_compare = new QTreeWidget(this);
    tree_compare->setObjectName("tree_compare");
    tree_compare->setHeaderHidden(true);
    tree_compare->setColumnCount(1);
    tree_compare->header()->setStretchLastSection(true);
    cmd_compare_close = new QPushButton(this);
    cmd_compare_close->setObjectName("cmd_compare_close");
    layout->addWidget(lbl_compare);
    layout->addWidget(tree_compare);
    layout->addWidget(cmd_compare_close, 0, Qt::AlignRight);
    connect(cmd_compare_close, &QPushButton::clicked, this, &QWidget::close);
    connect(tree_compare, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { go_to(item); });
    apply_language();
}

void CompareWindow::add_menu_item(TForm1& window, MainMenu& menu, QMenu* file) {
    menu.follow(menu.item(file, "menu_compare", "compare with...", "vergleichen mit...",
                          [&window] {
                              const QString path = window.prompts.open_file(
                                  &window, file_name_text(window.model.state.start_dir),
                                  image_open_filter);
                              if (path.isEmpty()) return;
                              auto* compare = window.findChild<CompareWindow*>("compare_window");
                              if (!compare) compare = new CompareWindow(window);
                              if (!compare->compare_with(path)) return;
                              compare->show();
                              compare->raise();
                          }),
                window.cmd_save);
}

bool CompareWindow::compare_with(const QString& path) {
    const Language l = w_.model.state.language;
    auto other = std::make_unique<Receiver>();
    if (const auto refusal = read_image_file(*other, file_name_of(path))) {
        w_.prompts.message(&w_, q(*refusal, l));
        return false;
    }
    decode_image(*other);
    // The edits are in the tables until a save writes them; a rebuilt copy
    // compares what a save would write.
    auto current = std::make_unique<Receiver>(w_.model.rx);
    rebuild(*current, w_.model.state.receiver_type);
    comparison_ = compare_images(*current, *other);
    other_ = QFileInfo(path).fileName();
    apply_language();
    return true;
}

void CompareWindow::apply_language() {
    const Language l = w_.model.state.language;
    setWindowTitle(pick(l, "Compare", "Vergleichen"));
    cmd_compare_close->setText(pick(l, "Close", "Schließen"));
    fill();
}

void CompareWindow::fill() {
    const Language l = w_.model.state.language;
    tree_compare->clear();
    if (other_.isEmpty()) {
        lbl_compare->clear();
        return;
    }
    const std::size_t n = comparison_.differences.size();
    const QString count = QString::number(n) +
                          (n == 1 ? pick(l, " difference", " Unterschied")
                                  : pick(l, " differences", " Unterschiede"));
    lbl_compare->setText(
        comparison_.identical()
            ? QString(pick(l, "The loaded image and %1 are identical.",
                           "Das geladene Image und %1 sind gleich."))
                  .arg(other_)
            : QString(pick(l,
                           "From the loaded image to %1: %2. A double click on a channel shows "
                           "it in the main window.",
                           "Vom geladenen Image zu %1: %2. Ein Doppelklick auf einen Kanal zeigt "
                           "ihn im Hauptfenster."))
                  .arg(other_, count));
    // One top item per area, in the diff's order; its lines, then its lists' rows.
    std::vector<std::pair<std::string, QTreeWidgetItem*>> areas;
    const auto area_item = [&](const ImageDifference& d) {
        const std::string key = ImageComparison::area_label(d).en;
        for (auto& [k, item] : areas)
            if (k == key) return item;
        auto* item = new QTreeWidgetItem(tree_compare, {q(ImageComparison::area_label(d), l)});
        item->setExpanded(true);
        areas.emplace_back(key, item);
        return item;
    };
    for (const ImageDifference& d : comparison_.differences)
        new QTreeWidgetItem(area_item(d), {q(d.detail, l)});
    QTreeWidgetItem* list_item = nullptr;
    int list_slot = -1;
    List list_kind = List::digital_tv;
    for (const RowDifference& r : comparison_.rows) {
        if (!list_item || r.slot != list_slot || r.list != list_kind) {
            ImageDifference area;
            area.area = ImageDifference::Area::satellite;
            area.slot = r.slot;
            for (const ImageDifference& d : comparison_.differences)
                if (d.area == ImageDifference::Area::satellite && d.slot == r.slot)
                    area.satellite_name = d.satellite_name;
            list_item =
                new QTreeWidgetItem(area_item(area), {q(RowDifference::list_name(r.list), l)});
            list_item->setExpanded(true);
            list_slot = r.slot;
            list_kind = r.list;
        }
        auto* row = new QTreeWidgetItem(list_item, {q(r.text(), l)});
        row->setData(0, slot_role, r.slot);
        row->setData(0, list_role, static_cast<int>(r.list));
        row->setData(0, row_role, r.row);
        if (r.row < 0) row->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
}

void CompareWindow::go_to(const QTreeWidgetItem* item) {
    if (!item || !item->data(0, row_role).isValid()) return;
    const int slot = item->data(0, slot_role).toInt();
    const auto list = static_cast<List>(item->data(0, list_role).toInt());
    const int row = item->data(0, row_role).toInt();
    if (row < 0) return; // only in the other file
    TForm1& w = w_;
    const SatView view = analog_list(list) ? SatView::analog : SatView::digital;
    if (view == SatView::analog && w.model.rx.ci_flag) return;
    if (w.model.state.sat_view != view)
        (view == SatView::analog ? w.cmd_analogsat : w.cmd_digitalsat)->click();
    const AppState& state = w.model.state;
    const int sat_row = row_of_slot(w.model.rx, state.sat_view, state.receiver_type, slot);
    if (state.sat_view != view || sat_row < 0) return;
    w.lst_asat->setCurrentRow(sat_row);
    w.lst_asat->scrollToItem(w.lst_asat->item(sat_row));
    emit w.lst_asat->user_clicked();
    RecordList* target = list_widget(w, list);
    if (row >= target->count()) return;
    // The press makes the list the one the channel menus act on.
    emit target->mouse_pressed(Qt::LeftButton, {});
    target->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    target->scrollToItem(target->item(row));
    emit target->user_clicked();
    w.raise();
    w.activateWindow();
}

} // namespace sendolin
