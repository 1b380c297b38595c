#include "SendLists.h"

// Built by static initialisers before start-up, in this order, and destroyed
// in the reverse order at exit; the link threads are shut down before then.
QList<SendMesStr> sendList;
QList<QByteArray> sendKeyList;
QMutex sendMutex;
