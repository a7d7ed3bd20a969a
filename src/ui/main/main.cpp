#include "ui/main/main_window.h"
#include "ui/main/qt_prompts.h"
#include "ui/main/screenshots.h"
#include "ui/main/start_folder.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Before the application: these need no display. Any other first argument
    // only names the window (a file that exists) or gives it the caption
    // "not exist".
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sendolin %s\n", sendolin::version_text);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: sendolin [NAME]\n\n"
                    "Edits the channel and settings memory of satellite receivers.\n"
                    "NAME, when given, becomes the window's caption if a file of that name "
                    "exists.\n\n"
                    "  --help     print this text and exit\n"
                    "  --version  print the version and exit\n");
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sendolin");
    QApplication::setApplicationVersion(sendolin::version_text);
    QGuiApplication::setDesktopFileName("org.sendolin.Sendolin");

    QApplication::setWindowIcon(QIcon::fromTheme("org.sendolin.Sendolin"));

    QStringList arguments = QApplication::arguments().mid(1);
    // Hidden option for the screenshot script: --screenshots DIR [IMAGE]
    QString screenshot_dir;
    QString screenshot_image;
    if (arguments.size() >= 2 && arguments.first() == "--screenshots") {
        screenshot_dir = arguments.at(1);
        screenshot_image = arguments.value(2);
        arguments.clear();
    }

    sendolin::QtPrompts prompts;
    sendolin::StartOptions options;
    options.arguments = arguments;
    const sendolin::StartFolders folders =
        sendolin::choose_start_folders(QApplication::applicationDirPath());
    options.start_dir = folders.start_dir;
    options.data_dir = folders.data_dir;
    sendolin::TForm1 form1(prompts, options);
    form1.create_other_windows();
    if (!screenshot_dir.isEmpty())
        return sendolin::write_screenshots(form1, screenshot_dir, screenshot_image);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.show();
    return QApplication::exec();
}
