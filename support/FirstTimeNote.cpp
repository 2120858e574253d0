/*
 * Keeps a one-way flag in the user defaults: the write stores true, the read tests for mere
 * presence.
 */
#include "support/FirstTimeNote.h"

#include "history/UserDefaults.h"

namespace lumitra::support::FirstTimeNote {

bool wasShown(history::UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kFirstTimeNoteShown); }

void setShown(history::UserDefaults& defaults) { defaults.setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::support::FirstTimeNote
