# The image format: the buffer, codecs, records, edit tables, decode, rebuild, file access.
target_sources(sendolin_image PRIVATE
  src/image/codecs.cpp
  src/image/decode.cpp
  src/image/demo_image.cpp
  src/image/edit_tables.cpp
  src/image/image_file.cpp
  src/image/rebuild.cpp
  src/image/size_warning.cpp
  src/image/text_encoding.cpp
)
# File access through the platform's own calls.
if(WIN32)
  target_sources(sendolin_image PRIVATE src/image/file_access_windows.cpp)
else()
  target_sources(sendolin_image PRIVATE src/image/file_access.cpp)
endif()
