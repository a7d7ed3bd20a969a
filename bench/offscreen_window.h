#pragma once

// The main window as the window benchmarks time it: shown, its other windows
// made, the first activation done, settings in a scratch folder.

#include "ui/lists/record_list.h"
#include "ui/main/main_window.h"
#include "ui/main/scripted_prompts.h"

#include <QAction>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace sendolin::bench {

/// The window's parts, and the controls the benchmarks work on, found by
/// their object names.
struct BenchWindow : WindowInternals {
    explicit BenchWindow(TForm1& window) : WindowInternals(window), form(window) {}

    TForm1& form;
    QAction* menu_find = control<QAction>("menu_find");
    RecordList* lst_asat = control<RecordList>("lst_asat");
    RecordList* lst_ach = control<RecordList>("lst_ach");
    RecordList* lst_achr = control<RecordList>("lst_achr");
    RecordList* lst_dtv = control<RecordList>("lst_dtv");
    RecordList* lst_dra = control<RecordList>("lst_dra");
    RecordList* lst_dtr = control<RecordList>("lst_dtr");

  private:
    template <typename Control> Control* control(const char* name) const {
        Control* found = form.findChild<Control*>(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }
};

struct OffscreenWindow {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TForm1 form{prompts, options(dir)};
    BenchWindow w{form};

    OffscreenWindow() {
        form.create_other_windows();
        form.skip_first_activation();
        form.show();
    }

  private:
    static StartOptions options(const QTemporaryDir& dir) {
        StartOptions o;
        o.start_dir = dir.path();
        o.screen_height = 800;
        return o;
    }
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace sendolin::bench
