// How long the find window takes to show its results after a keystroke, on a
// capacity-filled image (50 satellites, 600 channels in every list), on the
// offscreen platform: the text change, then the events it posted, painting
// included, on tables filled past what an image holds (120,000 names). One
// frame at 60 Hz is 16.7 ms; the goal is half of one.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/find_window_bench [repetitions]

#include "capacity_model.h"
#include "offscreen_window.h"

#include "ui/find/find_window.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>
#include <vector>

using namespace sendolin;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::OffscreenWindow window;
    const bench::BenchWindow& w = window.w;

    std::printf("%-34s %10s %10s %10s %8s\n", "keystroke", "frame", "frame max", "handler",
                "found");
    std::printf("%-34s %10s %10s %10s\n", "", "median ms", "ms", "median ms");
    bool all_within = true;
    for (bool every_name_matches : {false, true}) {
        bench::fill_to_capacity(w.model.rx.tables, every_name_matches);
        w.menu_find->trigger();
        QApplication::processEvents();
        FindWindow& find = *w.find_window;
        struct Typing {
            const char* before;
            const char* after;
        };
        const Typing typings[] = {{"", "a"}, {"a", "ab"},       {"ab", "abc"}, {"abc", "ab"},
                                  {"", "e"}, {"zzzz", "zzzzz"}, {"a", ""}};
        for (const Typing& t : typings) {
            std::vector<double> frame_ms, handler_ms;
            for (int r = 0; r < repetitions; ++r) {
                find.txt_find->setText(t.before);
                QApplication::processEvents();
                QElapsedTimer timer;
                timer.start();
                find.txt_find->setText(t.after);
                const qint64 handler = timer.nsecsElapsed();
                QApplication::sendPostedEvents();
                QApplication::processEvents();
                const qint64 frame = timer.nsecsElapsed();
                handler_ms.push_back(static_cast<double>(handler) / 1e6);
                frame_ms.push_back(static_cast<double>(frame) / 1e6);
            }
            const std::string name = std::string("\"") + t.before + "\" -> \"" + t.after + "\"" +
                                     (every_name_matches ? " (every name has a)" : "");
            all_within = all_within && bench::median(frame_ms) < 8.0;
            std::printf("%-34s %10.2f %10.2f %10.2f %8zu\n", name.c_str(), bench::median(frame_ms),
                        *std::max_element(frame_ms.begin(), frame_ms.end()),
                        bench::median(handler_ms), find.results().size());
        }
    }
    std::printf("%s (a frame: 16.7 ms)\n",
                all_within ? "every median within 8 ms" : "some medians above 8 ms");
    return 0;
}
