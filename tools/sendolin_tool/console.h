#pragma once

#include <string>
#include <vector>

namespace sendolin::tool {

/// The program's arguments in UTF-8, the form the core takes file names in,
/// after the program's name; on Windows read from the wide command line, so
/// that a name in any letters survives. Also sets a Windows console to UTF-8,
/// which is what the tool prints.
std::vector<std::string> utf8_arguments(int argc, char** argv);

} // namespace sendolin::tool
