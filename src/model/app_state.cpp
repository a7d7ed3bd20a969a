/*
 * Names the nth serial port: COM1 on Windows, /dev/ttyS0 elsewhere.
 */
#include "model/app_state.h"

namespace sendolin {

std::string default_com_device(int n) {
#ifdef _WIN32
    return "COM" + std::to_string(n);
#else
    return "/dev/ttyS" + std::to_string(n - 1);
#endif
}

} // namespace sendolin
