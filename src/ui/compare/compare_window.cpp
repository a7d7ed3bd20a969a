/*
 * Shows how the loaded image differs from a second image file as a tree, and turns a double click
 * on a row into a jump in the main window. The menu action asks for a file, finds or creates the
 * window and calls compare_with, which keeps the comparison and the other file's name. fill builds
 * the tree from those two, so a language change redraws it without reading a file again. Each row
 * item carries its slot, list and row number as item data, and go_to reads them back to make the
 * jump.
 */
#include "ui/compare/compare_window.h"

#include "image/decode.h"
#include "image/image_file.h"
#include "image/rebuild.h"
#include "ui/main/main_menu.h"
#include "ui/main/prompts.h"
#include "ui/main/qt_convert.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace sendolin {

namespace {

// Item data keys for a row's address: fill stores an int under each and go_to reads them back, so
// the three numbers must stay distinct.
constexpr int slot_role = Qt::UserRole;
constexpr int list_role = Qt::UserRole + 1;
constexpr int row_role = Qt::UserRole + 2;

QString q(const Message& m, Language l) {
    return QString::fromStdString(m.in(l));
}

} // namespace

// The main window is the parent and so owns this one, while Qt::Window still makes it a separate
// top-level window. The parts hold references, so the model and the prompts must outlive it.
CompareWindow::CompareWindow(CompareWindowParts parts, QWidget* main_window)
    : QWidget(main_window, Qt::Window), p_(parts), main_window_(main_window) {
    // add_menu_item finds the window by this name; with another name here, each use of the menu
    // would create one more window.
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
    // Comes last because it writes to the label, tree and button made above. other_ is still
    // empty, so fill leaves the label and tree blank.
    apply_language();
}

void CompareWindow::add_menu_item(CompareWindowParts parts, QWidget* main_window, MainMenu& menu,
                                  QMenu* file, QAbstractButton* follows) {
    menu.follow(menu.item(file, "menu_compare", "compare with...", "vergleichen mit...",
                          [parts, main_window] {
                              const QString path = parts.prompts.open_file(
                                  main_window, file_name_text(parts.model.state.start_dir),
                                  image_open_filter);
                              if (path.isEmpty()) return;
                              // Closing the window only hides it, so it remains a child of the
                              // main window and is found and used again.
                              auto* compare =
                                  main_window->findChild<CompareWindow*>("compare_window");
                              if (!compare) compare = new CompareWindow(parts, main_window);
                              // On a refused file a new window stays hidden, and one already open
                              // keeps its earlier comparison.
                              if (!compare->compare_with(path)) return;
                              compare->show();
                              compare->raise();
                          }),
                follows);
}

bool CompareWindow::compare_with(const QString& path) {
    const Language l = p_.model.state.language;
    auto other = std::make_unique<Receiver>();
    // A refusal returns before any member changes, so comparison_ and other_ always belong to the
    // same file.
    if (const auto refusal = read_image_file(*other, file_name_of(path))) {
        p_.prompts.message(main_window_, q(*refusal, l));
        return false;
    }
    decode_image(*other);
    // The edits are in the tables until a save writes them; a rebuilt copy
    // compares what a save would write.
    auto current = std::make_unique<Receiver>(p_.model.rx);
    // Works on the copy, so comparing leaves the loaded model as it is.
    rebuild(*current, p_.model.state.receiver_type);
    // The loaded image goes first: the label's "From the loaded image to" depends on this order.
    comparison_ = compare_images(*current, *other);
    other_ = QFileInfo(path).fileName();
    apply_language();
    return true;
}

// The tree's texts are made in the current language, so the whole tree is built again; its
// selection and any folded items are lost.
void CompareWindow::apply_language() {
    const Language l = p_.model.state.language;
    setWindowTitle(pick(l, "Compare", "Vergleichen"));
    cmd_compare_close->setText(pick(l, "Close", "Schließen"));
    fill();
}

void CompareWindow::fill() {
    const Language l = p_.model.state.language;
    tree_compare->clear();
    // No file has been compared yet; the tree is already empty at this point.
    if (other_.isEmpty()) {
        lbl_compare->clear();
        return;
    }
    const std::size_t n = comparison_.differences.size();
    // Counts the differences, not the rows: 1 gives "1 difference", 0 and 2 give "differences".
    const QString count = QString::number(n) + (n == 1 ? pick(l, " difference", " Unterschied")
                                                       : pick(l, " differences", " Unterschiede"));
    // The two-argument arg() replaces both places in one pass, so a file name that itself contains
    // "%2" is not filled in with the count.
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
    // Finds or creates the top item of an area. The English label is the key in both languages,
    // and top items stand in the order in which they are first asked for.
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
    // Rows are grouped by runs: a new list item starts when slot or list differs from the row
    // before. Two dtv rows and then a dradio row of one slot give two list items. The null pointer
    // makes the first row start one, whatever the slot and list values are.
    QTreeWidgetItem* list_item = nullptr;
    int list_slot = -1;
    ListId list_kind = ListId::dtv;
    for (const RowDifference& r : comparison_.rows) {
        if (!list_item || r.slot != list_slot || r.list != list_kind) {
            // A row knows only its slot, so this builds an area with the satellite's name from the
            // differences. The label then equals the one used for the detail lines, and the list
            // lands under the same top item.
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
        // A negative row exists only in the other file; it is greyed because go_to will not jump
        // to it.
        if (r.row < 0) row->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
}

void CompareWindow::go_to(const QTreeWidgetItem* item) {
    // Area, detail and list items have no row data. Without this test toInt() would give 0 for
    // them and the jump would go to row 0.
    if (!item || !item->data(0, row_role).isValid()) return;
    const int slot = item->data(0, slot_role).toInt();
    const auto list = static_cast<ListId>(item->data(0, list_role).toInt());
    const int row = item->data(0, row_role).toInt();
    if (row < 0) return; // only in the other file
    // The main window comes to the front only when the jump worked.
    if (!jump_to_row(p_.jump, p_.model, slot, list, row)) return;
    main_window_->raise();
    main_window_->activateWindow();
}

} // namespace sendolin
