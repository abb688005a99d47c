// Build tool: writes the manual page of tarvo-cli, made from its help text, to the path
// given. The build gzips it and installs it as share/man/man1/tarvo-cli.1.gz.
#include <fstream>
#include <iostream>

#include "cli/command_line.h"
#include "cli/man_page.h"
#include "tarvo_version.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: tarvo-cli-man OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << tarvo::cli::manpage(tarvo::cli::helptext(), tarvo::kTarvoVersion);
    out.close();
    if (!out) {
        std::cerr << "tarvo-cli-man: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
