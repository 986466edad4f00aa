// tessarin-check: one check run from the command line, rows on stdout; or the
// manifest of a tree.
#include "CheckCommand.h"
#include "CommandLine.h"
#include "GenerateCommand.h"
#include "LocaleEncoding.h"
#include "OutputChannel.h"
#include "Platform.h"
#include "ProjectVersion.h"
#include "Translate.h"

#include <string>

int main(int argc, char **argv)
{
    tessarin::UseEnvironmentLocale();
    // The catalogue sits in share/locale beside bin/, installed or in the build tree.
    tessarin::UseUserTextLanguage(tessarin::ExecutableFolder() + "/../share/locale");
    tessarin::CommandLine line;
    std::string error;
    if (!tessarin::ParseCommandLine(argc, argv, line, error)) {
        tessarin::OpenStandardStream(tessarin::StandardStream::Error)->Write(tessarin::UsageErrorText(error));
        return tessarin::kExitUsage;
    }
    switch (line.mode) {
    case tessarin::CommandLine::Mode::Help:
        tessarin::OpenStandardStream(tessarin::StandardStream::Output)->Write(tessarin::HelpText());
        return tessarin::kExitClean;
    case tessarin::CommandLine::Mode::Version:
        tessarin::OpenStandardStream(tessarin::StandardStream::Output)
            ->Write(std::string("tessarin-check ") + tessarin::kProjectVersion + "\n");
        return tessarin::kExitClean;
    case tessarin::CommandLine::Mode::Generate:
        return tessarin::RunGenerateCommand(line);
    case tessarin::CommandLine::Mode::Check:
    case tessarin::CommandLine::Mode::List:
        break;
    }
    return tessarin::RunCheckCommand(line);
}
