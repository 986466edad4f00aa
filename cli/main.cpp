// tessarin-check: one check run from the command line, rows on stdout; or the
// manifest of a tree.
#include "CheckCommand.h"
#include "CommandLine.h"
#include "GenerateCommand.h"
#include "ProjectVersion.h"

#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    tessarin::CommandLine line;
    std::string error;
    if (!tessarin::ParseCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "tessarin-check: %s\n%s", error.c_str(), tessarin::kUsage);
        return tessarin::kExitUsage;
    }
    switch (line.mode) {
    case tessarin::CommandLine::Mode::Help:
        std::fputs(tessarin::kUsage, stdout);
        return tessarin::kExitClean;
    case tessarin::CommandLine::Mode::Version:
        std::printf("tessarin-check %s\n", tessarin::kProjectVersion);
        return tessarin::kExitClean;
    case tessarin::CommandLine::Mode::Generate:
        return tessarin::RunGenerateCommand(line);
    case tessarin::CommandLine::Mode::Check:
    case tessarin::CommandLine::Mode::List:
        break;
    }
    return tessarin::RunCheckCommand(line);
}
