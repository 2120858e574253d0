#include "support/FirstTimeNote.h"

#include "history/UserDefaults.h"

namespace lumitra::FirstTimeNote {

bool wasShown(UserDefaults& defaults) { return defaults.hasValueForKey(SupportKey::kFirstTimeNoteShown); }

void setShown(UserDefaults& defaults) { defaults.setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::FirstTimeNote
