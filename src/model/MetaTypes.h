#pragma once
// Registers the value types that cross threads in queued signals. Start-up
// calls it before anything else; tests call it in their initTestCase.
void registerLinkMetaTypes();
