// The folders rule of the Windows build, which builds no widget tests: it is
// plain Qt file access and runs here on every platform.

#include "port/start_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sendolin;

class WindowsFoldersTest : public QObject {
    Q_OBJECT

  private slots:
    void portable_copy_works_beside_the_program() {
        QTemporaryDir program, appdata;
        QVERIFY(
            QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", program.filePath("vorlak.hlp")));
        const StartFolders folders = choose_windows_folders(program.path(), appdata.path());
        QCOMPARE(folders.start_dir, QDir::cleanPath(program.path()));
        QCOMPARE(folders.data_dir, QDir::cleanPath(program.path()));
        QVERIFY2(QDir(program.path()).entryList(QDir::Files) == QStringList{"vorlak.hlp"},
                 "the probe leaves nothing behind");
        QVERIFY(!QDir(appdata.filePath("Sendolin")).exists());
    }

    void installed_copy_works_in_appdata_and_reads_its_help_beside_the_program() {
        QTemporaryDir program, appdata;
        QVERIFY(
            QFile::copy(SENDOLIN_SOURCE_DIR "/help/vorlak.hlp", program.filePath("vorlak.hlp")));
        QFile uninstaller(program.filePath("uninstall.exe"));
        QVERIFY(uninstaller.open(QIODevice::WriteOnly));
        uninstaller.close();
        const StartFolders folders = choose_windows_folders(program.path(), appdata.path());
        QCOMPARE(folders.start_dir, QDir::cleanPath(appdata.filePath("Sendolin")));
        QVERIFY(QDir(folders.start_dir).exists());
        QCOMPARE(folders.data_dir, QDir::cleanPath(program.path()));
    }

    void unwritable_program_folder_works_in_appdata() {
        // Not even root may create a file in /proc.
        QTemporaryDir appdata;
        const StartFolders folders = choose_windows_folders("/proc", appdata.path());
        QCOMPARE(folders.start_dir, QDir::cleanPath(appdata.filePath("Sendolin")));
        QCOMPARE(folders.data_dir, QString());
        // Without %APPDATA% the working folder is left.
        QCOMPARE(choose_windows_folders("/proc", QString()).start_dir, QString());
    }
};

QTEST_MAIN(WindowsFoldersTest)
#include "windows_folders_test.moc"
