#pragma once

#include <Qt>

namespace sendolin {

class ChannelLists;
class TForm1;

/// New and delete on the transponder list `lst_dtr` (its menu), and "delete
/// all channels" of the satellite list's menu.
class TransponderEditing {
  public:
    TransponderEditing(TForm1& window, ChannelLists& lists);

    /// A right press prepares the menu: captions and whether "del" is enabled.
    void lst_dtrMouseDown(Qt::MouseButton button);
    void popup_dtr_newClick();
    void popup_dtr_delClick();
    void popup_delallchClick();

  private:
    TForm1& w_;
    ChannelLists& lists_;
};

} // namespace sendolin
