# CRC-32 and the transfer protocol over an abstract port and clock.
target_sources(sendolin_serial PRIVATE
  src/serial/clock.cpp
  src/serial/crc32.cpp
  src/serial/received_copies.cpp
  src/serial/transfer.cpp
)
