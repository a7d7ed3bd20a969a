#include "commands.h"

namespace sendolin::tool {

int import_list_command(Arguments) { return refused("import-list is not built yet"); }
int import_command(Arguments) { return refused("import is not built yet"); }

} // namespace sendolin::tool
