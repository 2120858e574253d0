#pragma once

#include <filesystem>

namespace lumitra::platform::store {

// The user's health data is the user's alone, whatever the umask: the data
// folder is 0700, and the stores, their side files (SQLite gives them the
// store's own mode), backups and exports 0600.

// Makes `folder` (and any missing parent) with the folder itself 0700; an
// existing folder that others may enter is tightened to 0700 and said once,
// in the log. Throws a filesystem_error when the folder cannot be made.
void makePrivateFolder(const std::filesystem::path& folder);

// Makes `file` empty with mode 0600 if it is missing, and tightens it to 0600
// if others may read it. Best effort: a file that cannot be opened is left
// for the one who opens it next to say why.
void makePrivateFile(const std::filesystem::path& file);

} // namespace lumitra::platform::store
