// Built like the fuzz targets, run by the smoke run before them: the input
// "undefined" overflows a signed integer, "address" reads past a heap block.
// Both must end the run with a failure; any other input does nothing.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
volatile int sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    if (size == 9 && std::memcmp(text, "undefined", 9) == 0) {
        volatile int big = INT_MAX;
        sink = big + int(size);
    } else if (size == 7 && std::memcmp(text, "address", 7) == 0) {
        char *block = new char[size];
        sink = block[size + 1];
        delete[] block;
    }
    return 0;
}
