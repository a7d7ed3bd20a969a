#pragma once

#include "image/edit_tables.h"

namespace sendolin {

enum class DemoVariant { ad, ci };

/// A receiver with a small, plausible channel memory for a new user to open:
/// a handful of satellites with their transponders and digital TV and radio
/// channels (free and scrambled), in the AD variant also analog channels.
/// The tables are filled and `image` is rebuilt from them, so saving the
/// image and loading it again gives these same tables.
Receiver demo_receiver(DemoVariant variant);

} // namespace sendolin
