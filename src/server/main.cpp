// brasshold-server: the game's back-end service over HTTP.
#include <iostream>
#include <string>
#include <vector>

#include "server/ServerCommand.h"

int main(int argc, char** argv) {
    return ServerCommand::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
