// Asks a window of another process whether its thread reads its messages, as
// the system asks before it ghosts a window: WM_NULL, given up on at once
// for a thread the system takes for hung, else after a second. Exit 0 when
// the window answered.
#include <cstdio>
#include <cstdlib>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: answer_probe HWND-IN-HEX\n");
        return 2;
    }
    HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argv[1], nullptr, 16)));
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    std::printf("%s\n", answered != 0 ? "answered" : "no answer");
    return answered != 0 ? 0 : 1;
}
