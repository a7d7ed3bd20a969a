// The value editor's pages as the window drives them on its session: one
// control used while the page stays open, the list rows the session writes
// then, and the refresh that waits for "Exit".

#include "editing/edit_session.h"

#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sendolin {
namespace {

// The tests read the decoded tables, so decode_image runs before a session is built on the model.
// The caller owns the model and keeps it alive for as long as the session that refers to it.
std::unique_ptr<Model> demo_model(DemoVariant variant) {
    auto m = std::make_unique<Model>();
    m->rx = demo_receiver(variant);
    decode_image(m->rx);
    return m;
}

// The reference points to one static string that the next call overwrites. A text needed across
// two calls has to be copied, as panel_before is.
const std::string& panel_text(const EditSession& s, Panel panel) {
    static std::string text;
    text = s.shown_state().panels[static_cast<int>(panel)].text;
    return text;
}

TEST(ValuePages, ADisabledPanelOpensNoPageAndItsControlsWriteNothing) {
    auto model = demo_model(DemoVariant::ad);
    EditSession session(*model);
    ASSERT_FALSE(session.show_view(SatView::analog));
    ASSERT_GT(session.rows(ListId::atv), 0);
    // A snapshot of the channel tables, compared after the refused click, entry and preset to show
    // that none of them wrote.
    const auto analog = model->rx.tables.a_ch;

    // The view selects the first row; a click that deselects it disables the panel.
    EXPECT_FALSE(session.open_page(Panel::analog_channel));
    // These calls return an optional message, so a false result means that the selection was
    // accepted. The empty list deselects every row.
    ASSERT_FALSE(session.select_rows(ListId::atv, {}));
    const auto closed = session.open_page(Panel::analog_channel);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->en,
              "the analog channel data panel is disabled: no analog channel is selected");
    // The page controls check the panel again themselves: a click gives the same refusal as
    // open_page and no new text for the control.
    const EditSession::PageShown pressed =
        session.analog_page_click(AnalogField::polarity, Click{});
    ASSERT_TRUE(pressed.refusal);
    EXPECT_EQ(pressed.refusal->en, closed->en);
    EXPECT_FALSE(pressed.text);
    EXPECT_TRUE(session.analog_page_entry(AnalogField::frequency, "1234", '.').refusal);
    std::optional<PresetTexts> texts;
    EXPECT_TRUE(session.analog_page_preset(0, '.', texts));
    EXPECT_FALSE(texts);
    EXPECT_EQ(model->rx.tables.a_ch, analog);
    // The transponder and digital pages belong to the digital view.
    EXPECT_TRUE(session.open_page(Panel::transponder));
    EXPECT_TRUE(session.open_page(Panel::digital_channel));
    EXPECT_FALSE(session.open_page(Panel::general));

    ASSERT_FALSE(session.select_rows(ListId::atv, {0}));
    EXPECT_FALSE(session.open_page(Panel::analog_channel));
    // Copied before the click, because the click rewrites this very record and a reference would
    // compare it with itself.
    const Bytes before(model->rx.tables.a_ch[analog_tv][model->state.current_sat][0]);
    const EditSession::PageShown toggled =
        session.analog_page_click(AnalogField::polarity, Click{});
    EXPECT_FALSE(toggled.refusal);
    EXPECT_TRUE(toggled.text);
    EXPECT_NE(model->rx.tables.a_ch[analog_tv][model->state.current_sat][0], before);
}

TEST(ValuePages, TheTransponderPageWritesTheRowAtOnceAndThePanelAtExit) {
    auto model = demo_model(DemoVariant::ci);
    EditSession session(*model);
    ASSERT_EQ(session.view(), SatView::digital);
    ASSERT_GT(session.rows(ListId::tp), 0);
    ASSERT_FALSE(session.select_rows(ListId::tp, {0}));
    ASSERT_FALSE(session.open_page(Panel::transponder));
    const std::string panel_before = panel_text(session, Panel::transponder);
    // The demo transponder must not show 12345 beforehand, otherwise finding it later would prove
    // nothing.
    ASSERT_EQ(panel_before.find("12345"), std::string::npos);

    const EditSession::PageShown entered =
        session.transponder_page_entry(TransponderField::frequency, "12345");
    EXPECT_FALSE(entered.refusal);
    EXPECT_FALSE(entered.error);
    EXPECT_EQ(entered.text, std::optional<std::string>("12345"));
    EXPECT_TRUE(entered.row_written);
    // The row is read while the page is still open, so the new frequency can only come from the
    // entry itself. The blank after 12345 rules out a longer number.
    const std::string row = session.shown_state().rows[static_cast<int>(ListId::tp)][0];
    EXPECT_EQ(row.substr(0, 6), "12345 ") << row;
    // The panel waits for the page to close.
    EXPECT_EQ(panel_text(session, Panel::transponder), panel_before);
    // Closing the page triggers the refresh: the panel text that was still the old one just before
    // now holds 12345.
    session.close_page(Panel::transponder);
    EXPECT_NE(panel_text(session, Panel::transponder).find("12345"), std::string::npos);

    // No integer: the message, and nothing written.
    const Bytes record(model->rx.tables.d_tp[model->state.current_sat][0]);
    // An empty text is an error of the entry and not a refusal of the page, so the two results are
    // checked apart.
    const EditSession::PageShown invalid =
        session.transponder_page_entry(TransponderField::symbol_rate, "");
    EXPECT_FALSE(invalid.refusal);
    EXPECT_TRUE(invalid.error);
    EXPECT_FALSE(invalid.row_written);
    EXPECT_EQ(model->rx.tables.d_tp[model->state.current_sat][0], record);
}

} // namespace
} // namespace sendolin
