#pragma once

#include <filesystem>
#include <vector>

namespace lumitra::platform::store {

// Gives several stores of one folder new contents as one step, so that a
// process killed half way leaves them all old or, once the folder is next
// opened, all new. Each new content is first staged beside its store as a
// synced file; a synced marker then names the stores to switch; only then is
// each staged file copied into its store (in one transaction each, so open
// connections elsewhere see the new contents). Whoever opens a store next
// completes a switch whose marker is there, and removes staged files whose
// marker never was.

// The file a store's new contents are staged in.
std::filesystem::path stagedFileOf(const std::filesystem::path& store);

// With the folder's lock held: switches every store whose staged file is
// ready. Throws SqliteError or filesystem_error; whatever was cut is
// completed by the next finishCutSwitch.
void switchStores(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& stores);

// Whether a switch was begun (its marker written) and not completed.
bool switchIsPending(const std::filesystem::path& folder);

// With the folder's lock held: completes a switch that was cut, or removes
// files staged for a switch that never began. Throws as switchStores.
void finishCutSwitch(const std::filesystem::path& folder);

} // namespace lumitra::platform::store
