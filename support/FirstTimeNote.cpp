#include "support/FirstTimeNote.h"

#include "history/HistoryStore.h"
#include "history/UserDefaults.h"

namespace lumitra::Utils {

bool hasFirstTimeNotePopup(UserDefaults& defaults) { return doesValueExist(defaults, SupportKey::kFirstTimeNoteShown); }

void setFirstTimeNotePopup(UserDefaults& defaults) { defaults.setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::Utils
