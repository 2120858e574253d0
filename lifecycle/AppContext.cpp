/*
 * Holds the choices made for one run and builds the services that depend on them when first asked.
 * A folder or machine set for the run wins over the default, which is looked up at each call. The
 * defaults are opened once, and the rating prompt, diagnostics option and launch record are built
 * on top of them, so asking for one of these opens the defaults too. Choices that feed such an
 * object must therefore be set before its first use.
 */
#include "lifecycle/AppContext.h"

#include "history/UserDefaults.h"
#include "support/DiagnosticsOption.h"
#include "support/LaunchVersion.h"
#include "support/RatingPrompt.h"
#include "platform/mail/MailMessage.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/foundation/Resources.h"
#include "platform/store/DataDirectory.h"
#include "platform/ui/UrlOpener.h"
#include "support/ReleaseNotesSource.h"

namespace lumitra::lifecycle {

AppContext::AppContext(std::shared_ptr<platform::queue::MainQueue> queue)
    : queue_(queue ? std::move(queue) : std::make_shared<platform::queue::VirtualClockQueue>())
{
}

// Defined here, where the types the header only declares are complete, as their unique_ptr members
// need for deletion.
AppContext::~AppContext() = default;

void AppContext::routeLog(std::shared_ptr<platform::foundation::LogSink> sink, platform::foundation::LogLevel least)
{
    // The route replaced is ended first, so the new one does not bring it back.
    logRoute_.reset();
    logRoute_.emplace(std::move(sink), least);
}

void AppContext::setTuningDirectory(std::optional<std::filesystem::path> directory)
{
    tuningDirectory_ = std::move(directory);
}

std::filesystem::path AppContext::tuningDirectory() const
{
    return tuningDirectory_ ? *tuningDirectory_ : platform::foundation::Resources::directory();
}

const support::ApplicationSettings& AppContext::applicationSettings()
{
    if (!applicationSettings_)
        applicationSettings_ = support::ApplicationSettings::readBundled();
    return *applicationSettings_;
}

std::string AppContext::machineIdentifier() const
{
    return machineIdentifier_ ? *machineIdentifier_ : tuning::hostMachineIdentifier();
}

// Has no effect on defaults already open: they stay with the old folder, while dataDirectory() and
// defaultsFile() name the new one.
void AppContext::setDataDirectory(std::optional<std::filesystem::path> directory)
{
    dataDirectory_ = std::move(directory);
}

std::filesystem::path AppContext::dataDirectory() const
{
    return dataDirectory_ ? *dataDirectory_ : platform::store::DataDirectory::defaultPath();
}

// The pointer is set even when the store could not be opened, so the dereference holds and the
// opening is not tried again in this run.
history::UserDefaults& AppContext::defaults()
{
    if (!defaults_)
        defaults_ = history::UserDefaults::openIn(dataDirectory(), onDefaultsMovedAside_);
    return *defaults_;
}

// The handler is copied into the defaults as they open; one set later does not reach them.
void AppContext::setDefaultsMovedAsideHandler(std::function<void(const platform::store::MovedAsideFile&)> onMovedAside)
{
    onDefaultsMovedAside_ = std::move(onMovedAside);
}

std::filesystem::path AppContext::defaultsFile() const { return history::UserDefaults::fileIn(dataDirectory()); }

// Built over defaults() and declared after it in the class, so it is destroyed before the store it
// was given.
support::RatingPrompt& AppContext::ratingPrompt()
{
    if (!ratingPrompt_)
        ratingPrompt_ = std::make_unique<support::RatingPrompt>(defaults(), timeAndPlace_.clock);
    return *ratingPrompt_;
}

support::DiagnosticsOption& AppContext::diagnostics()
{
    if (!diagnostics_)
        diagnostics_ = std::make_unique<support::DiagnosticsOption>(defaults());
    return *diagnostics_;
}

// Recording happens once per context; later calls return the same result, even if the application
// info has changed since.
const support::LaunchVersion& AppContext::launchVersion()
{
    if (!launchVersion_)
        launchVersion_ =
            std::make_unique<support::LaunchVersion>(support::LaunchVersion::record(defaults(), applicationInfo_.shortVersion));
    return *launchVersion_;
}

// Replaces the earlier presenter, which is destroyed if nobody else shares it, so a pointer taken
// from alertPresenter() should not be kept across this call. The same goes for the setters below.
void AppContext::setAlertPresenter(std::shared_ptr<platform::ui::AlertPresenter> presenter)
{
    alertPresenter_ = std::move(presenter);
}

void AppContext::setUrlOpener(std::shared_ptr<platform::ui::UrlOpener> opener)
{
    urlOpener_ = std::move(opener);
}

void AppContext::setMailComposer(std::shared_ptr<platform::mail::MailComposer> composer)
{
    mailComposer_ = std::move(composer);
}

void AppContext::setReleaseNotesSource(std::shared_ptr<support::ReleaseNotesSource> source)
{
    releaseNotesSource_ = std::move(source);
}

} // namespace lumitra::lifecycle
