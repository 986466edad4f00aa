#include "ConsoleSession.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>
#include <shellapi.h>

// The same program serves as the go-between of the console tests: started
// with --console-child it runs a program on its console and returns.
int main(int argc, char **argv)
{
    int wideCount = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &wideCount);
    if (wide != nullptr) {
        const int code = tessarin::test::RunConsoleChild(wideCount, wide);
        if (code >= 0)
            return code;
    }
    // The checkers these tests start speak English, as the tests read them,
    // whatever the user's interface language, unless a test sets LANGUAGE.
    ::SetEnvironmentVariableW(L"LANGUAGE", L"en");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
