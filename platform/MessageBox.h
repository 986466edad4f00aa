#pragma once

#include <string>

namespace tessarin {

// Tells the user something and waits until they have read it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Shows the prompt (in the locale's character set) with an OK button only
    // and no title of its own; returns when the user dismisses it.
    virtual void Show(const std::string &prompt) = 0;
};

} // namespace tessarin
