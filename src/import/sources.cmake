# Channel list readers and writers, insertion, reorder.
target_sources(sendolin_import PRIVATE
  src/import/channel_insertion.cpp
  src/import/dvb2000_reader.cpp
  src/import/import_table.cpp
  src/import/list_export.cpp
  src/import/list_reference_order.cpp
  src/import/reference_order.cpp
  src/import/satcodx_reader.cpp
  src/import/sdx_reader.cpp
  src/import/vdr_reader.cpp
  src/import/vdr_writer.cpp
  src/import/lamedb_reader.cpp
  src/import/position_groups.cpp
)
