// The recovery file follows the edits while the window runs: an editor
// killed with SIGKILL loses only its last moments, and the next start
// offers the rest.

#include "window_harness.h"

#include "ui/main/recovery_autosave.h"
#include "ui/transfer/transfer_dialog.h"

#include <QAction>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

const char* const editor_option = "--edit-until-killed";

/// The editor process: a real window on `folder` that loads image.bin and
/// renames its first satellite to each line it reads on standard input,
/// answering "edited" once the name is in the model. It runs until killed.
int run_editor(const char* folder) {
    int argc = 1;
    char name[] = "editor";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ScriptedPrompts prompts;
    StartOptions options;
    options.start_dir = folder;
    TForm1 window(prompts, options);
    const TestWindow w(window);
    w.form.create_other_windows();
    w.form.show();
    prompts.open_answers << QDir(folder).filePath("image.bin");
    w.cmd_load->click();
    std::printf("loaded\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) return;
        w.model.rx.tables.a_satname[0] = line;
        std::printf("edited\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}

/// The first satellite's name in the recovery file of `folder`, if any.
std::optional<std::string> recovered_name(const QString& folder) {
    Receiver rx;
    if (read_image_file(rx, recovery_path(folder.toStdString()))) return std::nullopt;
    decode_image(rx);
    const Bytes& name = rx.tables.a_satname[0];
    return name.substr(0, name.find_last_not_of(std::string(" \0", 2)) + 1);
}

bool wait_for_line(QProcess& p, const QByteArray& line) {
    while (p.waitForReadyRead(30000))
        while (p.canReadLine())
            if (p.readLine().trimmed() == line) return true;
    return false;
}

QAction* action(const TestWindow& w, const char* name) {
    auto* a = w.form.findChild<QAction*>(name);
    if (!a) qFatal("no action %s", name);
    return a;
}

} // namespace

class RecoveryAutosaveTest : public QObject {
    Q_OBJECT
  private slots:
    void a_killed_editor_loses_nothing_it_had_time_to_keep() {
        QTemporaryDir dir;
        QFile settings(dir.filePath("vorlak.reg"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("receiver=3\r\n");
        settings.close();
        QVERIFY(!write_image_file(small_ad_receiver(), dir.filePath("image.bin").toStdString()));

        QProcess editor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        editor.setProcessEnvironment(env);
        editor.start(QCoreApplication::applicationFilePath(), {editor_option, dir.path()});
        QVERIFY(editor.waitForStarted());
        QVERIFY(wait_for_line(editor, "loaded"));
        QVERIFY(!recovered_name(dir.path())); // nothing unsaved yet

        // Each edit reaches the file on its own, with no close and no save.
        for (const char* name : {"First edit", "Second edit"}) {
            editor.write(QByteArray(name) + "\n");
            QVERIFY(wait_for_line(editor, "edited"));
            QTRY_COMPARE_WITH_TIMEOUT(recovered_name(dir.path()).value_or(""), std::string(name),
                                      20000);
        }
        editor.kill(); // SIGKILL: no close, no handler runs
        QVERIFY(editor.waitForFinished());
        QCOMPARE(editor.exitStatus(), QProcess::CrashExit);

        // The next start offers the edits, and recovering shows them.
        ScriptedPrompts prompts;
        StartOptions options;
        options.start_dir = dir.path();
        TForm1 window(prompts, options);
        const TestWindow w(window);
        w.form.create_other_windows();
        w.FormActivate();
        QCOMPARE(prompts.messages,
                 QStringList{"The unsaved edits of the last session were kept. File → recover "
                             "last session opens them."});
        action(w, "menu_recover")->trigger();
        QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Second edit"));
        // Nothing in the folder but what the user and the editor put there.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"image.bin", "recovery.bin", "vorlak.reg", "vorlak_recent.txt"}));
    }

    void a_save_or_an_undone_edit_removes_the_file_and_a_transfer_holds_it_off() {
        Harness h;
        h.load(small_ad_receiver());
        RecoveryAutosave& autosave = *h.ui().recovery_autosave;
        h.ui().model.rx.tables.a_satname[0] = "Edited";
        autosave.update();
        QCOMPARE(recovered_name(h.dir.path()).value_or(""), std::string("Edited"));
        h.prompts.save_answers << h.path("saved.bin");
        h.ui().cmd_save->click();
        autosave.update();
        QVERIFY(!QFile::exists(h.path("recovery.bin")));

        // While a transfer runs the model holds what the receiver sends.
        h.ui().model.rx.tables.a_satname[0] = "Transfer";
        bool shown = false;
        QTimer::singleShot(0, h.ui().form3, [&] {
            shown = true;
            autosave.update();
            h.ui().form3->cmd_cancel->click();
        });
        h.ui().cmd_read->click();
        QVERIFY(shown);
        QVERIFY(!QFile::exists(h.path("recovery.bin")));
        autosave.update(); // after it, the edit is kept as any other
        QCOMPARE(recovered_name(h.dir.path()).value_or(""), std::string("Transfer"));

        // Undone by hand, then closed: no edits to offer, and no file.
        h.ui().model.rx.tables.a_satname[0] = "Edited";
        h.w->close();
        QVERIFY(!QFile::exists(h.path("recovery.bin")));
        QVERIFY(h.prompts.messages.isEmpty());
    }
};

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], editor_option) == 0) return run_editor(argv[2]);
    QApplication app(argc, argv);
    RecoveryAutosaveTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_autosave_test.moc"
