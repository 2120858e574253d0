#include "support/FirstTimeNote.h"

#include "history/UserDefaults.h"

namespace lumitra::Utils {

bool hasFirstTimeNotePopup() { return UserDefaults::standardUserDefaults().hasValueForKey(SupportKey::kFirstTimeNoteShown); }

void setFirstTimeNotePopup() { UserDefaults::standardUserDefaults().setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::Utils
