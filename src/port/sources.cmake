# The real serial port on QSerialPort: Qt Core, no Widgets, for the windows,
# the command line and the serial tests alike.
target_sources(sendolin_port PRIVATE src/port/qt_serial_port.cpp)
