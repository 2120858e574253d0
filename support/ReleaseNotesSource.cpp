/*
 * Shares ownership of one installed source and lends it out as a plain pointer, valid only while
 * someone still owns it.
 */
#include "support/ReleaseNotesSource.h"

namespace lumitra {
namespace {
std::shared_ptr<ReleaseNotesSource>& installed()
{
    static std::shared_ptr<ReleaseNotesSource> source;
    return source;
}
} // namespace

ReleaseNotesSource* defaultReleaseNotesSource() { return installed().get(); }
void setDefaultReleaseNotesSource(std::shared_ptr<ReleaseNotesSource> source) { installed() = std::move(source); }

} // namespace lumitra
