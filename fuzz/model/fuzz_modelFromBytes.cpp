// Reads arbitrary bytes as a parameter body, as master volumes, as the older
// body and as a block image.
#include "AllData.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    std::memset(&AllData::params, 0, sizeof AllData::params);
    AllData::initDefaultData();

    QByteArray body = input;
    AllData::modelFromBytes(body);
    const QByteArray written = AllData::modelToBytes();
    if (written.size() != AllData::kBodySize)
        abort();
    // Every body byte is read back into the field it was written from.
    if (input.size() >= AllData::kBodySize) {
        if (written != input.left(AllData::kBodySize) || body != input.mid(AllData::kBodySize))
            abort();
    } else if (!body.isEmpty()) {
        abort();
    }

    AllData::volumesFromBytes(input);
    QByteArray legacy = input;
    AllData::legacyModelFromBytes(legacy);
    QByteArray image = input;
    AllData::blockFromImage(size > 2 ? data[2] : 0, image);
    return 0;
}
