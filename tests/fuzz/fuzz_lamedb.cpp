// libFuzzer target: any bytes read as an Enigma2 lamedb, then listed,
// selected and inserted.

#include "import_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sendolin;
    // The reader is chosen by the signature; without it the bytes go elsewhere.
    const Bytes bytes =
        Bytes(lamedb_signature) + "4/\n" + Bytes(reinterpret_cast<const char*>(data), size);
    fuzz::exercise(bytes, "lamedb", SatView::digital);
    return 0;
}
