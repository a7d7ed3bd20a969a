#include "editing/edit_script.h"

#include "editing/list_operations.h"
#include "editing/values/analog_channel_values.h"
#include "editing/values/config_values.h"
#include "editing/values/digital_channel_values.h"
#include "editing/values/general_values.h"
#include "editing/values/satellite_values.h"
#include "editing/values/transponder_values.h"
#include "image/codecs.h"
#include "image/decode.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "image/records.h"
#include "image/text_encoding.h"
#include "model/panel_texts.h"
#include "model/selection_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace sendolin {
namespace {

using Rows = std::vector<int>;

/// A demo image as "load" leaves the model.
std::unique_ptr<Model> loaded(DemoVariant variant, void (*prepare)(Model&) = nullptr) {
    auto model = std::make_unique<Model>();
    model->rx = demo_receiver(variant);
    decode_image(model->rx);
    if (prepare) prepare(*model);
    return model;
}

void expect_same_tables(const EditTables& a, const EditTables& b) {
    EXPECT_EQ(a.a_satname, b.a_satname);
    EXPECT_EQ(a.a_satinfo, b.a_satinfo);
    EXPECT_EQ(a.a_satinfo2, b.a_satinfo2);
    EXPECT_EQ(a.d_sat1, b.d_sat1);
    EXPECT_EQ(a.a_chnumber, b.a_chnumber);
    EXPECT_EQ(a.a_ch, b.a_ch);
    EXPECT_EQ(a.d_tp, b.d_tp);
    EXPECT_EQ(a.d_ch, b.d_ch);
    EXPECT_EQ(a.a_satdisp, b.a_satdisp);
    EXPECT_EQ(a.a_satdisp2, b.a_satdisp2);
    EXPECT_EQ(a.d_satdisp, b.d_satdisp);
}

/// Images are compared by their first differing byte, not printed whole.
void expect_same_image(const Bytes& a, const Bytes& b) {
    ASSERT_EQ(a.size(), b.size());
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(diff.first == a.end())
        << "the images differ first at offset " << (diff.first - a.begin()) << ": "
        << static_cast<int>(static_cast<unsigned char>(*diff.first)) << " and "
        << static_cast<int>(static_cast<unsigned char>(*diff.second));
}

/// What the value editor's lines change besides the tables and the image.
void expect_same_settings(const AppState& a, const AppState& b) {
    EXPECT_EQ(a.receiver_type, b.receiver_type);
    EXPECT_EQ(a.limits.east, b.limits.east);
    EXPECT_EQ(a.limits.west, b.limits.west);
    EXPECT_EQ(a.serial.com_flush, b.serial.com_flush);
    EXPECT_EQ(a.serial.com_toggle, b.serial.com_toggle);
    EXPECT_EQ(a.serial.com_sleep, b.serial.com_sleep);
    EXPECT_EQ(a.serial.com_inputtimeout, b.serial.com_inputtimeout);
    EXPECT_EQ(a.serial.com_pollingdelay, b.serial.com_pollingdelay);
}

Bytes saved(Model& model) {
    EXPECT_FALSE(rebuild(model.rx, model.state.receiver_type));
    return model.rx.image;
}

std::string digital_name(const Model& m, int slot, int element) {
    const Record& r = m.rx.tables.d_ch[slot][element];
    const Bytes name = get_field(r, digital_channel::name, digital_channel::name_size);
    return cp1252_to_utf8(name.substr(0, name.find('\0')));
}

std::string analog_name(const Model& m, int list, int slot, int row) {
    const Record& r = m.rx.tables.a_ch[list][slot][row];
    const Bytes name = get_field(r, analog_channel::name, analog_channel::name_size);
    return name.substr(0, name.find('\0'));
}

unsigned last_channel(const Model& m, int slot) {
    return rec_word(m.rx.tables.a_satinfo2[slot], a_satinfo2_field::last_channel);
}
unsigned last_tv_channel(const Model& m, int slot) {
    return rec_word(m.rx.tables.a_satinfo2[slot], a_satinfo2_field::last_tv_channel);
}
unsigned switching(const Model& m, int slot) {
    return byte_at(m.rx.tables.a_satinfo2[slot], a_satinfo2_field::switching);
}

void run_ok(EditSession& session, const std::string& script) {
    const auto stop = run_script(session, script);
    ASSERT_FALSE(stop) << "line " << stop->line << " \"" << stop->text << "\": " << stop->reason.en;
}

TEST(EditScript, RowLists) {
    struct Case {
        const char* text;
        std::optional<Rows> rows;
    };
    const Case cases[] = {
        {"3", Rows{2}},
        {"2,4", Rows{1, 3}},
        {"1-3,7", Rows{0, 1, 2, 6}},
        {"7,1-3", Rows{6, 0, 1, 2}}, // the last named (3) becomes current
        {"4-4", Rows{3}},
        {"none", Rows{}},
        {"0", std::nullopt},
        {"3-1", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1-", std::nullopt},
        {"-3", std::nullopt},
        {"1--3", std::nullopt},
        {"+2", std::nullopt},
        {"two", std::nullopt},
        {"None", std::nullopt},
        {"", std::nullopt},
        {"10000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_rows(c.text), c.rows);
    }
}

TEST(EditScript, WordsOfALine) {
    using W = std::vector<std::string>;
    EXPECT_EQ(script_words("  select\tdtv  1-3,7 \r"), (W{"select", "dtv", "1-3,7"}));
    EXPECT_EQ(script_words("sat 3# Thor"), (W{"sat", "3"}));
    EXPECT_EQ(script_words("# only a comment"), W{});
    EXPECT_EQ(script_words(" \t "), W{});
}

/// A refused line: the line number and the exact reason, and the state the
/// lines before it left, unchanged by the refused one.
TEST(EditScript, RefusedLines) {
    struct Case {
        DemoVariant variant;
        const char* script;
        int line;
        const char* reason;
        void (*prepare)(Model&) = nullptr;
    };
    const auto ad = DemoVariant::ad;
    const auto ci = DemoVariant::ci;
    const Case cases[] = {
        // The satellite list and the views.
        {ad, "sat 51", 1, "\"51\" is no satellite number (1 to 50)"},
        {ad, "sat 0", 1, "\"0\" is no satellite number (1 to 50)"},
        {ad, "sat five", 1, "\"five\" is no satellite number (1 to 50)"},
        {ad, "view digital\nsat 6", 2, "satellite 6 is not listed in the digital view"},
        {ci, "view analog", 1, "a CI image has no analog view (the \"analog\" button is hidden)"},
        {ad, "view sideways", 1, "\"sideways\" is not one of all, analog, digital"},
        {ad, "sat-add analog", 1,
         "the menu shows no \"add analog\" for satellite 1 in the view of all satellites"},
        {ad, "view digital\nsat-del analog", 2,
         "the menu shows no \"del analog\" for satellite 1 in the digital view"},
        {ad, "view analog\nsat-add digital", 2,
         "the menu shows no \"add digital\" for satellite 1 in the analog view"},
        {ci, "sat-add analog", 1,
         "the menu shows no \"add analog\" for satellite 1 in the digital view"},
        {ad, "sat-add both", 1, "\"both\" is not one of analog, digital"},
        {ad, "sat-move 1 2", 1, "the view of all satellites cannot be reordered"},
        {ci, "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\nsat-move 1 end",
         5, "the satellite list holds 1 row in the digital view, and a drag needs two"},
        {ci, "sat-move 1 6", 1, "the satellite list has no row 6 in the digital view (it shows 5)"},
        {ci, "sat-move 0 1", 1, "\"0\" is no row number (rows count from 1)"},
        {ci, "sat-move 1 last", 1,
         "\"last\" is no row number (rows count from 1; end drops below the last row)"},
        {ci,
         "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\n"
         "sat-add digital",
         6, "no satellite row is selected, so the satellite list's menu does not open"},
        {ad, "display hex", 1,
         "the \"dec\" and \"hex\" buttons are hidden in the view of all satellites"},
        {ci, "display octal", 1, "\"octal\" is not one of dec, hex"},
        // Row selections.
        {ci, "select atv 1", 1, "the analog TV list is not shown in the digital view"},
        {ad, "view analog\nselect atv 1,2", 2, "the analog TV list takes one selected row"},
        {ci, "select tp 1-2", 1, "the transponder list takes one selected row"},
        {ci, "select dtv 3,16", 1, "the digital TV list has no row 16 (it shows 15)"},
        {ad, "view analog\nsat 6\nselect aradio 1", 3,
         "the analog radio list has no row 1 (it shows 0)"},
        {ci, "select dtv 2-x", 1, "\"2-x\" is no row list (3, 2,4, 1-3,7 or none)"},
        {ci, "select dvb 1", 1, "\"dvb\" is not one of atv, aradio, dtv, dradio, tp"},
        // The channel menus.
        {ad, "cut", 1, "the channel lists are not shown in the view of all satellites"},
        {ci, "select dtv none\ncut", 2,
         "\"cut\" is disabled for the digital TV list: no row is selected"},
        {ci, "select dradio none\ncopy", 2,
         "\"copy\" is disabled for the digital radio list: no row is selected"},
        {ci, "paste", 1, "\"paste\" is disabled for the digital TV list: the clipboard is empty"},
        {ci, "select dtv 1,2\ncopy\npaste", 3,
         "\"paste\" is disabled for the digital TV list: more than one row is selected"},
        {ci, "select dtv 1,2\nduplicate", 2,
         "\"duplicate\" is disabled for the digital TV list: it needs exactly one selected row"},
        {ad, "view analog\nsat 6\nselect aradio none\ncopy", 4,
         "\"copy\" is disabled for the analog radio list: no row is selected"},
        {ad, "view analog\nselect atv none\nduplicate", 3,
         "\"duplicate\" is disabled for the analog TV list: no row is selected"},
        {ad, "view analog\npaste", 2,
         "\"paste\" is disabled for the analog TV list: the clipboard is empty"},
        {ad, "view analog\nselect-scrambled", 2,
         "\"select all scrambled\" is in the digital lists' menu only"},
        {ci,
         "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\n"
         "cut",
         6, "no satellite is selected, so the channel lists are empty"},
        // A satellite without TV channels leaves no digital list current at load.
        {ci, "select-scrambled", 1,
         "no digital list is current yet; select rows of dtv or dradio first",
         [](Model& m) { m.rx.tables.set_tv_count(0, 0); }},
        // Drags.
        {ci, "move tp 1 tp 2", 1, "transponders are not moved by dragging"},
        {ad, "view analog\nmove atv 1 dtv 1", 2,
         "the digital TV list is not shown in the analog view"},
        {ci, "move dtv 20 dradio 1", 1, "the digital TV list has no row 20 (it shows 15)"},
        {ci, "move dtv 1 dradio 9", 1,
         "the digital radio list has no row 9 to drop on (it shows 7; use end)"},
        // Transponders and delete all.
        {ci, "select tp 1\ntp-delete", 2,
         "\"del\" is disabled: the first transponder is never deleted"},
        {ci, "select tp 2\ntp-delete", 2, "\"del\" is disabled: 3 channels use transponder 2"},
        {ci, "select tp none\ntp-delete", 2, "\"del\" is disabled: no transponder is selected"},
        {ci, "tp-new\nselect tp 7\ntp-delete\ntp-delete", 4,
         "\"del\" is disabled: no transponder is selected"},
        {ad, "view analog\ntp-new", 2, "the transponder list is not shown in the analog view"},
        {ad, "delete-all", 1,
         "\"delete all channels\" is shown in the analog and digital views only"},
        // The limits of the tables, refused by the list operations.
        {ad, "view analog\nduplicate", 2,
         "The list already holds 600 of at most 600 channels; nothing was duplicated.",
         [](Model& m) { m.rx.tables.a_chnumber[analog_tv][0] = 600; }},
        {ci, "tp-new", 1,
         "The satellite already has 255 transponders, as many as fit; no transponder was added.",
         [](Model& m) { m.rx.tables.set_tp_count(0, 255); }},
        // The value editor: pages that cannot open, controls the variant
        // rules hide or the window disables.
        {ci,
         "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\n"
         "click lbl_12v",
         6, "the satellite data panel is disabled: no satellite is selected"},
        {ci,
         "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\nsat-del digital\n"
         "type txt_asatname Astra",
         6, "the satellite data panel is disabled: no satellite is selected"},
        {ci, "click lbl_pos", 1,
         "lbl_pos is not on the satellite page of a CI image with receiver type 0"},
        {ci, "choose cmb_receiver 2\nclick lbl_pos\nchoose cmb_receiver 7\nclick lbl_pos right", 4,
         "lbl_pos is not on the satellite page of a CI image with receiver type 8"},
        {ad, "view digital\nclick lbl_input", 2,
         "lbl_input is disabled in the digital view of an AD image"},
        {ad, "choose cmb_mainaudio 1", 1,
         "cmb_mainaudio is not on the general settings page of an AD image"},
        {ad, "click lbl_tvmode", 1,
         "lbl_tvmode is not on the general settings page of an AD image"},
        {ci, "click lbl_limiteast", 1,
         "lbl_limiteast is not on the general settings page of a CI image with receiver type 0"},
        {ci, "type txt_position 5000", 1,
         "txt_position is not on the general settings page of a CI image with receiver type 0"},
        {ci, "choose cmb_receiver 2\nclick lbl_loop\nchoose cmb_timezone 3", 3,
         "cmb_timezone is not on the general settings page of a CI image with receiver type 3"},
        {ci, "click lbl_con_scr", 1,
         "lbl_con_scr opens the colour chooser, which a script cannot answer (the list colours do "
         "not reach the image)"},
        // Combo items.
        {ci, "choose cmb_timezone 39", 1, "cmb_timezone has no item 39 (items 0 to 38)"},
        {ad, "choose cmb_timezone_adp 36", 1, "cmb_timezone_adp has no item 36 (items 0 to 35)"},
        {ad, "choose cmb_menulanguage_adp 4", 1,
         "cmb_menulanguage_adp has no item 4 (items 0 to 3)"},
        {ci, "choose cmb_timeoffset 121", 1, "cmb_timeoffset has no item 121 (items 0 to 120)"},
        {ci, "choose cmb_receiver 8", 1, "cmb_receiver has no item 8 (items 0 to 7)"},
        {ci, "choose cmb_banner -1", 1, "\"-1\" is no item number (items count from 0)"},
        // Entries that are no integer: the lines before stay, the entry writes nothing.
        {ad, "click lbl_gmt\ntype txt_pin 12a", 2, "'12a' is not a valid integer value."},
        {ad, "type txt_pin  7", 1, "' 7' is not a valid integer value."},
        {ad, "click lbl_limiteast\ntype txt_position 99999999999", 2,
         "'99999999999' is not a valid integer value."},
        // Each key sets a number box of the configuration; the eleventh digit
        // is the first past 32 bits.
        {ci, "type txt_sleep 99999999999", 1,
         "'99999' is no time for the serial link: enter 0 to 60000 ms."},
        // Controls of no page, of another kind, and malformed lines.
        {ci, "click lbl_ach_freq", 1, "\"lbl_ach_freq\" is no control of the value editor"},
        {ci, "click frm_satname", 1, "\"frm_satname\" is no control of the value editor"},
        {ci, "click txt_pin", 1,
         "click takes a click field (lbl_ or chk_), and txt_pin is an edit box"},
        {ci, "type lbl_gmt 1", 1, "type takes an edit box (txt_), and lbl_gmt is a click field"},
        {ci, "choose txt_sleep 1", 1,
         "choose takes a combo box (cmb_), and txt_sleep is an edit box"},
        {ci, "click cmb_banner", 1,
         "click takes a click field (lbl_ or chk_), and cmb_banner is a combo box"},
        {ci, "click lbl_gmt left", 1, "\"left\" is not one of right, shift, ctrl"},
        {ci, "click lbl_gmt shift ctrl shift", 1, "\"shift\" is given twice"},
        {ci, "click", 1,
         "click takes CONTROL [right] [shift] [ctrl]: click CONTROL [right] [shift] [ctrl]"},
        {ci, "click lbl_gmt right shift ctrl right", 1,
         "click takes CONTROL [right] [shift] [ctrl]: click CONTROL [right] [shift] [ctrl]"},
        {ci, "type", 1, "type takes CONTROL TEXT: type CONTROL TEXT"},
        {ci, "choose cmb_banner", 1, "choose takes CONTROL INDEX: choose CONTROL INDEX"},
        {ci, "type txt_asatname Astra\t19.2E", 1,
         "the text holds the control character 0x09; type types printable characters only"},
        // The words of a line.
        {ci, "bogus", 1, "unknown command \"bogus\""},
        {ci, "cut now", 1, "cut takes no words: cut"},
        {ci, "select dtv", 1, "select takes LIST ROWS: select LIST ROWS"},
        {ci, "move dtv 1 dradio", 1,
         "move takes LIST ROW LIST ROW|end: move LIST ROW LIST ROW|end"},
        {ci, "# tidy up Astra\n\nselect dtv 2   # arte\n\t\nsat 50 # not digital", 5,
         "satellite 50 is not listed in the digital view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto model = loaded(c.variant, c.prepare);
        EditSession session(*model);
        const auto stop = run_script(session, c.script);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->line, c.line);
        EXPECT_EQ(stop->reason.en, c.reason);
        EXPECT_FALSE(stop->reason.de.empty());
        EXPECT_NE(stop->reason.de, stop->reason.en);

        // The lines before it, run alone, leave the same model and lists.
        std::string before(c.script);
        std::size_t at = 0;
        for (int line = 1; line < c.line; ++line)
            at = before.find('\n', at) + 1;
        before.resize(at);
        auto expected = loaded(c.variant, c.prepare);
        EditSession reference(*expected);
        run_ok(reference, before);
        EXPECT_EQ(session.view(), reference.view());
        EXPECT_EQ(session.satellite_row(), reference.satellite_row());
        EXPECT_EQ(model->state.current_sat, expected->state.current_sat);
        EXPECT_EQ(model->state.current_digital_list, expected->state.current_digital_list);
        for (ListId list : {ListId::atv, ListId::aradio, ListId::dtv, ListId::dradio, ListId::tp}) {
            EXPECT_EQ(session.selection(list).selected, reference.selection(list).selected);
            EXPECT_EQ(session.selection(list).current, reference.selection(list).current);
        }
        expect_same_tables(model->rx.tables, expected->rx.tables);
        expect_same_image(model->rx.image, expected->rx.image);
        expect_same_settings(model->state, expected->state);
    }
}

TEST(EditScript, TheRefusedLineIsReportedAsWritten) {
    auto model = loaded(DemoVariant::ci);
    EditSession session(*model);
    const auto stop = run_script(session, "select dtv 2\r\n  sat 50   # not digital\r\ncut\r\n");
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->line, 2);
    EXPECT_EQ(stop->text, "sat 50   # not digital");
}

TEST(EditSession, LoadLeavesTheWindowsStartingState) {
    auto ad = loaded(DemoVariant::ad);
    EditSession ad_session(*ad);
    EXPECT_EQ(ad_session.view(), SatView::all);
    EXPECT_EQ(ad_session.satellite_rows().size(), 50u);
    EXPECT_EQ(ad_session.satellite_row(), 0);
    EXPECT_EQ(ad->state.current_sat, 0);
    EXPECT_FALSE(ad_session.hex_display());

    // A CI image opens in the digital view with its first TV channel chosen,
    // which a CI receiver remembers as its last channel.
    auto ci = loaded(DemoVariant::ci, [](Model& m) {
        put_word(m.rx.tables.a_satinfo2[0], a_satinfo2_field::last_channel, 4);
        put_word(m.rx.tables.a_satinfo2[0], a_satinfo2_field::last_tv_channel, 4);
    });
    EditSession ci_session(*ci);
    EXPECT_EQ(ci_session.view(), SatView::digital);
    EXPECT_EQ(ci_session.satellite_rows(), (Rows{0, 1, 2, 3, 4}));
    EXPECT_EQ(ci_session.selection(ListId::dtv).selected, Rows{0});
    EXPECT_EQ(ci_session.selection(ListId::tp).selected, Rows{0});
    EXPECT_EQ(ci->state.current_digital_list, 1);
    EXPECT_EQ(last_channel(*ci, 0), 0u);
    EXPECT_EQ(last_tv_channel(*ci, 0), 0u);
}

TEST(EditSession, CiChannelSelectionsWriteTheLastChannel) {
    auto model = loaded(DemoVariant::ci, [](Model& m) {
        Bytes& info = m.rx.tables.a_satinfo2[1];
        put_word(info, a_satinfo2_field::last_channel, 5);
        put_word(info, a_satinfo2_field::last_tv_channel, 5);
        set_byte(info, a_satinfo2_field::switching, a_satinfo2_field::last_was_radio_bit | 0x03);
    });
    EditSession session(*model);

    run_ok(session, "sat 2");
    EXPECT_EQ(model->state.current_sat, 1);
    EXPECT_EQ(last_channel(*model, 1), 0u);
    EXPECT_EQ(last_tv_channel(*model, 1), 0u);
    EXPECT_EQ(switching(*model, 1), 0x03u); // only the radio bit changed

    // Radio Maria, on transponder 3.
    run_ok(session, "select dradio 3");
    EXPECT_EQ(last_channel(*model, 1), 2u);
    EXPECT_EQ(last_tv_channel(*model, 1), 0u);
    EXPECT_EQ(switching(*model, 1), 0x0Bu);
    EXPECT_TRUE(session.selection(ListId::dtv).selected.empty());
    EXPECT_EQ(session.selection(ListId::tp).selected, Rows{2});
    EXPECT_EQ(model->state.current_digital_list, 2);

    // Two rows, two clicks: the current one (the last named) is remembered;
    // the first click selected its transponder, and the second, with two
    // rows selected, leaves it.
    run_ok(session, "select dtv 2,4");
    EXPECT_EQ(last_channel(*model, 1), 3u);
    EXPECT_EQ(last_tv_channel(*model, 1), 3u);
    EXPECT_EQ(switching(*model, 1), 0x03u);
    EXPECT_TRUE(session.selection(ListId::dradio).selected.empty());
    EXPECT_EQ(session.selection(ListId::dtv).selected, (Rows{1, 3}));
    EXPECT_EQ(session.selection(ListId::tp).selected, Rows{0});

    // The last row named is the current one, wherever it stands.
    run_ok(session, "select dtv 5,1-2");
    EXPECT_EQ(session.selection(ListId::dtv).selected, (Rows{0, 1, 4}));
    EXPECT_EQ(last_channel(*model, 1), 1u);
    run_ok(session, "select dtv 2,4");

    // A transponder click selects its channels in both lists and remembers nothing.
    run_ok(session, "select tp 1");
    EXPECT_EQ(session.selection(ListId::dtv).selected, (Rows{0, 1, 2}));
    EXPECT_EQ(session.selection(ListId::dradio).selected, (Rows{0, 1}));
    EXPECT_EQ(session.selection(ListId::dtv).current, 3);
    EXPECT_EQ(model->state.current_digital_list, 1);
    EXPECT_EQ(last_channel(*model, 1), 3u);

    // Deselecting runs no selection: nothing is remembered.
    run_ok(session, "select dtv none");
    EXPECT_TRUE(session.selection(ListId::dtv).selected.empty());
    EXPECT_EQ(session.selection(ListId::dtv).current, 0);
    EXPECT_EQ(last_channel(*model, 1), 3u);
}

TEST(EditSession, AnAdImageRemembersNoChannel) {
    auto model = loaded(DemoVariant::ad);
    const auto before = model->rx.tables.a_satinfo2;
    EditSession session(*model);
    run_ok(session, "view digital\nsat 2\nselect dradio 3\nselect dtv 2,4\nselect tp 2");
    EXPECT_EQ(model->rx.tables.a_satinfo2, before);
    EXPECT_EQ(model->state.current_digital_list, 1);
}

TEST(EditSession, SatelliteListEdits) {
    struct Case {
        const char* script;
        Rows order; // d_satdisp up to its first free entry
        int row;
        int current_sat;
    };
    const Case cases[] = {
        {"sat-move 1 3", {1, 0, 2, 3, 4}, 1, 0},
        {"sat-move 4 2", {0, 3, 1, 2, 4}, 1, 3},
        {"sat-move 2 end", {0, 2, 3, 4, 1}, 4, 1},
        {"sat-move 3 3", {0, 1, 2, 3, 4}, 2, 2},
        // Removing the last row selects the new last one.
        {"sat 5\nsat-del digital", {0, 1, 2, 3}, 3, 3},
        {"sat 2\nsat-del digital", {0, 2, 3, 4}, 1, 2},
        {"view all\nsat 8\nsat-add digital\nview digital\nsat 8", {0, 1, 2, 3, 4, 7}, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto model = loaded(DemoVariant::ci, [](Model& m) {
            for (int slot = 0; slot < 5; ++slot)
                put_word(m.rx.tables.a_satinfo2[slot], a_satinfo2_field::last_channel, 9);
        });
        EditSession session(*model);
        run_ok(session, c.script);
        Rows order;
        for (char entry : model->rx.tables.d_satdisp) {
            if (static_cast<unsigned char>(entry) == 0xFF) break;
            order.push_back(static_cast<unsigned char>(entry));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(session.satellite_row(), c.row);
        EXPECT_EQ(model->state.current_sat, c.current_sat);
        // The satellite selection ran on the satellite that ends up chosen.
        if (c.current_sat < 5) {
            EXPECT_EQ(last_channel(*model, c.current_sat), 0u);
            EXPECT_EQ(session.selection(ListId::dtv).selected, Rows{0});
        }
    }

    // Deleting the only row leaves the list, and the channel lists, empty.
    auto model = loaded(DemoVariant::ci);
    EditSession session(*model);
    run_ok(session, "sat-del digital\nsat-del digital\nsat-del digital\nsat-del digital");
    EXPECT_EQ(session.satellite_rows(), Rows{4});
    run_ok(session, "sat-del digital");
    EXPECT_TRUE(session.satellite_rows().empty());
    EXPECT_EQ(session.satellite_row(), -1);
    EXPECT_EQ(session.rows(ListId::dtv), 0);
    EXPECT_EQ(session.rows(ListId::tp), 0);
}

/// A run of edits across satellites and lists gives the tables that the
/// list operations give when called with the rows the window would pass.
TEST(EditSession, EditsMatchTheListOperations) {
    auto model = loaded(DemoVariant::ad);
    EditSession session(*model);
    run_ok(session, R"(view analog
sat 4              # Thor: TV3 TV1000 TV 2, radio P4
select atv 2
cut                # TV1000
sat 1
select atv none
paste              # at the top of Astra's TV list
duplicate
move atv 1 aradio end
view digital
sat 2
select dtv 2,4     # Rai 2, TV5MONDE Europe
copy
sat 3
select dtv 3
paste              # before ITV; both transponders are new to Astra 28.2E
select dradio 1
move dradio 1 dtv 1
tp-new
)");

    auto direct = loaded(DemoVariant::ad);
    EditTables& t = direct->rx.tables;
    AnalogClipboard analog;
    DigitalClipboard digital;
    EXPECT_EQ(analog_cut(t, analog, 3, analog_tv, 1).row, 1);
    EXPECT_EQ(analog_paste(t, analog, 0, analog_tv, -1).row, 0);
    EXPECT_EQ(analog_duplicate(t, 0, analog_tv, 0).row, 0);
    EXPECT_EQ(analog_move(t, 0, analog_tv, 0, analog_radio, -1).row, 3);
    digital_copy(t, digital, 1, false, {1, 3});
    EXPECT_EQ(digital_paste(t, digital, 2, false, 2).row, 2);
    EXPECT_EQ(digital_move(t, 2, true, 0, false, 0).row, 0);
    EXPECT_FALSE(transponder_new(t, 2));
    expect_same_tables(model->rx.tables, direct->rx.tables);
    expect_same_image(saved(*model), saved(*direct));

    // What the edits mean, read from the result.
    const EditTables& r = model->rx.tables;
    EXPECT_EQ(r.a_chnumber[analog_tv][3], 2);
    EXPECT_EQ(analog_name(*model, analog_tv, 3, 1), "TV 2");
    EXPECT_EQ(r.a_chnumber[analog_tv][0], 8);
    EXPECT_EQ(analog_name(*model, analog_tv, 0, 0), "TV1000");
    EXPECT_EQ(analog_name(*model, analog_tv, 0, 1), "ARD");
    EXPECT_EQ(r.a_chnumber[analog_radio][0], 4);
    EXPECT_EQ(analog_name(*model, analog_radio, 0, 3), "TV1000");
    const std::vector<std::string> tv = {"BBC Radio 1", "BBC One",         "BBC Two",
                                         "Rai 2",       "TV5MONDE Europe", "ITV",
                                         "Channel 4",   "Sky One",         "Sky News"};
    ASSERT_EQ(r.tv_count(2), static_cast<int>(tv.size()));
    for (std::size_t k = 0; k < tv.size(); ++k)
        EXPECT_EQ(digital_name(*model, 2, static_cast<int>(k)), tv[k]);
    EXPECT_EQ(r.radio_count(2), 2);
    EXPECT_EQ(r.tp_count(2), 6); // 3, two for the pasted channels, one new
    EXPECT_EQ(rec_word(r.d_ch[2][3], digital_channel::tp_index), 3u);
    EXPECT_EQ(rec_word(r.d_ch[2][4], digital_channel::tp_index), 4u);
    // The window's state after the last drop: the moved channel chosen.
    EXPECT_EQ(session.selection(ListId::dtv).selected, Rows{0});
    EXPECT_EQ(model->state.current_digital_list, 1);
    EXPECT_EQ(model->state.current_analog_list, analog_radio);
}

TEST(EditSession, CiEditsAlsoRememberTheChannelsTheyChoose) {
    auto model = loaded(DemoVariant::ci);
    EditSession session(*model);
    run_ok(session, "select dtv 5\ncut\nsat 2\nselect dradio 2\npaste\nselect dtv 3\nduplicate");

    auto direct = loaded(DemoVariant::ci);
    EditTables& t = direct->rx.tables;
    DigitalClipboard clipboard;
    EXPECT_EQ(digital_cut(t, clipboard, 0, false, {4}).row, 4);
    remember_digital_selection(t, 0, 4, false); // 3sat gone, KiKA chosen
    EXPECT_EQ(digital_paste(t, clipboard, 1, true, 1).row, 1);
    remember_digital_selection(t, 1, 1, true); // the pasted channel, on the radio list
    EXPECT_EQ(digital_duplicate(t, 1, false, 2).row, 3);
    remember_digital_selection(t, 1, 3, false); // the copy
    expect_same_tables(model->rx.tables, direct->rx.tables);
    expect_same_image(saved(*model), saved(*direct));
    EXPECT_EQ(digital_name(*model, 1, capacity::radio_offset + 1), "3sat");
}

// ---- the value editor's lines ----

constexpr Click left{};
constexpr Click right{MouseButton::right};
constexpr Click shift{MouseButton::left, true};
constexpr Click right_shift{MouseButton::right, true};
constexpr Click shift_ctrl{MouseButton::left, true, true};
constexpr Click right_shift_ctrl{MouseButton::right, true, true};

SatelliteContext page_context(SatView view, bool ci, int receiver_type = 0) {
    return {view, ci, receiver_type, '.'};
}

/// The satellite page edits the current satellite in the records of the
/// view; the lines give the tables and bytes that the page's rules give.
TEST(ValueEditorScript, SatellitePageOnAnAdImage) {
    auto model = loaded(DemoVariant::ad);
    EditSession session(*model);
    run_ok(session, R"(sat 4                        # Thor 0.8W, in both records
click lbl_longitude shift ctrl
click lbl_diseqc right
click lbl_12v right          # the left button only: nothing
click lbl_22khz
click lbl_skewhor right shift
type txt_asatname Thor 0.8W and the rest
view digital
sat 2
click lbl_lofhigh
click lbl_polcontrol right
click lbl_freqband ctrl
view analog
sat 4
click lbl_input
click lbl_limiteast          # 5000 (no limit) steps to 1000
click lbl_pos right          # below the east limit: the west one
)");

    auto direct = loaded(DemoVariant::ad);
    EditTables& t = direct->rx.tables;
    PositionerLimits limits = limits_from_image(direct->rx.image);
    const auto all = page_context(SatView::all, false);
    const auto digital = page_context(SatView::digital, false);
    const auto analog = page_context(SatView::analog, false);
    using F = SatelliteField;
    EXPECT_EQ(click_satellite_field(F::longitude, t, 3, all, limits, shift_ctrl), "  9.2 e");
    click_satellite_field(F::diseqc, t, 3, all, limits, right);
    EXPECT_FALSE(click_satellite_field(F::v12, t, 3, all, limits, right));
    click_satellite_field(F::khz22, t, 3, all, limits, left);
    click_satellite_field(F::skew_hor, t, 3, all, limits, right_shift);
    enter_satellite_name(t, 3, "Thor 0.8W and the rest");
    click_satellite_field(F::lof_high, t, 1, digital, limits, left);
    click_satellite_field(F::polcontrol, t, 1, digital, limits, right);
    click_satellite_field(F::freqband, t, 1, digital, limits,
                          Click{MouseButton::left, false, true});
    click_satellite_field(F::input, t, 3, analog, limits, left);
    click_general_field(GeneralControl::limiteast, direct->rx.image, limits, left);
    EXPECT_EQ(click_satellite_field(F::position, t, 3, analog, limits, right), "5000");
    expect_same_tables(model->rx.tables, t);
    expect_same_image(model->rx.image, direct->rx.image);
    expect_same_image(saved(*model), saved(*direct));

    // What the lines mean, read from the records.
    const Bytes& a = model->rx.tables.a_satinfo[3];
    const Bytes& b = model->rx.tables.a_satinfo2[3];
    EXPECT_EQ(analog_longitude(a), 92u); // 3592 + 100 wraps past 3600
    EXPECT_EQ(digital_longitude(b, false), 92u);
    EXPECT_EQ(byte_at(a, a_satinfo_field::switching) & 0x07, 5u); // DiSEqC 6 steps back
    EXPECT_EQ(byte_at(b, a_satinfo2_field::diseqc) & 0x07, 5u);
    EXPECT_EQ(byte_at(a, a_satinfo_field::switching) & 0xB0, 0xA0u); // 22 kHz, input B, no 12 V
    EXPECT_EQ(byte_at(a, a_satinfo_field::skew_hor), 80u);
    EXPECT_EQ(model->rx.tables.a_satname[3], "Thor 0.8W and t");
    EXPECT_EQ(rec_word(a, a_satinfo_field::position), 5000u);
    EXPECT_EQ(rec_word(b, a_satinfo2_field::position), 0u); // the analog view edits A only
    EXPECT_EQ(model->state.limits.east, 1000u);
    EXPECT_EQ(model->state.limits.west, 5000u);
}

/// Every line closes the page, and the satellite launcher then re-runs the
/// satellite selection: on a CI image that chooses the first TV channel, which
/// the receiver remembers as its last channel, even after a click that the
/// field ignores.
TEST(ValueEditorScript, SatellitePageOnACiImageReselectsTheSatellite) {
    const auto no_diseqc = [](Model& m) {
        set_byte(m.rx.tables.a_satinfo2[0], a_satinfo2_field::diseqc, 0);
    };
    auto model = loaded(DemoVariant::ci, no_diseqc);
    EditSession session(*model);
    run_ok(session, "select dradio 2");
    EXPECT_EQ(last_channel(*model, 0), 1u);
    EXPECT_TRUE(switching(*model, 0) & a_satinfo2_field::last_was_radio_bit);
    run_ok(session, "click lbl_22khz right");
    EXPECT_EQ(last_channel(*model, 0), 0u);
    EXPECT_FALSE(switching(*model, 0) & a_satinfo2_field::last_was_radio_bit);
    EXPECT_EQ(session.selection(ListId::dtv).selected, Rows{0});
    EXPECT_TRUE(session.selection(ListId::dradio).selected.empty());

    run_ok(session, R"(select dradio 2
click lbl_diseqc right
click lbl_input
click lbl_longitude right shift ctrl
choose cmb_receiver 2      # "Echostar D 2500 IP": a positioner on a CI image
click lbl_pos right        # both limits at 5000: the west one
# outside 5000..5000: ignored (no comment on a type line: it would be typed)
type txt_position 4000
type txt_asatname Astra 1
choose cmb_receiver 0      # type 1: the save sets the satellite count to 50
)");

    auto direct = loaded(DemoVariant::ci, no_diseqc);
    EditTables& t = direct->rx.tables;
    PositionerLimits limits = limits_from_image(direct->rx.image);
    const auto digital = page_context(SatView::digital, true);
    using F = SatelliteField;
    remember_digital_selection(t, 0, 1, true);
    remember_digital_selection(t, 0, 0, false); // the refresh after the 22 kHz click
    remember_digital_selection(t, 0, 1, true);
    click_satellite_field(F::diseqc, t, 0, digital, limits, right);
    remember_digital_selection(t, 0, 0, false);
    click_satellite_field(F::input, t, 0, digital, limits, left);
    click_satellite_field(F::longitude, t, 0, digital, limits, right_shift_ctrl);
    click_satellite_field(F::position, t, 0, page_context(SatView::digital, true, 3), limits,
                          right);
    EXPECT_FALSE(enter_position(direct->rx.image, limits, "4000").text);
    enter_satellite_name(t, 0, "Astra 1");
    direct->state.receiver_type = 1;
    expect_same_tables(model->rx.tables, t);
    expect_same_image(model->rx.image, direct->rx.image);
    EXPECT_EQ(model->state.receiver_type, 1);
    const Bytes image = saved(*model);
    expect_same_image(image, saved(*direct));
    EXPECT_EQ(byte_at(image, layout::satellite_count), 50u);

    const Bytes& b = model->rx.tables.a_satinfo2[0];
    EXPECT_EQ(byte_at(b, a_satinfo2_field::diseqc), 22u); // "SMATV 16", 0 stepped back
    EXPECT_EQ(rec_word(b, a_satinfo2_field::position), 5000u);
    EXPECT_EQ(last_channel(*model, 0), 0u);
}

TEST(ValueEditorScript, GeneralSettingsPage) {
    // An AD image: the positioner layout.
    auto model = loaded(DemoVariant::ad);
    EditSession session(*model);
    run_ok(session, R"(click lbl_limiteast          # no limit steps to 1000
click lbl_limitwest right
click lbl_limitwest right shift ctrl
# the box takes digits only: 1200
type txt_position 12x00
# above the west limit: ignored
type txt_position 4900
type txt_position
click lbl_loop
click lbl_loop right         # the left button only
click lbl_gmt
click lbl_summertime
click lbl_aspect
click lbl_lnbpower
type txt_pin 123456
choose cmb_timezone_adp 35
choose cmb_menulanguage_adp 3
choose cmb_timeoffset 0
choose cmb_banner 6
choose cmb_banner 6
)");
    auto direct = loaded(DemoVariant::ad);
    Bytes& image = direct->rx.image;
    PositionerLimits limits = limits_from_image(image);
    using G = GeneralControl;
    EXPECT_EQ(click_general_field(G::limiteast, image, limits, left), "1000");
    click_general_field(G::limitwest, image, limits, right);
    EXPECT_EQ(click_general_field(G::limitwest, image, limits, right_shift_ctrl), "4899");
    EXPECT_EQ(enter_position(image, limits, "1200").text, "1200");
    EXPECT_FALSE(enter_position(image, limits, "4900").text);
    EXPECT_EQ(enter_position(image, limits, "1200").text, "1200"); // what the box shows
    click_general_field(G::loop, image, limits, left);
    for (G toggle : {G::gmt, G::summertime, G::aspect, G::lnbpower})
        click_general_field(toggle, image, limits, left);
    EXPECT_EQ(enter_pin(image, "123456").text, "3456");
    EXPECT_TRUE(choose_general_item(G::timezone_adp, image, 35));
    EXPECT_TRUE(choose_general_item(G::menulanguage_adp, image, 3));
    EXPECT_TRUE(choose_general_item(G::timeoffset, image, 0));
    EXPECT_TRUE(choose_general_item(G::banner, image, 6));
    expect_same_image(model->rx.image, image);
    expect_same_tables(model->rx.tables, direct->rx.tables);
    EXPECT_EQ(model->state.limits.east, 1000u);
    EXPECT_EQ(model->state.limits.west, 4899u);
    expect_same_image(saved(*model), saved(*direct));
    EXPECT_EQ(get_word(model->rx.image, layout::positioner_position), 1200u);
    EXPECT_EQ(get_word(model->rx.image, layout::pin), 65535u); // clamped to 16 bits
    EXPECT_EQ(byte_at(model->rx.image, layout::banner_time), 6u);

    // A CI image: the audio languages, the TV standard and the long lists.
    auto ci = loaded(DemoVariant::ci);
    EditSession ci_session(*ci);
    run_ok(ci_session, R"(choose cmb_timezone 38
choose cmb_menulanguage 4
choose cmb_mainaudio 20
choose cmb_2ndaudio 0
click lbl_tvmode
click lbl_lnbpower
click lbl_lnbpower shift     # modifiers change no toggle
type txt_pin 7
)");
    auto ci_direct = loaded(DemoVariant::ci);
    Bytes& ci_image = ci_direct->rx.image;
    PositionerLimits ci_limits = limits_from_image(ci_image);
    EXPECT_TRUE(choose_general_item(G::timezone, ci_image, 38));
    EXPECT_TRUE(choose_general_item(G::menulanguage, ci_image, 4));
    EXPECT_TRUE(choose_general_item(G::mainaudio, ci_image, 20));
    EXPECT_TRUE(choose_general_item(G::secondaudio, ci_image, 0));
    EXPECT_EQ(click_general_field(G::tvmode, ci_image, ci_limits, left), "SECAM");
    click_general_field(G::lnbpower, ci_image, ci_limits, left);
    click_general_field(G::lnbpower, ci_image, ci_limits, shift);
    EXPECT_EQ(enter_pin(ci_image, "7").text, "0007");
    expect_same_image(ci->rx.image, ci_image);
    expect_same_image(saved(*ci), saved(*ci_direct));
}

TEST(ValueEditorScript, ConfigurationPage) {
    auto model = loaded(DemoVariant::ci);
    EditSession session(*model);
    run_ok(session, R"(click chk_flush
click chk_toggle right       # a check box takes the left button only
type txt_sleep 0
# an empty text keeps the setting
type txt_inputtimeout
# letters do not reach the box
type txt_poldel x7y5
choose cmb_receiver 7        # the empty last item
)");
    const AppState& state = model->state;
    EXPECT_TRUE(state.serial.com_flush);
    EXPECT_FALSE(state.serial.com_toggle);
    EXPECT_EQ(state.serial.com_sleep, 0);
    EXPECT_EQ(state.serial.com_inputtimeout, 5000);
    EXPECT_EQ(state.serial.com_pollingdelay, 75);
    EXPECT_EQ(state.receiver_type, 8);
    // Program settings only: the receiver's data stays as loaded.
    auto untouched = loaded(DemoVariant::ci);
    EditSession reference(*untouched);
    expect_same_tables(model->rx.tables, untouched->rx.tables);
    expect_same_image(model->rx.image, untouched->rx.image);
}

/// The text of a type line is the rest of the line after one blank: blanks
/// and # are part of it, a CR ending the line is not; it is typed in
/// Windows-1252.
TEST(ValueEditorScript, TheTextOfATypeLine) {
    struct Case {
        const char* line;
        Bytes name;
    };
    const Case cases[] = {
        {"type txt_asatname Sky #1", "Sky #1"},
        {"type txt_asatname  two  blanks ", " two  blanks "},
        {"  type\ttxt_asatname Hot Bird\r", "Hot Bird"},
        {"type txt_asatname T\xC3\xA9l\xC3\xA9 \xE2\x82\xAC", "T\xE9l\xE9 \x80"},
        {"type txt_asatname 0123456789abcdefgh", "0123456789abcde"},
        // No key reaches the box: it keeps the name the selection put there.
        {"type txt_asatname", "Astra 19.2E"},
        {"type txt_asatname ", "Astra 19.2E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto model = loaded(DemoVariant::ad, [](Model& m) {
            m.rx.tables.a_satname[0] = Bytes("Astra 19.2E") + Bytes(5, '\0');
        });
        EditSession session(*model);
        run_ok(session, c.line);
        EXPECT_EQ(model->rx.tables.a_satname[0], c.name);
    }
}

/// The channel pages edit the selected row of the lists the lines selected;
/// each line gives the record the page's rules give, and the transponder
/// page's refresh selects the transponder's channels.
TEST(ValueEditorScript, ChannelPages) {
    auto model = loaded(DemoVariant::ad);
    EditSession session(*model);
    run_ok(session, R"(view analog
select aradio 2
click lbl_achlt right
click lbl_achdec right shift
type txt_afreq 20000
type txt_achname Zehn Namen
choose cmb_audio_def 11
choose cmb_audio_right 400
view digital
select tp 2
click lbl_dfec right
type txt_dfreq 10750
type txt_dsymbolrate 45001
click lbl_dpol
select dradio 1
display hex
type txt_dvpid 1ffff
click lbl_dscrambled
click lbl_dtransponder shift
type txt_dchname A name of twenty-five chr
)");

    auto direct = loaded(DemoVariant::ad);
    EditTables& t = direct->rx.tables;
    Record& a = t.a_ch[analog_radio][0][1];
    click_analog_field(AnalogField::lt_level, a, right);
    click_analog_field(AnalogField::decoder, a, right_shift);
    enter_analog_frequency(a, "20000", '.');
    enter_analog_name(a, "Zehn Namen");
    apply_audio_preset(a, 11, '.');
    choose_subcarrier(a, true, 400);
    Record& tp = t.d_tp[0][1];
    click_transponder_field(TransponderField::fec, tp, right, '.');
    enter_transponder_frequency(tp, "10750");
    click_transponder_field(TransponderField::polarity, tp, left, '.');
    Record& ch = t.d_ch[0][capacity::radio_offset];
    enter_digital_number(DigitalField::video_pid, ch, "1ffff", true);
    toggle_digital_flag(DigitalField::scrambled, ch);
    choose_transponder(ch, t.tp_count(0), shift);
    enter_digital_name(ch, "A name of twenty-five chr");
    expect_same_tables(model->rx.tables, t);
    expect_same_image(saved(*model), saved(*direct));

    // The channel's new transponder is the one selected.
    const unsigned tp_index = rec_word(ch, digital_channel::tp_index);
    EXPECT_EQ(session.selection(ListId::tp).selected, std::vector<int>{static_cast<int>(tp_index)});
    EXPECT_EQ(rec_word(a, analog_channel::frequency), 0xFFFFu);
    EXPECT_EQ(rec_word(ch, digital_channel::video_pid), 0xFFFFu);
}

/// The pages open only on a record their panel shows.
TEST(ValueEditorScript, ChannelPagesNeedTheirRecord) {
    struct Case {
        DemoVariant variant;
        const char* script;
        const char* reason; // empty: the line is accepted
    };
    const Case cases[] = {
        {DemoVariant::ad, "click lbl_achlt",
         "the analog channel data panel is disabled: no analog channel is selected"},
        {DemoVariant::ad, "view analog\nselect atv none\nclick lbl_achfav",
         "the analog channel data panel is disabled: no analog channel is selected"},
        {DemoVariant::ci, "delete-all\ntype txt_dfreq 11000",
         "the transponder data panel is disabled: no transponder is selected"},
        {DemoVariant::ci, "select tp 1\nclick lbl_dfav",
         "the digital channel data panel is disabled: select one digital channel in its list"},
        {DemoVariant::ci, "select dtv 1,2\nclick lbl_dfav",
         "the digital channel data panel is disabled: select one digital channel in its list"},
        {DemoVariant::ci, "type txt_dsid 99999999999",
         "'99999999999' is not a valid integer value."},
        {DemoVariant::ci, "display hex\ntype txt_dsid", ""},
        {DemoVariant::ad, "view analog\nchoose cmb_audio_def 15",
         "cmb_audio_def has no item 15 (items 0 to 14)"},
        {DemoVariant::ad, "view analog\nchoose cmb_audio_left 401",
         "cmb_audio_left has no item 401 (items 0 to 400)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto model = loaded(c.variant);
        EditSession session(*model);
        // The lines before the last one prepare; the last one is judged.
        const std::string script = c.script;
        const auto last = script.rfind('\n');
        if (last != std::string::npos) run_ok(session, script.substr(0, last));
        const auto before = model->rx.tables;
        const auto stop = run_script(session, script.substr(last + 1));
        if (*c.reason == '\0') {
            EXPECT_FALSE(stop);
            continue;
        }
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->reason.en, c.reason);
        expect_same_tables(model->rx.tables, before);
    }
}

/// Every control the help names is one the lines accept.
TEST(ValueEditorScript, TheHelpNamesControlsOfThePages) {
    int named = 0;
    for (const ScriptCommand& command : script_commands()) {
        const std::string name = command.name;
        if (name != "click" && name != "type" && name != "choose") continue;
        std::string text = command.description;
        for (char& ch : text)
            if (ch == '\n' || ch == '.' || ch == ',' || ch == ';' || ch == ':' || ch == '(' ||
                ch == ')')
                ch = ' ';
        std::istringstream words(text);
        for (std::string word; words >> word;) {
            if (word.size() < 5 || word == "lbl_con_" || word.rfind("lbl_con_", 0) == 0 ||
                (word.rfind("lbl_", 0) != 0 && word.rfind("txt_", 0) != 0 &&
                 word.rfind("cmb_", 0) != 0 && word.rfind("chk_", 0) != 0))
                continue;
            SCOPED_TRACE(name + " " + word);
            ++named;
            const std::string line = name + " " + word + (name == "choose" ? " 0" : "");
            for (int type : {0, 3}) {
                auto model = loaded(type == 0 ? DemoVariant::ad : DemoVariant::ci,
                                    [](Model& m) { m.state.receiver_type = 3; });
                EditSession session(*model);
                const auto stop = run_script(session, line);
                if (stop) {
                    EXPECT_EQ(stop->reason.en.find("is no control"), std::string::npos);
                    EXPECT_EQ(stop->reason.en.find(" takes "), std::string::npos);
                }
            }
        }
    }
    EXPECT_GT(named, 30);
}

} // namespace
} // namespace sendolin
