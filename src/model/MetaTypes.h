#pragma once
// Registers the value types that cross threads in queued signals. Start-up
// calls it before anything else. The link controller and the send queue
// register what their own signals and slots carry when they are created, so
// that a window built without this call still hears from its link.
void registerLinkMetaTypes();
