// Edit -> sort and move to position in the window, against the script's
// session doing the same lines.

#include "window_harness.h"

#include "editing/edit_script.h"
#include "editing/edit_session.h"
#include "import/list_reference_order.h"
#include "ui/main/window_history.h"

#include <QAction>
#include <QMenuBar>

#include <sstream>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

/// Plays the lines these tests use on the window's controls and menu bar.
void play(Harness& h, const std::string& line) {
    // Plays one line per call. A failed check in here returns from play alone, so the calling test
    // goes on with its own next statement after the failure is recorded.
    TestWindow w = h.ui();
    std::istringstream in(line);
    std::vector<std::string> words;
    // Splitting is at whitespace only, so a row list such as "2,4" stays one word. The line needs
    // at least one word, since words[0] is read without a check.
    for (std::string word; in >> word;)
        words.push_back(word);
    const std::string& c = words[0];
    if (c == "view") {
        (words[1] == "analog" ? w.cmd_analogsat : w.cmd_digitalsat)->click();
    } else if (c == "select") {
        // Three names are tested for and anything else means dtv, so a mistyped list name clicks
        // in the digital TV list instead of failing.
        const ListId id = words[1] == "atv"      ? ListId::atv
                          : words[1] == "aradio" ? ListId::aradio
                          : words[1] == "dradio" ? ListId::dradio
                                                 : ListId::dtv;
        // The result is dereferenced unchecked, so the row list has to parse. The first row gets a
        // plain click, which replaces the old selection, and the others get Ctrl clicks, which add
        // to it: "2,4" is one plain click and one Ctrl click.
        const auto rows = parse_rows(words[2]);
        for (std::size_t k = 0; k < rows->size(); ++k)
            Harness::click_row(w.form.list_widget(id), (*rows)[k],
                               k == 0 ? Qt::NoModifier : Qt::ControlModifier);
    } else if (c == "sort") {
        // The menu item is found by object name, so "sort name" triggers menu_sort_name. Checking
        // isEnabled matters because triggering a disabled action does nothing and the line would
        // pass silently.
        const QString name = QString("menu_sort_%1").arg(q(words[1]));
        QAction* item = w.menu_bar->findChild<QAction*>(name);
        QVERIFY2(item && item->isEnabled(), qPrintable(name));
        item->trigger();
    } else if (c == "move-to") {
        // The answer has to be queued before the trigger, because the prompt is asked while the
        // action runs.
        h.prompts.text_answers << q(words[1]);
        QAction* item = w.menu_bar->findChild<QAction*>("menu_move_to");
        QVERIFY(item && item->isEnabled());
        item->trigger();
    } else if (c == "undo") {
        w.menu_undo->trigger();
    } else {
        QFAIL(qPrintable(q("no player for " + line)));
    }
}

// The image is a file name under examples/, the script holds one command per line, and the name
// labels failures of the saved files.
struct Case {
    const char* name;
    const char* image;
    const char* script;
};

// Both scripts undo a move and then edit again, so the later edit starts from the restored rows.
// Each script must leave the image changed in the end, as the test also compares the saved file
// with the source.
const Case cases[] = {
    {"digital sorts and moves, undone and done again", "demo-ci.bin",
     "view digital\n"
     "select dtv 2,4\n"
     "sort name\n"
     "move-to 1\n"
     "sort frequency\n"
     "select dradio 3\n"
     "sort sid\n"
     "move-to 2\n"
     "undo\n"
     "sort fta\n"},
    {"analog sorts and moves", "demo-ad.bin",
     "view analog\n"
     "select atv 3\n"
     "sort name\n"
     "move-to 1\n"
     "select aradio 2\n"
     "sort frequency\n"
     "undo\n"
     "move-to 3\n"},
};

} // namespace

