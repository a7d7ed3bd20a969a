#pragma once

#include "image/decode.h"
#include "image/edit_tables.h"
#include "json_writer.h"

#include <cstddef>
#include <string>

namespace sendolin::tool {

/// An image file read and decoded as the editor's "load" does.
struct LoadedImage {
    std::string path;
    std::size_t file_size = 0;
    Receiver rx;
    DecodeReport report;
};

/// Everything decoded from the image as one JSON document: general settings,
/// display orders and the 50 satellite slots with their records and lists.
void write_dump(JsonWriter& json, const LoadedImage& loaded, int receiver_type);

} // namespace sendolin::tool
