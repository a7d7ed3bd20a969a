// libFuzzer target: any bytes read as a DVB2000 channel file.

#include "import_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sendolin::Bytes bytes(reinterpret_cast<const char*>(data), size);
    sendolin::fuzz::exercise(bytes, "list.dvb", sendolin::SatView::digital);
    return 0;
}
