#include "AllData.h"

int AllData::indexToCode(int) { return 0; }
int AllData::codeToIndex(int) { return -1; }
SendPack AllData::buildLegacyFrame(int, int, int, int) { return {}; }
SendPack AllData::buildLegacyQuery(int) { return {}; }
SendPack AllData::buildLegacySumFrame(int, int, int, int) { return {}; }
QByteArray AllData::channelToBytes(int) { return {}; }
QByteArray AllData::legacyModelToBytes() { return {}; }
void AllData::legacyModelFromBytes(QByteArray &) {}
void AllData::setDefaultBands(int) {}
QByteArray AllData::blockToImage(int) { return {}; }
bool AllData::blockFromImage(int, QByteArray &) { return false; }
quint8 AllData::nextSequence() { return 0; }
bool AllData::splitAddress(QString &) { return false; }
void AllData::idle() {}
int AllData::passLevel(int value) { return value; }
int AllData::passCode(int value) { return value; }
int AllData::passIndex(int value) { return value; }
