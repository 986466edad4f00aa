#pragma once

#include "Translate.h"

namespace tessarin {

// The result grid's context menu, the same in both windows: written in
// English, translated where the menu is made.
struct GridMenuTexts {
    const char *nextError;
    const char *previousError;
    const char *copyRows;
    const char *copyErrors;
};

inline constexpr GridMenuTexts kGridMenu {
    .nextError = TextToTranslate("Next error"),
    .previousError = TextToTranslate("Previous error"),
    .copyRows = TextToTranslate("Copy the selected rows"),
    .copyErrors = TextToTranslate("Copy every error with its reason"),
};

} // namespace tessarin
