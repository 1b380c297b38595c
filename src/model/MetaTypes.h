#pragma once
// Registers the value types that cross threads in queued signals, by the
// names the signals declare them with. Start-up calls it before anything
// else; the link controller and the send queue call it again when they are
// created, so that a window built without it still hears from its link.
void registerLinkMetaTypes();
