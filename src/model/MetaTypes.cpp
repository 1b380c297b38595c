#include "MetaTypes.h"

#include "LinkTypes.h"
#include "MessageCtl.h"

#include <QMetaType>

void registerLinkMetaTypes()
{
    qRegisterMetaType<MessageCtl>("MessageCtl");
    qRegisterMetaType<SendPack>("SendPack");
    // The main window's sigDisposeData declares its pack as "SendPack&";
    // queued delivery looks the argument up by that name.
    qRegisterMetaType<SendPack>("SendPack&");
    qRegisterMetaType<CommunicationType>("CommunicationType");
    qRegisterMetaType<SendMesStr>("SendMesStr");
    // What a time-out drops behind the message it gives up.
    qRegisterMetaType<QList<SendMesStr>>("QList<SendMesStr>");
}
