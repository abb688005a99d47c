#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_program.h"

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tarvo::cli::runtarvocli(arguments, std::cout, std::cerr, {.shown = isatty(STDERR_FILENO) == 1});
}
