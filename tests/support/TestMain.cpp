#include <clocale>
#include <gtest/gtest.h>

// Manifests and names in the tests are UTF-8, as in a UTF-8 locale.
int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
