// Seeded random actions on the main window: clicks on buttons and rows, keys
// in the lists, menu and popup items, entries on the value editor's pages,
// on random images. It checks that nothing crashes (and, in a sanitizer
// build, that nothing is reported) and that the model keeps its shape.
//
// SENDOLIN_RANDOM_SEED replays a run; SENDOLIN_RANDOM_SECONDS runs for that
// long (scripts/soak), else a short run of SENDOLIN_RANDOM_ACTIONS actions.

#include "window_harness.h"

#include "image/demo_image.h"
#include "image/layout.h"
#include "ui/transfer/transfer_dialog.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <random>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

unsigned long long env_number(const char* name, unsigned long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

/// Names of controls whose action ends the run or leaves the program.
bool leaves_the_window(const QObject* o) {
    const QString name = o->objectName();
    return name == "cmd_exit" || name == "menu_exit";
}

/// What is wrong with the shape of the lists, or "" when nothing: every
/// record a list counts has its record's size.
QString misshapen(const Receiver& rx) {
    const EditTables& t = rx.tables;
    for (int s = 0; s < layout::satellite_slots; ++s) {
        for (const bool radio : {false, true})
            for (int k = 0; k < digital_list_length(t, s, radio); ++k)
                if (t.d_ch[s][static_cast<std::size_t>(digital_element(k, radio))].size() !=
                    layout::digital_channel_size)
                    return QString("slot %1 digital %2 row %3").arg(s).arg(radio).arg(k);
        if (rx.ci_flag) continue;
        for (const int list : {analog_tv, analog_radio})
            for (int k = 0; k < analog_list_length(t, s, list); ++k)
                if (t.a_ch[list][s][static_cast<std::size_t>(k)].size() !=
                    layout::analog_channel_size)
                    return QString("slot %1 analog %2 row %3").arg(s).arg(list).arg(k);
    }
    return {};
}

} // namespace

class RandomActionsTest : public QObject {
    Q_OBJECT
  private slots:
    void random_actions_on_random_images() {
        const unsigned long long seed =
            env_number("SENDOLIN_RANDOM_SEED",
                       static_cast<unsigned long long>(
                           std::chrono::system_clock::now().time_since_epoch().count()));
        const unsigned long long seconds = env_number("SENDOLIN_RANDOM_SECONDS", 0);
        const unsigned long long actions = env_number("SENDOLIN_RANDOM_ACTIONS", 1000);
        // On stderr before anything else, so that a crash still tells how to replay it.
        std::fprintf(stderr, "random actions: SENDOLIN_RANDOM_SEED=%llu\n", seed);
        std::mt19937_64 random(seed);
        auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };

