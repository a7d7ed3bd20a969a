# Qt Core adapters, no Widgets, for the windows, the command line and the
# serial tests alike: the real serial port on QSerialPort, and the folder the
# editor works in. start_folder_windows.cpp holds the Windows rule, tested on
# every platform.
target_sources(sendolin_port PRIVATE src/port/qt_serial_port.cpp src/port/start_folder_windows.cpp)
if(NOT WIN32)
  target_sources(sendolin_port PRIVATE src/port/start_folder.cpp)
endif()
