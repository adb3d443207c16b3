#pragma once
// The record store in a browser: the SQLite file lives on emscripten's IDBFS, a file system
// kept in the page's IndexedDB. Each committed write is followed by a sync of that file system,
// so a record survives a reload or a closed tab once the sync it started has ended.
#include <memory>

#include "platform/store/preference_store.hpp"

// Wraps a backend whose file lies under the IDBFS mount; after every successful write it asks
// the page to sync (the page runs one sync at a time and one more if writes came meanwhile).
std::unique_ptr<PreferenceBackend> syncedAfterWrites(std::unique_ptr<PreferenceBackend> inner);
