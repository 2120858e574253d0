// Linked into every test on the history layer or above: a temporary data
// directory reopens the standard user defaults there.
#include "history/UserDefaults.h"
#include "testing/TemporaryDataDirectory.h"

namespace {
const bool installed = (lumitra::testing::TemporaryDataDirectory::setRestartHook(
                            [] { lumitra::UserDefaults::resetStandardUserDefaults(); }),
                        true);
} // namespace
