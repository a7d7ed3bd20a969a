#pragma once

#include "model/channel_find.h"
#include "ui/lists/list_jump.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListView;

namespace sendolin {

struct Model;
class ModelEvents;

/// The main window's controls a jump clicks, and what the results follow.
struct FindWindowParts {
    const Model& model;
    /// The results are looked for again after every change.
    ModelEvents& events;
    ListJumpControls jump;
};

/// Edit → "find channel...": a text box whose text filters the channels of
/// every satellite as it is typed, and the list of those found. Choosing a
/// result shows it in the main window as the user's clicks would.
class FindWindow : public QWidget {
    Q_OBJECT
  public:
    FindWindow(FindWindowParts parts, QWidget* main_window);

    /// The results for the text typed, again (after an edit or a load).
    void refresh();
    /// Shows result `index` in the main window: the view of its kind, its
    /// satellite and its row, each chosen as a click chooses it.
    void go_to(int index);
    /// F3: the result after the current one, from the top past the last.
    void go_to_next();
    void apply_language();

    const std::vector<ChannelHit>& results() const { return results_; }

    QLabel* lbl_find = nullptr;
    QLineEdit* txt_find = nullptr;
    /// The results, one row each, texts made only for the rows shown: a
    /// one-letter text can find every channel of every satellite.
    QListView* lst_found = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    /// Enter on a result row goes there, as a double click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Rows;
    int current_row() const;
    void set_current_row(int row);

    FindWindowParts p_;
    /// Where the channels found stand; their texts are made when shown.
    std::vector<ChannelHit> results_;
    Rows* rows_ = nullptr;
    /// True while a result is shown: the steps it makes refresh the list once, afterwards.
    bool jumping_ = false;
};

} // namespace sendolin
