// tessarin-check: one check run from the command line, rows on stdout.
#include "CheckEngine.h"
#include "PrintingGrid.h"
#include "posix/PosixServices.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

const char kUsage[] =
    "usage: tessarin-check ROOT MANIFEST\n"
    "Checks the folder tree under ROOT against MANIFEST and prints one line per\n"
    "check (\"OK\" or \"ERROR\", a tab, the path below ROOT), then the summary.\n"
    "Exit status: 0 no errors, 1 errors found, 2 usage error.\n";

int usageError(const char *why)
{
    std::fprintf(stderr, "tessarin-check: %s\n%s", why, kUsage);
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
            std::fputs(kUsage, stdout);
            return kExitClean;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            return usageError((std::string("unknown option ") + arg).c_str());
        } else {
            operands.emplace_back(arg);
        }
    }
    if (operands.size() != 2)
        return usageError("expected ROOT and MANIFEST");
    if (operands[1].empty())
        return usageError("MANIFEST must not be empty");

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    tessarin::PrintingGrid grid(stdout);
    tessarin::PosixServices services;
    tessarin::CheckEngine engine(grid, services.fileSystem(), services.search(), services.runMemory());
    const tessarin::RunSummary summary = engine.Run(operands[0], operands[1]);

    if (!summary.text.empty()) {
        std::string text = summary.text;
        for (char &c : text) {
            if (c == '\r')
                c = '\n';
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (std::fflush(stdout) != 0) {
        std::perror("tessarin-check: stdout");
        return kExitUsage;
    }
    return engine.Ledger().intErrorCount() > 0 ? kExitErrors : kExitClean;
}
