#pragma once
// Shared helpers of the model tests: a freshly defaulted block and hex bytes.

#include "AllData.h"

#include <QByteArray>
#include <cstring>

inline void resetBlock()
{
    AllData::resetState();
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// The block's raw bytes, padding included, for whole-block comparisons.
inline QByteArray blockBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&AllData::params), int(sizeof AllData::params));
}