        Harness h;
        h.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.w.get()));
        // Images to load: the demos, a small one, and noise of both sizes.
        const std::vector<Receiver> images = {demo_receiver(DemoVariant::ad),
                                              demo_receiver(DemoVariant::ci), small_ad_receiver()};
        QStringList files;
        for (std::size_t i = 0; i < images.size(); ++i) {
            files << h.path(QString("image%1.bin").arg(i));
            QVERIFY(!write_image_file(images[i], files.last().toStdString()));
        }
        for (const std::size_t size : {layout::ad_image_size, layout::ci_image_size}) {
            Bytes noise(size, '\0');
            for (char& c : noise)
                c = static_cast<char>(random());
            files << h.path(QString("noise%1.bin").arg(size));
            h.write_file(QFileInfo(files.last()).fileName(), QByteArray::fromStdString(noise));
        }

        // A transfer dialog that shows is cancelled at once: no port is opened.
        QTimer cancel_transfers;
        cancel_transfers.setInterval(5);
        QObject::connect(&cancel_transfers, &QTimer::timeout, [&] {
            if (h.ui().form3 && h.ui().form3->isVisible()) h.ui().form3->cmd_cancel->click();
        });
        cancel_transfers.start();

        QMap<QString, int> clicked; // what ran, for the report
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        unsigned long long done = 0;
        for (; seconds ? std::chrono::steady_clock::now() < deadline : done < actions; ++done) {
            TestWindow w = h.ui();
            // Whatever the action asks gets an answer; unused ones wait harmlessly.
            h.prompts.open_answers.clear();
            h.prompts.open_answers << files[static_cast<int>(below(files.size()))];
            h.prompts.save_answers.clear();
            h.prompts.save_answers << h.path(below(2) ? "saved.bin" : "image0.bin");
            h.prompts.yes_no_answers.clear();
            h.prompts.yes_no_answers << (below(2) == 0);
            h.prompts.ok_cancel_answers.clear();
            h.prompts.ok_cancel_answers << (below(2) == 0);
            h.prompts.text_answers.clear();
            h.prompts.text_answers << QString::number(below(100000));
            h.prompts.messages.clear();
            h.prompts.questions.clear();
            h.prompts.captions.clear();
            h.prompts.filters.clear();
            h.prompts.folders.clear();
            h.prompts.unexpected.clear();
            // A value page that opens gets one entry typed into one of its boxes.
            h.while_open.clear();
            h.while_open << [&](Tform_change& page) {
                const auto edits = page.findChildren<QLineEdit*>();
                QList<QLineEdit*> shown;
                for (QLineEdit* e : edits)
                    if (e->isVisible() && e->isEnabled()) shown << e;
                if (shown.isEmpty()) return;
                QLineEdit* edit = shown[static_cast<int>(below(shown.size()))];
                edit->setFocus();
                edit->selectAll();
                const char* const texts[] = {"0", "1", "255", "-5", "65536", "12345", "abc", ""};
                QTest::keyClicks(edit, texts[below(std::size(texts))]);
                QTest::keyClick(edit, below(2) ? Qt::Key_Return : Qt::Key_Tab);
            };

            QString last = "a row or key";
            switch (below(6)) {
            case 0: { // a button
                QList<QAbstractButton*> buttons;
                for (QAbstractButton* b : w.form.findChildren<QAbstractButton*>())
                    if (b->isVisible() && b->isEnabled() && !leaves_the_window(b)) buttons << b;
                if (buttons.isEmpty()) break;
                QAbstractButton* b = buttons[static_cast<int>(below(buttons.size()))];
                ++clicked[last = b->objectName()];
                b->click();
                break;
            }
            case 1:
            case 2: { // a row of a list, with or without Shift or Ctrl
                QList<RecordList*> lists;
                for (RecordList* l : w.form.findChildren<RecordList*>())
                    if (l->isVisible() && l->count() > 0) lists << l;
                if (lists.isEmpty()) break;
                RecordList* list = lists[static_cast<int>(below(lists.size()))];
                const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                           Qt::ControlModifier};
                Harness::click_row(list, static_cast<int>(below(list->count())),
                                   modifiers[below(3)]);
                break;
            }
            case 3: { // a key in a list
                QList<RecordList*> lists;
                for (RecordList* l : w.form.findChildren<RecordList*>())
                    if (l->isVisible()) lists << l;
                if (lists.isEmpty()) break;
                const Qt::Key keys[] = {Qt::Key_Up,     Qt::Key_Down, Qt::Key_Delete,
                                        Qt::Key_Insert, Qt::Key_Home, Qt::Key_End,
                                        Qt::Key_C,      Qt::Key_X,    Qt::Key_V};
                const Qt::Key key = keys[below(std::size(keys))];
                const bool control = key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V;
                QTest::keyClick(lists[static_cast<int>(below(lists.size()))], key,
                                control ? Qt::ControlModifier : Qt::NoModifier);
                break;
            }
            case 4: { // a drag from one list onto another (or itself), dropped on a row or below
                QList<RecordList*> lists;
                for (RecordList* l : w.form.findChildren<RecordList*>())
                    if (l->isVisible()) lists << l;
                if (lists.isEmpty()) break;
                RecordList* from = lists[static_cast<int>(below(lists.size()))];
                RecordList* onto = lists[static_cast<int>(below(lists.size()))];
                if (!onto->dropped || (onto->drop_accepted && !onto->drop_accepted(from))) break;
                const int row =
                    static_cast<int>(below(static_cast<std::size_t>(onto->count()) + 1));
                ++clicked[last = "drop on " + onto->objectName()];
                onto->dropped(from, row == onto->count() ? -1 : row);
                break;
            }
            default: { // a menu or popup item
                QList<QAction*> items;
                for (QAction* a : w.form.findChildren<QAction*>())
                    if (a->isEnabled() && !a->menu() && !a->isSeparator() && !leaves_the_window(a))
                        items << a;
                if (items.isEmpty()) break;
                QAction* a = items[static_cast<int>(below(items.size()))];
                ++clicked[last = a->objectName()];
                a->trigger();
                break;
            }
            }
            QCoreApplication::processEvents();
            // The model keeps its shape whatever was done.
            QCOMPARE(w.model.rx.image.size(), layout::image_buffer_size);
            QVERIFY(w.lst_asat->count() <= 50);
            QString wrong = misshapen(w.model.rx);
            const AnalogClipboard& clipboard = w.model.state.analog_clipboard;
            if (clipboard.filled && clipboard.record.size() != layout::analog_channel_size)
                wrong = QString("an analog clipboard of %1 bytes").arg(clipboard.record.size());
            if (!wrong.isEmpty())
                qWarning("record of the wrong size at %s after %s", qPrintable(wrong),
                         qPrintable(last));
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            if (QTest::currentTestFailed()) {
                qWarning("after action %llu of seed %llu", done, seed);
                return;
            }
        }
        QStringList ran;
        for (auto it = clicked.cbegin(); it != clicked.cend(); ++it)
            ran << QString("%1 %2").arg(it.key()).arg(it.value());
        std::fprintf(stderr, "random actions: %llu actions, seed %llu; buttons and items: %s\n",
                     done, seed, qPrintable(ran.join(", ")));
    }
};

QTEST_MAIN(RandomActionsTest)
#include "random_actions_test.moc"
