/*
 * Remembers in the user defaults that the usage notice was shown, so the answer carries over to
 * later launches.
 */
#include "support/FirstTimeNote.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"

namespace lumitra::Utils {

bool hasFirstTimeNotePopup() { return doesValueExist(SupportKey::kFirstTimeNoteShown); }

void setFirstTimeNotePopup() { UserDefaults::standardUserDefaults().setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::Utils
