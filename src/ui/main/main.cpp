/*
 * Starts the program and ties its parts together. The command line is settled first and may end
 * the run; then come the application object, the start folders and the windows. After that the run
 * either writes screenshots and returns, or shows the main window and stays in the event loop
 * until it ends.
 */
#include "ui/main/command_line.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_prompts.h"
#include "ui/main/screenshots.h"
#include "port/start_folder.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[]) {
    // Before the application: help, version and usage errors need no display.
    const sendolin::EditorCommandLine command_line =
        sendolin::parse_editor_command_line(argc, argv);
    // Tests whether a status is present, not its value, so the 0 after --help ends the run too.
    if (command_line.exit_status) return *command_line.exit_status;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sendolin");
    QApplication::setApplicationVersion(sendolin::version_text);
    QGuiApplication::setDesktopFileName("org.sendolin.Sendolin");

    QApplication::setWindowIcon(QIcon::fromTheme("org.sendolin.Sendolin"));

    // The screenshot script's hidden --screenshots DIR [IMAGE] shows IMAGE itself.
    const QString& screenshot_dir = command_line.screenshot_dir;
    // In a screenshot run the file goes only to write_screenshots(); options.arguments stays
    // empty.
    const QString screenshot_image = screenshot_dir.isEmpty() ? QString() : command_line.file;

    // Declared before form1, which is handed it, and so destroyed after it.
    sendolin::QtPrompts prompts;
    sendolin::StartOptions options;
    if (screenshot_dir.isEmpty() && !command_line.file.isEmpty())
        options.arguments = QStringList{command_line.file};
    const sendolin::StartFolders folders =
        sendolin::choose_start_folders(QApplication::applicationDirPath());
    options.start_dir = folders.start_dir;
    options.locale = QLocale::system();
    options.data_dir = folders.data_dir;
    sendolin::TForm1 form1(prompts, options);
    form1.create_other_windows();
    if (!screenshot_dir.isEmpty())
        return sendolin::write_screenshots(form1, screenshot_dir, screenshot_image);
    // Centres the window: 800x600 on a free area of 1920x1080 at the origin gives (959,539) -
    // (399,299), a corner at (560,240).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.show();
    return QApplication::exec();
}
