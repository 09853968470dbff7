#include "app/SimulateCommand.h"

#include <ostream>

#include "app/CommandLine.h"

int RunSimulate(const CommandLine&, std::ostream&, std::ostream& err) {
    err << "brasshold simulate: not ready\n";
    return 1;
}
