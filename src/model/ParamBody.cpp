#include "AllData.h"
#include "ParamBody.h"

QByteArray AllData::modelToBytes() { return QByteArray(kBodySize, '\0'); }
void AllData::modelFromBytes(QByteArray &) {}
QByteArray AllData::volumesToBytes() { return QByteArray(kVolumesSize, '\0'); }
void AllData::volumesFromBytes(const QByteArray &) {}
