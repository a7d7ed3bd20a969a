#include "commands.h"

namespace sendolin::tool {

int backup_command(Arguments) { return refused("backup is not built yet"); }
int restore_command(Arguments) { return refused("restore is not built yet"); }

} // namespace sendolin::tool
