// Started from an installed tree the window works in the user's own folder and
// finds the installed help; Qt's own dialogs follow the language button.

#include "window_harness.h"

#include "port/start_folder.h"
#include "ui/help/help_viewer.h"
#include "ui/main/qt_prompts.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

/// Sets an environment variable for one scope (unset when `value` is null).
struct ScopedEnv {
    QByteArray name, old;
    bool had;
    ScopedEnv(const char* n, const QByteArray& value)
        : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
        if (value.isNull())
            qunsetenv(n);
        else
            qputenv(n, value);
    }
    ~ScopedEnv() {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
};

/// PREFIX/bin and PREFIX/share/sendolin/vorlak.hlp, as `cmake --install` makes them.
QString make_installed_tree(const QString& prefix) {
    QDir().mkpath(prefix + "/bin");
    QDir().mkpath(prefix + "/share/sendolin");
    QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", prefix + "/share/sendolin/vorlak.hlp");
    return prefix + "/bin";
}

/// Texts of the buttons and labels of the modal dialog that `open` shows; the
/// dialog is closed as soon as they are read.
QStringList texts_of_modal(const std::function<void()>& open) {
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible()) texts << button->text();
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible()) texts << label->text();
        if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
    });
    open();
    return texts;
}

} // namespace

class InstalledStartTest : public QObject {
    Q_OBJECT

  private slots:
    void start_folders_data() {
        QTest::addColumn<QString>("tree"); // how the program's folder looks
        QTest::addColumn<bool>("xdg_set");
        QTest::addColumn<QString>("start"); // relative to the scratch folder; empty: working folder
        QTest::addColumn<QString>("data");
        QTest::newRow("installed, XDG_DATA_HOME set") << "installed" << true << "xdg/sendolin"
                                                      << "prefix/share/sendolin";
        QTest::newRow("installed, XDG_DATA_HOME unset")
            << "installed" << false << "home/.local/share/sendolin"
            << "prefix/share/sendolin";
        QTest::newRow("build folder") << "build" << true << ""
                                      << "";
        QTest::newRow("a bin folder without the installed help") << "bare-bin" << true << ""
                                                                 << "";
    }

    void start_folders() {
        QFETCH(QString, tree);
        QFETCH(bool, xdg_set);
        QFETCH(QString, start);
        QFETCH(QString, data);
        QTemporaryDir scratch;
        const QString root = scratch.path();
        QString program_dir;
        if (tree == "installed") program_dir = make_installed_tree(root + "/prefix");
        if (tree == "build") {
            program_dir = root + "/build";
            QDir().mkpath(program_dir + "/run");
            QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", program_dir + "/run/vorlak.hlp");
        }
        if (tree == "bare-bin") {
            program_dir = root + "/other/bin";
            QDir().mkpath(root + "/other/share/sendolin");
            QDir().mkpath(program_dir);
        }
        ScopedEnv home("HOME", (root + "/home").toLocal8Bit());
        ScopedEnv xdg("XDG_DATA_HOME", xdg_set ? (root + "/xdg").toLocal8Bit() : QByteArray());

        const StartFolders folders = choose_start_folders(program_dir);
        QCOMPARE(folders.start_dir, start.isEmpty() ? QString() : root + "/" + start);
        QCOMPARE(folders.data_dir, data.isEmpty() ? QString() : root + "/" + data);
        if (!start.isEmpty()) QVERIFY(QFileInfo(folders.start_dir).isDir()); // made on first start
    }

    void installed_window_keeps_its_files_in_the_user_folder() {
        QTemporaryDir scratch;
        const QString root = scratch.path();
        ScopedEnv xdg("XDG_DATA_HOME", (root + "/xdg").toLocal8Bit());
        const StartFolders folders = choose_start_folders(make_installed_tree(root + "/prefix"));
        const QString own = root + "/xdg/sendolin";
        QCOMPARE(folders.start_dir, own);

        ScriptedPrompts prompts;
        StartOptions options;
        options.start_dir = folders.start_dir;
        options.data_dir = folders.data_dir;
        options.screen_height = 800;
        auto window = std::make_unique<TForm1>(prompts, options);
        const TestWindow w(*window);
        w.form.create_other_windows();
        QCOMPARE(q(w.model.state.start_dir), own);
        QCOMPARE(q(w.model.state.filepath), own);
        QCOMPARE(q(w.model.state.dvb_path), own);

        // No help file of its own: the installed one opens.
        QCOMPARE(w.form.help_file(), root + "/prefix/share/sendolin/vorlak.hlp");
        w.cmd_help->click();
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.join('\n')));
        QVERIFY(w.help_viewer && w.help_viewer->isVisible());
        w.help_viewer->close();
        // One of the user's own wins.
        QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", own + "/vorlak.hlp");
        QCOMPARE(w.form.help_file(), own + "/vorlak.hlp");

        w.model.state.receiver_type = 4;
        QVERIFY(w.form.close());
        QFile settings(own + "/vorlak.reg");
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("receiver=4\r\n"));
        QVERIFY(!QFileInfo::exists(root + "/prefix/share/sendolin/vorlak.reg"));
        QDir::setCurrent(QDir::tempPath());
    }

    // Qt's own dialogs, through the prompts the program really uses.
    void qt_dialogs_follow_the_language_button() {
        Harness h;
        QtPrompts qt;
        QWidget* parent = h.w.get();
        auto question = [&] { qt.yes_no(parent, "?", "Notice"); };
        auto confirm = [&] { qt.ok_cancel(parent, "?", "Notice", DefaultAnswer::ok); };
        auto open = [&] { qt.open_file(parent, h.dir.path(), "image|*.bin"); };
        auto colour = [&] { qt.choose_colour(parent, Qt::red); };

        QVERIFY(texts_of_modal(question).contains("&Yes"));
        QVERIFY(texts_of_modal(confirm).contains("Cancel"));

        h.ui().cmd_spr->click();
        QCOMPARE(h.ui().cmd_spr->text(), QString("english"));
        const QStringList yes_no = texts_of_modal(question);
        QVERIFY2(yes_no.contains("&Ja") && yes_no.contains("&Nein"), qPrintable(yes_no.join('|')));
        QVERIFY(texts_of_modal(confirm).contains("Abbrechen"));
        const QStringList file_dialog = texts_of_modal(open);
        QVERIFY2(file_dialog.contains(QString::fromUtf8("&Öffnen")) &&
                     file_dialog.contains("Abbrechen") && file_dialog.contains("Suchen in:"),
                 qPrintable(file_dialog.join('|')));
        const QStringList colour_dialog = texts_of_modal(colour);
        QVERIFY2(colour_dialog.contains("Grundfar&ben"), qPrintable(colour_dialog.join('|')));

        h.ui().cmd_spr->click();
        QVERIFY(texts_of_modal(question).contains("&Yes"));
        QVERIFY(texts_of_modal(open).contains("Look in:"));

        // A window started in German from its settings speaks German from the start.
        Harness german("receiver=3\r\nlanguage=0\r\n");
        QVERIFY(texts_of_modal([&] { qt.yes_no(german.w.get(), "?", "Notice"); }).contains("&Ja"));
        german.ui().cmd_spr->click();
    }
};

QTEST_MAIN(InstalledStartTest)
#include "installed_start_test.moc"
