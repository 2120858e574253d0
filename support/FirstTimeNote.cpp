#include "support/FirstTimeNote.h"

#include "history/UserDefaults.h"

namespace lumitra::FirstTimeNote {

bool wasShown() { return UserDefaults::standardUserDefaults().hasValueForKey(SupportKey::kFirstTimeNoteShown); }

void setShown() { UserDefaults::standardUserDefaults().setBool(true, SupportKey::kFirstTimeNoteShown); }

} // namespace lumitra::FirstTimeNote
