#pragma once
// One parameter change reported by a channel page through sigDataChange.

#include <QList>
#include <QMetaType>
#include <cstdint>

struct MessageItem
{
    uint8_t a = 0;
    uint8_t b = 0;
};

struct MessageCtl
{
    int16_t channel = 0;
    int8_t code = 0;
    int32_t index = -1;
    QList<MessageItem> items; // no page fills it
};

Q_DECLARE_METATYPE(MessageCtl)
