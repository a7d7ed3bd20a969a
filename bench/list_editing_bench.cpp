// How long the main window takes to show the result of each list edit on full
// lists (600 channels a list, 255 transponders), on the offscreen platform:
// the handler, then the events it posted, painting included. One frame at
// 60 Hz is 16.7 ms.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/list_editing_bench [repetitions]

#include "offscreen_window.h"

#include "image/codecs.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/records.h"
#include "ui/files/load_save_commands.h"
#include "ui/lists/analog_editing.h"
#include "ui/lists/channel_lists.h"
#include "ui/lists/digital_editing.h"
#include "ui/lists/record_list.h"
#include "ui/lists/satellite_views.h"
#include "ui/lists/transponder_editing.h"
#include "ui/main/main_window.h"
#include "ui/main/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace sendolin;

namespace {

constexpr int slot = 0;

Bytes channel(const std::string& name, int tp, int video) {
    Bytes r(layout::digital_channel_size, '\0');
    put_word(r, digital_channel::tp_index, static_cast<unsigned>(tp));
    put_word(r, digital_channel::video_pid, static_cast<unsigned>(video));
    put_field(r, digital_channel::name, name.substr(0, digital_channel::name_size));
    return r;
}

/// Slot 0 of the demo with `tv` and `radio` digital channels on 255
/// transponders (every third scrambled, every tenth a duplicate of the one
/// before), and `analog` channels in each analog list.
void fill(Receiver& rx, int tv, int radio, int analog, int transponders = 255) {
    EditTables& t = rx.tables;
    for (int k = 0; k < transponders; ++k) {
        Bytes tp(layout::transponder_size, '\0');
        put_u24(tp, transponder::frequency, 10700000u + 1500u * static_cast<unsigned>(k));
        set_byte(tp, transponder::polarity, static_cast<unsigned>(k % 2));
        t.d_tp[slot][k] = tp;
    }
    t.set_tp_count(slot, transponders);
    for (bool is_radio : {false, true}) {
        const int n = is_radio ? radio : tv;
        for (int k = 0; k < n; ++k) {
            const int video = k % 10 == 9 ? k - 1 : k;
            Bytes r = channel((is_radio ? "Radio " : "Channel ") + std::to_string(k),
                              (k - (k % 10 == 9)) % 255, video);
            if (k % 3 == 0) set_byte(r, digital_channel::scrambled, 1);
            t.d_ch[slot][(is_radio ? capacity::radio_offset : 0) + k] = r;
        }
    }
    t.set_tv_count(slot, tv);
    t.set_radio_count(slot, radio);
    for (int list : {analog_tv, analog_radio}) {
        for (int k = 0; k < analog; ++k) {
            Bytes r(layout::analog_channel_size, '\0');
            put_word(r, analog_channel::frequency, 4400u + static_cast<unsigned>(k));
            put_field(r, analog_channel::name, "Analog " + std::to_string(k));
            t.a_ch[list][slot][k] = r;
        }
        t.a_chnumber[list][slot] = analog;
    }
}

struct Case {
    const char* name;
    /// Lists of the satellite before the edit.
    int tv, radio, analog;
    bool digital_view;
    /// Selections and clipboards, untimed.
    std::function<void(const bench::BenchWindow&)> prepare;
    /// The edit, timed with the frame that shows it.
    std::function<void(const bench::BenchWindow&)> edit;
    int transponders = 255;
};

/// The click that reports a list's selection to the session, which the
/// edits act on.
void clicked(const bench::BenchWindow& f, RecordList* list) {
    if (list == f.lst_ach)
        f.lists->lst_achClick(analog_tv);
    else if (list == f.lst_dtv)
        f.lists->lst_dtvClick();
    else if (list == f.lst_dra)
        f.lists->lst_draClick();
    else if (list == f.lst_dtr)
        f.lists->lst_dtrClick();
}

void select(const bench::BenchWindow& f, RecordList* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int row : rows)
        list->setCurrentRow(row, QItemSelectionModel::Select);
    clicked(f, list);
}

