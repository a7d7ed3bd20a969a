#pragma once

#include "model/image_diff.h"
#include "ui/lists/list_jump.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sendolin {

class MainMenu;
class Prompts;

/// What the compare window reads and the main window's controls its jump clicks.
struct CompareWindowParts {
    const Model& model;
    Prompts& prompts;
    ListJumpControls jump;
};

/// File -> "compare with...": what differs between the image as it is now
/// edited and another image file, from the one comparison `sendolin-tool
/// diff` prints. Each area of the diff (a satellite, the general settings,
/// the image) is a top item holding the diff's lines for it, then one item
/// per list with a row for each channel or transponder that differs. A
/// double click on a row of the loaded image shows it in the main window.
class CompareWindow : public QWidget {
    Q_OBJECT
  public:
    CompareWindow(CompareWindowParts parts, QWidget* main_window);

    /// Adds the File menu's item, enabled as `follows` is; it asks for the
    /// file, then shows the window.
    static void add_menu_item(CompareWindowParts parts, QWidget* main_window, MainMenu& menu,
                              QMenu* file, QAbstractButton* follows);

    /// Compares the loaded image with the image file at `path`; false (with
    /// the message shown) when the file is refused.
    bool compare_with(const QString& path);
    /// Shows row item `item` in the main window as the user's clicks would.
    void go_to(const QTreeWidgetItem* item);
    void apply_language();

    QLabel* lbl_compare = nullptr;
    QTreeWidget* tree_compare = nullptr;
    QPushButton* cmd_compare_close = nullptr;

    const ImageComparison& comparison() const { return comparison_; }

  private:
    void fill();

    CompareWindowParts p_;
    QWidget* main_window_;
    QString other_;
    ImageComparison comparison_;
};

} // namespace sendolin
