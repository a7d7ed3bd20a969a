// Opening files as desktops do: the file named at the start, a file dropped
// on the window, File → "recent files", and the examples offered while the
// user's own folder holds no image or list.

#include "window_harness.h"

#include "image/demo_image.h"
#include "ui/files/load_save_commands.h"
#include "ui/import/import_dialog.h"
#include "ui/main/qt_convert.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

QString write_demo(const QString& file, bool ci = false) {
    const Receiver rx = demo_receiver(ci ? DemoVariant::ci : DemoVariant::ad);
    if (write_image_file(rx, file.toStdString())) return {};
    return file;
}

/// Sends a drag onto the window and then the drop, as a file manager does.
bool drop_on(QWidget& target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(target.width() / 2.0, target.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

/// Makes the harness's window anew, working in the harness's folder with its
/// installed files (the examples) in `data_dir`.
void start_with_data_dir(Harness& h, const QString& data_dir) {
    StartOptions options;
    options.start_dir = h.dir.path();
    options.data_dir = data_dir;
    h.w = std::make_unique<TForm1>(h.prompts, options);
    h.w->create_other_windows();
}

} // namespace

class OpenFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void the_file_named_at_the_start_loads() {
        QTemporaryDir images;
        const QString file = write_demo(images.filePath("start.bin"));
        Harness h("receiver=3\r\n", 800, {file});
        QCOMPARE(h.ui().lst_asat->count(), 0);
        h.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.w.get()));
        QTRY_COMPARE_WITH_TIMEOUT(h.ui().lst_asat->count(), 50, 10000);
        QCOMPARE(h.w->windowTitle(), file);
        QVERIFY(h.ui().cmd_save->isEnabled());
        QCOMPARE(h.prompts.messages, QStringList{});
        // As "load" does: the image folder follows, and the file is a recent one.
        QCOMPARE(file_name_text(h.ui().model.state.filepath), images.path());
        QCOMPARE(h.ui().load_save->recent_files().files(), QStringList{file});
    }

    void a_dropped_file_loads_and_other_drops_are_refused() {
        QTemporaryDir images;
        const QString ci = write_demo(images.filePath("dropped-ci.bin"), true);
        const QString other = write_demo(images.filePath("other.bin"));
        Harness h;
        TestWindow w = h.ui();
        QVERIFY(!drop_on(w, {QUrl::fromLocalFile(ci), QUrl::fromLocalFile(other)}));
        QVERIFY(!drop_on(w, {QUrl("https://example.invalid/x.bin")}));
        QVERIFY(!drop_on(w, {}));
        QCOMPARE(w.lst_asat->count(), 0);

        QVERIFY(drop_on(w, {QUrl::fromLocalFile(ci)}));
        // A CI image shows the digital view with its five satellites.
        QTRY_COMPARE_WITH_TIMEOUT(w.lst_asat->count(), 5, 10000);
        QVERIFY(w.model.rx.ci_flag);
        QVERIFY(!w.cmd_analogsat->isVisible());
        QCOMPARE(w.load_save->recent_files().files(), QStringList{ci});

        // A missing file says so, as "load" does, and keeps the image.
        QVERIFY(drop_on(w, {QUrl::fromLocalFile(images.filePath("gone.bin"))}));
        QTRY_COMPARE_WITH_TIMEOUT(h.prompts.messages, QStringList{"File not found"}, 10000);
        QVERIFY(w.model.rx.ci_flag);
    }

    void recent_files_keep_the_last_eight_beside_the_settings() {
        QTemporaryDir images;
        Harness h;
        QStringList loaded;
        for (int i = 1; i <= 9; ++i) {
            const QString file = write_demo(images.filePath(QString("image%1.bin").arg(i)));
            h.prompts.open_answers << file;
            h.ui().cmd_load->click();
            loaded.prepend(file);
        }
        // Loading one again moves it to the front instead of adding it twice.
        h.prompts.open_answers << loaded[3];
        h.ui().cmd_load->click();
        loaded.move(3, 0);
        const QStringList expected = loaded.mid(0, RecentFiles::kept);
        QCOMPARE(h.ui().load_save->recent_files().files(), expected);
        QVERIFY(QFileInfo(h.path("vorlak_recent.txt")).isFile());

        // The next start offers them in the File menu, newest first, in its language.
        h.w.reset();
        h.write_file("vorlak.reg", "receiver=3\r\nlanguage=0\r\n");
        h.start();
        TestWindow w = h.ui();
        auto* recent = w.menu_bar->findChild<QMenu*>("menu_recent");
        QVERIFY(recent);
        emit recent->aboutToShow();
        const QList<QAction*> items = recent->actions();
        QCOMPARE(items.size(), RecentFiles::kept);
        QVERIFY(items[0]->text().endsWith(QDir::toNativeSeparators(expected[0])));
        QVERIFY(items[0]->text().startsWith("&1 "));
        QCOMPARE(w.menu_bar->findChild<QAction*>("menu_recent_files")->text(),
                 QString("zuletzt geöffnet"));

        // Choosing the second loads it and makes it the first.
        recent->findChild<QAction*>("menu_recent_2")->trigger();
        QCOMPARE(w.lst_asat->count(), 50);
        QCOMPARE(w.load_save->recent_files().files().first(), expected[1]);
    }

    void no_recent_files_is_one_disabled_item() {
        Harness h;
        QMenu* recent = h.ui().menu_bar->findChild<QMenu*>("menu_recent");
        QVERIFY(recent);
        emit recent->aboutToShow();
        const QList<QAction*> items = recent->actions();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0]->text(), QString("(none)"));
        QVERIFY(!items[0]->isEnabled());
    }

    void the_load_dialog_offers_the_examples_while_the_users_folder_has_no_image() {
        QTemporaryDir data;
        const QString examples = QDir(data.path()).filePath("examples");
        QVERIFY(QDir().mkpath(examples));
        Harness h;
        start_with_data_dir(h, data.path());

        h.prompts.open_answers << QString(); // cancelled
        h.ui().cmd_load->click();
        QCOMPARE(h.prompts.folders.last(), examples);
        // The user's own image in the folder: the folder is offered itself.
        write_demo(h.path("mine.bin"));
        h.prompts.open_answers << QString();
        h.ui().cmd_load->click();
        QCOMPARE(h.prompts.folders.last(), h.dir.path());
        // Once an image was loaded elsewhere, that folder is offered.
        QTemporaryDir elsewhere;
        const QString file = write_demo(elsewhere.filePath("x.bin"));
        QFile::remove(h.path("mine.bin"));
        h.prompts.open_answers << file << QString();
        h.ui().cmd_load->click();
        h.ui().cmd_load->click();
        QCOMPARE(h.prompts.folders.last(), elsewhere.path());
    }

    void the_import_dialog_offers_the_examples_while_the_users_folder_has_no_list() {
        QTemporaryDir data;
        const QString examples = QDir(data.path()).filePath("examples");
        QVERIFY(QDir().mkpath(examples));
        Harness h;
        start_with_data_dir(h, data.path());
        h.prompts.open_answers << QString();
        h.ui().form_import->cmd_loadClick();
        QCOMPARE(h.prompts.folders.last(), examples);
        // A list of the user's own in the folder: the folder is offered itself.
        h.write_file("mine.dvb", "x");
        h.prompts.open_answers << QString();
        h.ui().form_import->cmd_loadClick();
        QCOMPARE(h.prompts.folders.last(), h.dir.path());
    }
};

QTEST_MAIN(OpenFilesTest)
#include "open_files_test.moc"
