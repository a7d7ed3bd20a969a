/*
 * Switches Qt's own texts by installing or removing one German translator, which is loaded at the
 * first request and kept for later switches.
 */
#include "ui/main/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace sendolin {

bool use_qt_texts(Language language) {
    static QTranslator* german = nullptr;
    if (language == Language::english) {
        if (german) QCoreApplication::removeTranslator(german);
        return true;
    }
    if (!german) {
        auto translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // `german` stays null, so the next request for German tries to load again.
            delete translator;
            return false;
        }
        german = translator;
    }
    return QCoreApplication::installTranslator(german);
}

} // namespace sendolin
