// Makes one sanitizer report on purpose: "undefined" overflows a signed
// integer, "address" reads past a heap block. In the sanitizer build either
// must end the process with a failure.
#include <climits>
#include <cstring>

namespace {
volatile int sink;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "undefined") == 0) {
        volatile int big = INT_MAX;
        sink = big + argc;
    } else if (std::strcmp(argv[1], "address") == 0) {
        char *block = new char[4];
        sink = block[argc + 4];
        delete[] block;
    } else {
        return 2;
    }
    return 0;
}
