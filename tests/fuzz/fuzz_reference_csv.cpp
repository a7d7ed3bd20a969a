// libFuzzer target: any bytes read as a Sendolin CSV reference list, then
// used to reorder a demo image.

#include "image/decode.h"
#include "image/demo_image.h"
#include "import/list_reference_order.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sendolin;
    static const Receiver demo = [] {
        Receiver rx = demo_receiver(DemoVariant::ad);
        decode_image(rx);
        return rx;
    }();
    // The header first, so that the runs reach the rows.
    const Bytes bytes = "sat,satellite,list,number,name,frequency,polarisation,symbol rate,FEC,"
                        "service id\r\n" +
                        Bytes(reinterpret_cast<const char*>(data), size);
    Message refusal;
    const auto list = reference_from_csv(bytes, refusal);
    if (!list) std::abort();
    EditTables tables = demo.tables;
    const ListReorderResult result = order_like_list(tables, demo.ci_flag, *list);
    for (const ListReorder& s : result.satellites)
        if (s.matched < 0 || s.left < 0 ||
            s.matched + s.left != tables.tv_count(s.slot) + tables.radio_count(s.slot))
            std::abort();
    return 0;
}
