#include "app/main_window.h"
#include "app/qt_prompts.h"
#include "app/screenshots.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sendolin");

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
    sendolin::TForm1 form1(prompts, options);
    form1.create_other_windows();
    if (!screenshot_dir.isEmpty())
        return sendolin::write_screenshots(form1, screenshot_dir, screenshot_image);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    form1.show();
    return QApplication::exec();
}
