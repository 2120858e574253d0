#include "support/FirstTimeNote.h"

#include "history/UserDefaults.h"

namespace lumitra::Utils {

bool hasFirstTimeNotePopup(UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kFirstTimeNoteShown); }

void setFirstTimeNotePopup(UserDefaults& defaults) { defaults.setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::Utils
