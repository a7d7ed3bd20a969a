// The window's load and save, and the settings file at start-up and close,
// against files that are not regular files: the message says what the file
// is, in the user's language, nothing waits and nothing on disk changes. And
// a start folder with non-ASCII letters for every file the window touches.

#include "window_harness.h"

#include "serial/transfer.h"
#include "ui/main/qt_convert.h"

#include <QDir>
#include <QDirIterator>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace sendolin;
using namespace sendolin::testing;

namespace {

const QString not_regular = " is not a regular file (a device, pipe or socket)";

struct Kind {
    QString name;
    bool needs_root;
    std::function<bool(const QString&)> make;
    QString input;  // after the path; empty: "File not found"
    QString output; // after the path
};

bool make_null_device(const QString& at) {
    return ::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

QList<Kind> kinds() {
    QList<Kind> all = {
        {"folder", false, [](const QString& p) { return QDir().mkdir(p); }, " is a folder",
         " is a folder"},
        {"FIFO", false,
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0666) == 0; },
         not_regular, not_regular},
        {"dangling link", false, [](const QString& p) { return QFile::link("missing.bin", p); }, "",
         " is a link to a missing file"},
        {"device node", true, make_null_device, not_regular, not_regular},
        {"link to a device", true,
         [](const QString& p) {
             return make_null_device(p + "-device") &&
                    QFile::link(QFileInfo(p).fileName() + "-device", p);
         },
         not_regular, not_regular},
    };
    if (::geteuid() != 0) {
        qInfo("skipped: device nodes need root for mknod");
        all.erase(
            std::remove_if(all.begin(), all.end(), [](const Kind& k) { return k.needs_root; }),
            all.end());
    }
    return all;
}

/// Every entry of the folder with its type, device and inode.
QStringList state_of(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        entries << QString("%1 %2 %3 %4").arg(path).arg(st.st_mode).arg(st.st_rdev).arg(st.st_ino);
    }
    entries.sort();
    return entries;
}

} // namespace

class SpecialFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void load_refuses_what_is_no_regular_file() {
        for (const Kind& kind : kinds()) {
            Harness h;
            h.load(small_ad_receiver(), "good.bin");
            const Bytes image = h.ui().model.rx.image;
            const QString path = h.path("special.bin");
            QVERIFY2(kind.make(path), qPrintable(kind.name));
            const QStringList before = state_of(h.dir.path());
            h.prompts.messages.clear();
            h.prompts.open_answers << path;
            h.ui().cmd_load->click();
            const QString want = kind.input.isEmpty() ? "File not found" : path + kind.input;
            QCOMPARE(h.prompts.messages, QStringList{want});
            QVERIFY2(h.ui().model.rx.image == image, qPrintable(kind.name));
            QCOMPARE(state_of(h.dir.path()), before);
        }
    }

    void save_refuses_before_asking_and_replaces_nothing() {
        for (const Kind& kind : kinds()) {
            for (bool german : {false, true}) {
                Harness h;
                h.load(small_ad_receiver(), "good.bin");
                if (german) h.ui().cmd_spr->click();
                const QString path = h.path("special.bin");
                QVERIFY2(kind.make(path), qPrintable(kind.name));
                const QStringList before = state_of(h.dir.path());
                h.prompts.messages.clear();
                h.prompts.save_answers << path;
                h.ui().cmd_save->click();
                QVERIFY2(h.prompts.questions.isEmpty(), qPrintable(kind.name)); // no "File exist"
                QCOMPARE(h.prompts.messages.size(), 1);
                const QString en = path + kind.output;
                const QString de =
                    path + (kind.output == not_regular
                                ? QString::fromUtf8(
                                      " ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder "
                                      "ein Socket)")
                            : kind.output == " is a folder"
                                ? QString(" ist ein Ordner")
                                : QString(" ist ein Verweis auf eine fehlende Datei"));
                QCOMPARE(h.prompts.messages[0], german ? de : en);
                QCOMPARE(state_of(h.dir.path()), before);
            }
        }
    }

    void fifo_settings_file_at_start_and_close() {
        Harness h(QByteArray{});
        const QString settings = h.path("vorlak.reg");
        QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0666) == 0);
        const QStringList before = state_of(h.dir.path());
        h.prompts.messages.clear();
        h.start(); // would wait for a writer for ever if it opened the pipe blocking
        QCOMPARE(h.prompts.messages, QStringList{settings + not_regular});
        QCOMPARE(h.ui().model.state.receiver_type, AppState{}.receiver_type);
        h.prompts.messages.clear();
        h.w->show();
        QVERIFY(h.w->close());
        QCOMPARE(h.prompts.messages.size(), 1);
        QVERIFY2(h.prompts.messages[0].startsWith(settings + not_regular),
                 qPrintable(h.prompts.messages[0]));
        QCOMPARE(state_of(h.dir.path()), before);
    }

    void start_folder_with_non_ascii_letters() {
        QTemporaryDir top;
        const QString dir = top.filePath(QString::fromUtf8("Jürgen"));
        QVERIFY(QDir().mkdir(dir));
        {
            QFile settings(dir + "/vorlak.reg");
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("language=0\r\nreceiver=3\r\n");
        }
        Receiver rx = small_ad_receiver();
        QVERIFY(!rebuild(rx, 3));
        const QString source = dir + QString::fromUtf8("/Schüssel.bin");
        QVERIFY(!write_image_file(rx, file_name_of(source)));

        ScriptedPrompts prompts;
        StartOptions options;
        options.start_dir = dir;
        options.screen_height = 800;
        auto window = std::make_unique<TForm1>(prompts, options);
        const TestWindow w(*window);
        w.form.create_other_windows();
        QCOMPARE(w.cmd_load->text(), QString("laden")); // the settings were read
        QCOMPARE(file_name_text(w.model.state.start_dir), dir);

        prompts.open_answers << source;
        w.cmd_load->click();
        QCOMPARE(w.lst_asat->item(0)->text(), QString("1 Astra"));
        QCOMPARE(file_name_text(w.model.state.filepath), QDir::toNativeSeparators(dir));
        const QString saved = dir + QString::fromUtf8("/Gespeichert ä.bin");
        prompts.save_answers << saved;
        w.cmd_save->click();
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(QFileInfo(saved).size(), 147648);

        QVERIFY(!save_transfer_log(w.model.state.start_dir, "log"));
        QVERIFY(QFileInfo::exists(dir + "/vorlak_error.txt"));

        QFile::remove(dir + "/vorlak.reg");
        w.form.show();
        QVERIFY(w.form.close());
        QVERIFY(prompts.messages.isEmpty());
        QFile written(dir + "/vorlak.reg");
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("language=0\r\n"));
        QVERIFY2(text.contains("filepath=" + QFile::encodeName(dir) + "\r\n"), text.constData());
    }
};

QTEST_MAIN(SpecialFilesTest)
#include "special_files_test.moc"
