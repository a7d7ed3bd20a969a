// libFuzzer target: any bytes read as a VDR channels.conf, then listed,
// selected and inserted.

#include "import_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sendolin;
    const Bytes bytes(reinterpret_cast<const char*>(data), size);
    fuzz::exercise(bytes, "channels.conf", SatView::digital);
    return 0;
}
