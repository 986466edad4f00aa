// The windows' shared logic speaks as the windows do: Chinese whatever the locale.
#include "Translate.h"

#include <gtest/gtest.h>

namespace tessarin::test {

namespace {

class ChineseTexts : public ::testing::Environment {
public:
    void SetUp() override { UseTextLanguage(TextLanguage::Chinese); }
};

[[maybe_unused]] auto *const g_chineseTexts = ::testing::AddGlobalTestEnvironment(new ChineseTexts);

} // namespace

} // namespace tessarin::test