void select_range(const bench::BenchWindow& f, RecordList* list, int first, int count) {
    list->clearSelection();
    for (int row = first; row < first + count; ++row)
        list->setCurrentRow(row, QItemSelectionModel::Select);
    clicked(f, list);
}

void set_current(const bench::BenchWindow& f, RecordList* list, int row) {
    list->setCurrentRow(row);
    clicked(f, list);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::OffscreenWindow window;
    const bench::BenchWindow& w = window.w;
    ScriptedPrompts& prompts = window.prompts;
    w.model.state.receiver_type = 3;
    const Receiver demo = demo_receiver(DemoVariant::ad);

    const std::vector<Case> cases = {
        {"analog cut (600)", 0, 0, 600, false,
         [](const bench::BenchWindow& f) { set_current(f, f.lst_ach, 300); },
         [](const bench::BenchWindow& f) { f.analog_editing->popup_acutClick(); }},
        {"analog paste (599)", 0, 0, 599, false,
         [](const bench::BenchWindow& f) {
             set_current(f, f.lst_ach, 300);
             f.analog_editing->popup_acopyClick();
         },
         [](const bench::BenchWindow& f) { f.analog_editing->popup_apasteClick(); }},
        {"analog duplicate (599)", 0, 0, 599, false,
         [](const bench::BenchWindow& f) { set_current(f, f.lst_ach, 300); },
         [](const bench::BenchWindow& f) { f.analog_editing->popup_aduplClick(); }},
        {"analog drag TV -> radio (600 -> 599)", 0, 0, 599, false,
         [](const bench::BenchWindow& f) {
             f.model.rx.tables.a_chnumber[analog_tv][slot] = 600;
             f.lists->analog_list_grown(analog_tv);
             set_current(f, f.lst_ach, 10);
         },
         [](const bench::BenchWindow& f) {
             f.analog_editing->lst_achDragDrop(analog_radio, f.lst_ach, 500);
         }},
        {"analog menu preparation", 0, 0, 600, false,
         [](const bench::BenchWindow& f) { set_current(f, f.lst_ach, 300); },
         [](const bench::BenchWindow& f) {
             f.analog_editing->lst_achMouseDown(analog_tv, Qt::RightButton);
         }},
        {"digital cut 1 row (600)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select(f, f.lst_dtv, {300}); },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dcutClick(); }},
        {"digital cut 300 rows (600)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select_range(f, f.lst_dtv, 100, 300); },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dcutClick(); }},
        {"digital copy 300 rows", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select_range(f, f.lst_dtv, 100, 300); },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dcopyClick(); }},
        {"digital paste 300 (300 -> 600)", 300, 600, 0, true,
         [](const bench::BenchWindow& f) {
             select_range(f, f.lst_dtv, 0, 300);
             f.digital_editing->popup_dcopyClick();
             select(f, f.lst_dtv, {150});
         },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dpasteClick(); }},
        {"digital paste 1 (599)", 599, 600, 0, true,
         [](const bench::BenchWindow& f) {
             select(f, f.lst_dtv, {300});
             f.digital_editing->popup_dcopyClick();
         },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dpasteClick(); }},
        {"digital duplicate (599)", 599, 600, 0, true,
         [](const bench::BenchWindow& f) { select(f, f.lst_dtv, {300}); },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dduplClick(); }},
        {"digital drag TV -> radio (600 -> 599)", 600, 599, 0, true,
         [](const bench::BenchWindow& f) { select(f, f.lst_dtv, {10}); },
         [](const bench::BenchWindow& f) {
             f.digital_editing->lst_draDragDrop(f.lst_dra, f.lst_dtv, 500);
         }},
        {"digital drag inside TV (600)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select(f, f.lst_dtv, {10}); },
         [](const bench::BenchWindow& f) {
             f.digital_editing->lst_draDragDrop(f.lst_dtv, f.lst_dtv, 590);
         }},
        {"digital duplicate refused (600)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select(f, f.lst_dtv, {300}); },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dduplClick(); }},
        {"select all scrambled (600)", 600, 600, 0, true, [](const bench::BenchWindow&) {},
         [](const bench::BenchWindow& f) { f.digital_editing->popup_dselscrambledClick(); }},
        {"find duplicates, 60 boxes answered OK (600)", 600, 600, 0, true,
         [&prompts](const bench::BenchWindow&) {
             prompts.ok_cancel_answers.clear();
             for (int k = 0; k < 60; ++k)
                 prompts.ok_cancel_answers << true;
         },
         [](const bench::BenchWindow& f) { f.digital_editing->popup_fduplClick(); }},
        {"digital menu preparation (300 selected)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) { select_range(f, f.lst_dtv, 100, 300); },
         [](const bench::BenchWindow& f) { f.digital_editing->lst_dtvMouseDown(Qt::RightButton); }},
        {"transponder new (254)", 600, 600, 0, true, [](const bench::BenchWindow&) {},
         [](const bench::BenchWindow& f) { f.transponder_editing->popup_dtr_newClick(); }, 254},
        {"transponder delete (255)", 600, 600, 0, true,
         [](const bench::BenchWindow& f) {
             // Channels use transponders 0..254 in turn; free the last one.
             EditTables& t = f.model.rx.tables;
             for (int k = 0; k < 600; ++k)
                 for (int base : {0, capacity::radio_offset})
                     if (rec_word(t.d_ch[slot][base + k], digital_channel::tp_index) == 254)
                         put_word(t.d_ch[slot][base + k], digital_channel::tp_index, 0);
             set_current(f, f.lst_dtr, 254);
         },
         [](const bench::BenchWindow& f) { f.transponder_editing->popup_dtr_delClick(); }},
        {"delete all channels, digital", 600, 600, 0, true, [](const bench::BenchWindow&) {},
         [](const bench::BenchWindow& f) { f.views->popup_delallchClick(); }},
        {"delete all channels, analog", 0, 0, 600, false, [](const bench::BenchWindow&) {},
         [](const bench::BenchWindow& f) { f.views->popup_delallchClick(); }},
    };

    std::printf("%-46s %10s %10s %10s  %s\n", "operation", "handler", "frame", "frame max",
                "rows after (TV radio transponders / analog TV radio)");
    std::printf("%-46s %10s %10s %10s\n", "", "median ms", "median ms", "ms");
    bool all_within = true;
    for (const Case& c : cases) {
        std::vector<double> handler_ms;
        std::vector<double> frame_ms;
        for (int r = 0; r < repetitions; ++r) {
            Receiver rx = demo;
            fill(rx, c.tv, c.radio, c.analog, c.transponders);
            w.model.rx = rx;
            w.load_save->cmd_loadClick(LoadSource::read_button);
            w.model.rx = rx; // the load decoded the image; the lists come from these tables
            if (c.digital_view)
                w.views->cmd_digitalsatClick();
            else
                w.views->cmd_analogsatClick();
            w.lst_asat->setCurrentRow(0);
            w.lists->lst_asatClick();
            c.prepare(w);
            QApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            c.edit(w);
            const qint64 handler = timer.nsecsElapsed();
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            const qint64 frame = timer.nsecsElapsed();
            handler_ms.push_back(static_cast<double>(handler) / 1e6);
            frame_ms.push_back(static_cast<double>(frame) / 1e6);
        }
        const double max = *std::max_element(frame_ms.begin(), frame_ms.end());
        // What the last run left on screen, to see that the edit took place.
        const std::string rows =
            c.digital_view
                ? std::to_string(w.lst_dtv->count()) + " " + std::to_string(w.lst_dra->count()) +
                      " " + std::to_string(w.lst_dtr->count())
                : std::to_string(w.lst_ach->count()) + " " + std::to_string(w.lst_achr->count());
        all_within = all_within && bench::median(frame_ms) < 16.0;
        std::printf("%-46s %10.2f %10.2f %10.2f  %s\n", c.name, bench::median(handler_ms),
                    bench::median(frame_ms), max, rows.c_str());
    }
    std::printf("%s\n", all_within ? "every median within 16 ms" : "some medians above 16 ms");
    return 0;
}
