#include "Complain.h"

#include "OutputChannel.h"

namespace tessarin {

void Complain(const std::string &text)
{
    // Opened for each line: complaints are few, and come when the run is over.
    const std::unique_ptr<OutputChannel> channel = OpenStandardStream(StandardStream::Error);
    channel->Write("tessarin-check: " + text + "\n");
}

} // namespace tessarin
