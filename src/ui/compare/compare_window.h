#pragma once

#include "model/image_diff.h"

#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sendolin {

class MainMenu;
class TForm1;

/// File -> "compare with...": what differs between the image as it is now
/// edited and another image file, from the one comparison `sendolin-tool
/// diff` prints. Each area of the diff (a satellite, the general settings,
/// the image) is a top item holding the diff's lines for it, then one item
/// per list with a row for each channel or transponder that differs. A
/// double click on a row of the loaded image shows it in the main window.
class CompareWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CompareWindow(TForm1& window);

    /// Adds the File menu's item; it asks for the file, then shows the window.
    static void add_menu_item(TForm1& window, MainMenu& menu, QMenu* file);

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

    TForm1& w_;
    QString other_;
    ImageComparison comparison_;
};

} // namespace sendolin
