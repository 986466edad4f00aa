#include "EngineHarness.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

// Manifests and names in the tests are UTF-8, as in a UTF-8 locale.
int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    if (!tessarin::test::TakeBackendArgument(argc, argv)) {
        std::fputs("unknown --backend= value (one-probe, listings, untyped-listings, read-ahead)\n", stderr);
        return 2;
    }
    return RUN_ALL_TESTS();
}