// Each test drives the real window through its controls and takes the expected result from the
// editing code or from the window's state before the edit.
class ListOrderWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void the_window_shows_and_saves_what_the_script_does() {
        for (const Case& c : cases) {
            const QString image = QString(SENDOLIN_SOURCE_DIR "/examples/") + c.image;
            Harness h;
            TestWindow w = h.ui();
            // Scripted answers are queued first, as the click on load asks for the file at once.
            h.prompts.open_answers << image;
            w.cmd_load->click();

            Model model;
            // The receiver type is taken over from the window so that the rebuild further down
            // works with the same one.
            model.state.receiver_type = w.model.state.receiver_type;
            QVERIFY(!read_image_file(model.rx, image.toStdString()));
            decode_image(model.rx);
            EditSession session(model);

            std::istringstream lines(c.script);
            for (std::string line; std::getline(lines, line);) {
                // Growth is compared, not totals, because the select lines may add different
                // numbers of steps. An undo lowers both counts by one; the unsigned differences
                // then wrap to the same value and still compare equal.
                const std::size_t window_steps = w.history->history().undo_count();
                const std::size_t script_steps = session.history().undo_count();
                play(h, line);
                QVERIFY2(h.prompts.messages.isEmpty(),
                         qPrintable(q(line) + ": " + h.prompts.messages.join(" / ")));
                // The result is empty when the line ran and otherwise carries the reason. The
                // newline is put back because getline removed it.
                const auto stop = run_script(session, line + "\n");
                QVERIFY2(!stop, qPrintable(q(line) + ": " + (stop ? q(stop->reason.en) : "")));
                // Two clicks select two rows where the script's line selects both at
                // once; the edits themselves are one step each in both.
                if (line.rfind("select", 0) != 0)
                    QVERIFY2(w.history->history().undo_count() - window_steps ==
                                 session.history().undo_count() - script_steps,
                             qPrintable(q(line)));
                // What the user sees after every line: the rows and the selection.
                for (ListId id : {ListId::atv, ListId::aradio, ListId::dtv, ListId::dradio}) {
                    // The lists of the view that is not showing are skipped, as are lists the
                    // session has no rows for.
                    RecordList* list = w.form.list_widget(id);
                    if (!list->isVisible() || session.rows(id) == 0) continue;
                    QCOMPARE(list->count(), session.rows(id));
                    const std::vector<int>& rows = session.selection(id).selected;
                    QCOMPARE(Harness::selected(list), QList<int>(rows.begin(), rows.end()));
                }
            }

            h.prompts.save_answers << h.path("window.bin");
            w.cmd_save->click();
            // The script's side has no save button, so the session's model is rebuilt and then
            // written here. Both calls return something that tests true on failure.
            QVERIFY(!rebuild(model.rx, model.state.receiver_type));
            QVERIFY(!write_image_file(model.rx, h.path("script.bin").toStdString()));
            const QByteArray saved = h.read_file("window.bin");
            // Without this check two unreadable files would compare equal. The last comparison
            // rules out scripts that changed nothing.
            QVERIFY2(!saved.isEmpty(), c.name);
            QVERIFY2(saved == h.read_file("script.bin"), c.name);
            QVERIFY2(saved != h.read_file(image), c.name);
        }
    }

    void order_like_a_channel_list_is_one_step_with_its_report() {
        const QString image = QString(SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin");
        const QString list = QString(SENDOLIN_SOURCE_DIR "/examples/channels.dvb");
        Harness h;
        TestWindow w = h.ui();
        h.prompts.open_answers << image;
        w.cmd_load->click();
        // A copy, not a reference: it has to keep the tables as loaded for the comparisons after
        // the reorder and after the undo.
        const EditTables before = w.model.rx.tables;
        h.prompts.open_answers << list;
        QAction* item = w.menu_bar->findChild<QAction*>("menu_order_like_list");
        QVERIFY(item && item->isEnabled());
        item->trigger();

        Receiver expected;
        QVERIFY(!read_image_file(expected, image.toStdString()));
        decode_image(expected);
        Message refusal;
        const auto reference = read_reference_list(list.toStdString(), refusal);
        QVERIFY(reference);
        // This reorders expected.tables in place, so the summary and the channel records compared
        // below both come from the reordered tables.
        const ListReorderResult result =
            order_like_list(expected.tables, expected.ci_flag, *reference);
        QCOMPARE(h.prompts.messages,
                 QStringList{QString::fromStdString(result.summary(expected.tables).en)});
        QVERIFY(w.model.rx.tables.d_ch == expected.tables.d_ch);
        // Guards against a list that leaves the order as it was, which would make the undo check
        // below meaningless. One undo then has to bring all the records back.
        QVERIFY(!(w.model.rx.tables.d_ch == before.d_ch));
        w.menu_undo->trigger();
        QVERIFY(w.model.rx.tables.d_ch == before.d_ch);
    }

    void a_row_past_the_end_is_refused_with_the_rows_there_are() {
        Harness h;
        TestWindow w = h.ui();
        h.prompts.open_answers << QString(SENDOLIN_SOURCE_DIR "/examples/demo-ad.bin");
        w.cmd_load->click();
        play(h, "view digital");
        play(h, "select dtv 1");
        const int n = w.lst_dtv->count();
        const QStringList before = Harness::rows(w.lst_dtv);
        // Counted after the select line, so that only the refused move is measured.
        const std::size_t steps = w.history->history().undo_count();
        // Five past the last row: with 8 rows the script would ask for row 13, and the message
        // would name 13 and the range 1 to 8.
        play(h, "move-to " + std::to_string(n + 5));
        QCOMPARE(h.prompts.messages.size(), 1);
        QCOMPARE(h.prompts.messages.front(),
                 QString("The digital TV list has no row %1; it has rows 1 to %2. Nothing was "
                         "moved.")
                     .arg(n + 5)
                     .arg(n));
        QCOMPARE(Harness::rows(w.lst_dtv), before);
        QCOMPARE(w.history->history().undo_count(), steps);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(ListOrderWindowTest)
#include "list_order_window_test.moc"
