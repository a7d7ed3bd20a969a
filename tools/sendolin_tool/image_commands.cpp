#include "commands.h"

namespace sendolin::tool {

int info_command(Arguments) { return refused("info is not built yet"); }
int dump_command(Arguments) { return refused("dump is not built yet"); }
int resave_command(Arguments) { return refused("resave is not built yet"); }
int demo_command(Arguments) { return refused("demo is not built yet"); }

} // namespace sendolin::tool
