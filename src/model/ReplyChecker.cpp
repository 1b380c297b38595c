#include "AllData.h"

bool AllData::takeFrame(QByteArray, QByteArray &, QByteArray &, QByteArray &) { return false; }
