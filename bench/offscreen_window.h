#pragma once

// The main window as the window benchmarks time it: shown, its other windows
// made, the first activation done, settings in a scratch folder.

#include "ui/main/main_window.h"
#include "ui/main/scripted_prompts.h"

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace sendolin::bench {

struct OffscreenWindow {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    TForm1 w{prompts, options(dir)};

    OffscreenWindow() {
        w.create_other_windows();
        w.skip_first_activation();
        w.show();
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
