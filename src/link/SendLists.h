#pragma once
// Where the send queue and the link controller meet: the queue files
// messages into these lists, the controller takes them one at a time. Every
// reader and writer holds sendMutex for its whole work on the lists, so the
// two always change together.

#include <QByteArray>
#include <QList>
#include <QMutex>

#include "LinkTypes.h"

class QObject;

extern QList<SendMesStr> sendList;    // waiting messages, oldest first
extern QList<QByteArray> sendKeyList; // parallel to sendList: the key of each
extern QMutex sendMutex;

// The link controller as the queue sees it; defined with the controller.
namespace SendListReader {
// The controller, created on first use. It lives in the link thread.
QObject *object();
// Takes the next message unless one is in flight; runs in the link thread.
void takeNext();
} // namespace SendListReader
