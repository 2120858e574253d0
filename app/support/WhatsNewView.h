#pragma once

namespace lumitra {

class ScreenController;

namespace Utils {
// The what's-new pop-up over `from`: the store's release notes of this
// version, or the offline text.
void showRemoteReleaseNotesView(ScreenController& from);
} // namespace Utils

} // namespace lumitra
