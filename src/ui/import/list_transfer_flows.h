#pragma once

#include "model/app_state.h"
#include "ui/main/prompts.h"

#include <optional>

class QWidget;

namespace sendolin {

/// File -> "export channels...": asks for the file to write (DVB2000 or CSV,
/// as its name ends), exports the digital channels of `slot` or of every
/// active satellite (DVB2000) or every list (CSV), and reports what was left
/// out or could not be written. Cancelling writes nothing.
void export_channels(QWidget* parent, Model& model, Prompts& prompts, std::optional<int> slot);

/// Edit -> "order like another image...": asks for the reference image,
/// orders the lists of every satellite both images have in its order and
/// shows how many channels were placed on each. True when the lists were
/// reordered, so that the caller shows them again (the satellite selection).
bool order_like_another_image(QWidget* parent, Model& model, Prompts& prompts);

} // namespace sendolin
