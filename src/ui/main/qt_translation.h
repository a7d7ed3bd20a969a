#pragma once

#include "model/app_state.h"

namespace sendolin {

/// Puts Qt's own texts (standard dialog buttons, the file dialog, the colour
/// chooser) into `language`, with Qt's qtbase translation for German. Texts
/// already on screen keep theirs; the dialogs are made anew each time.
/// Returns false when German is asked for and the translation is not
/// installed; Qt's texts then stay English.
bool use_qt_texts(Language language);

} // namespace sendolin
