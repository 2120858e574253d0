#pragma once

#include "health/HealthStoreWriter.h"
#include "capture/ChosenCamera.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeAndPlace.h"
#include "platform/queue/MainQueue.h"
#include "platform/ui/ColourSchemeInUse.h"
#include "support/ApplicationInfo.h"
#include "support/ApplicationSettings.h"
#include "tuning/TuningSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace lumitra::history {
class UserDefaults;
} // namespace lumitra::history

namespace lumitra::support {
class DiagnosticsOption;
class RatingPrompt;
class ReleaseNotesSource;
struct LaunchVersion;
} // namespace lumitra::support

namespace lumitra::platform::mail {
class MailComposer;
} // namespace lumitra::platform::mail

namespace lumitra::platform::store {
struct MovedAsideFile;
} // namespace lumitra::platform::store

namespace lumitra::platform::ui {
class AlertPresenter;
class FileChooser;
class UrlOpener;
} // namespace lumitra::platform::ui

namespace lumitra::lifecycle {


// What one run of the application owns: its main queue and notifications,
// the tuning settings, the health-store writer, the folder of the user's
// data with the defaults kept there and what is counted in them, and the
// platform's presenters. Each main() builds one (a test builds its own) and
// hands the pieces down to what needs them.
class AppContext {
public:
    // On the given queue; a VirtualClockQueue when none is given (the
    // command line, tests and benchmarks run on simulated time).
    explicit AppContext(std::shared_ptr<platform::queue::MainQueue> queue = nullptr);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    platform::queue::MainQueue& queue() { return *queue_; }
    // The application's lifecycle notifications ("didEnterBackground", ...).
    platform::foundation::NotificationCenter& notifications() { return notifications_; }
    // The tuning rows in force, loaded at start-up (see loadAllSettings)
    // from the folder chosen for this run (--settings), else from the
    // application's resources.
    tuning::TuningSettings& tuning() { return tuning_; }
    void setTuningDirectory(std::optional<std::filesystem::path> directory);
    std::filesystem::path tuningDirectory() const;
    // The machine the run takes its tuning rows for: the one chosen for it
    // (--machine), else this machine (see hostMachineIdentifier), and the
    // device row that serves it.
    void setMachineIdentifier(std::optional<std::string> identifier) { machineIdentifier_ = std::move(identifier); }
    std::string machineIdentifier() const;
    std::string deviceRow() const { return tuning::deviceRowFor(machineIdentifier()); }
    // Where finished values go in the health store: none until a health
    // platform is installed in it.
    health::HealthStoreWriter& healthWriter() { return healthWriter_; }
    // The run's standard output for the platform's own messages.
    platform::foundation::Console& console() { return console_; }
    // Where the run's log lines go from now on, while the context lives
    // (see LogRoute); nowhere until the run's wiring says.
    void routeLog(std::shared_ptr<platform::foundation::LogSink> sink, platform::foundation::LogLevel least);

    // The folder of the user's data: the one chosen for this run (--data-dir),
    // else the default place (see DataDirectory). Chosen before anything
    // stored there is opened; whatever keeps files there takes it from here.
    void setDataDirectory(std::optional<std::filesystem::path> directory);
    std::filesystem::path dataDirectory() const;

    // The application's name and version: this build's, unless a test
    // pretends to be another version (set before the launch is recorded).
    const support::ApplicationInfo& applicationInfo() const { return applicationInfo_; }
    void setApplicationInfo(support::ApplicationInfo info) { applicationInfo_ = std::move(info); }
    // The addresses and identifiers of the bundled resource, read on first use.
    const support::ApplicationSettings& applicationSettings();

    // The FAQ list read at start-up (see FaqList::load); none before, or
    // when it could not be read.
    void setFaqList(std::optional<nlohmann::json> list) { faqList_ = std::move(list); }
    const std::optional<nlohmann::json>& faqList() const { return faqList_; }

    // The user's defaults (the history among them), opened on first use in
    // the data folder as it is then; a damaged file found there is moved
    // aside and `onMovedAside` told (set before the first use).
    history::UserDefaults& defaults();
    void setDefaultsMovedAsideHandler(std::function<void(const platform::store::MovedAsideFile&)> onMovedAside);
    // Where they are kept, whether open or not.
    std::filesystem::path defaultsFile() const;
    // What is kept in the defaults about this run: the rating prompt's
    // counts, the diagnostics option, and this launch against the last one
    // (recorded on first use with the application's version).
    support::RatingPrompt& ratingPrompt();
    support::DiagnosticsOption& diagnostics();
    const support::LaunchVersion& launchVersion();

    // Where alerts, addresses, mails and the release notes go; none at first
    // (alerts are then only logged, addresses and mails go nowhere).
    void setAlertPresenter(std::shared_ptr<platform::ui::AlertPresenter> presenter);
    platform::ui::AlertPresenter* alertPresenter() const { return alertPresenter_.get(); }
    void setUrlOpener(std::shared_ptr<platform::ui::UrlOpener> opener);
    platform::ui::UrlOpener* urlOpener() const { return urlOpener_.get(); }
    void setMailComposer(std::shared_ptr<platform::mail::MailComposer> composer);
    platform::mail::MailComposer* mailComposer() const { return mailComposer_.get(); }
    void setReleaseNotesSource(std::shared_ptr<support::ReleaseNotesSource> source);
    support::ReleaseNotesSource* releaseNotesSource() const { return releaseNotesSource_.get(); }
    // The camera the app's measurement screen uses, chosen from the command
    // line before the first screen.
    void setCameraChoice(capture::ChosenCamera choice) { cameraChoice_ = std::move(choice); }
    const capture::ChosenCamera& cameraChoice() const { return cameraChoice_; }

    // The run's clock and the user's locale and time zone: the system's
    // clock and this machine's locale unless the run (a test) chose others.
    platform::foundation::TimeAndPlace& timeAndPlace() { return timeAndPlace_; }
    const platform::foundation::TimeAndPlace& timeAndPlace() const { return timeAndPlace_; }

    // The colour scheme the run draws in, light until the app's wiring
    // chooses, and its palette: a screen takes its colours from here when
    // it is built.
    platform::ui::ColourSchemeInUse& colours() { return colours_; }
    const platform::ui::ColourSchemeInUse& colours() const { return colours_; }
    const platform::ui::Palette& palette() const { return colours_.palette(); }

    // Where the user picks a file to open or save to; none at first (nothing
    // is then chosen).
    void setFileChooser(std::shared_ptr<platform::ui::FileChooser> chooser) { fileChooser_ = std::move(chooser); }
    platform::ui::FileChooser* fileChooser() const { return fileChooser_.get(); }

private:
    // First, so gone last: what the others say as they close is still logged.
    std::optional<platform::foundation::LogRoute> logRoute_;
    std::shared_ptr<platform::queue::MainQueue> queue_;
    platform::foundation::NotificationCenter notifications_;
    tuning::TuningSettings tuning_;
    platform::foundation::Console console_;
    // After the queue and the console: the store's last saves may still
    // post to the one and print to the other.
    health::HealthStoreWriter healthWriter_{console_};
    std::optional<std::filesystem::path> tuningDirectory_;
    std::optional<std::string> machineIdentifier_;
    std::optional<std::filesystem::path> dataDirectory_;
    support::ApplicationInfo applicationInfo_ = support::ApplicationInfo::ofThisBuild();
    std::optional<support::ApplicationSettings> applicationSettings_;
    std::optional<nlohmann::json> faqList_;
    std::function<void(const platform::store::MovedAsideFile&)> onDefaultsMovedAside_;
    std::unique_ptr<history::UserDefaults> defaults_;
    std::unique_ptr<support::RatingPrompt> ratingPrompt_;
    std::unique_ptr<support::DiagnosticsOption> diagnostics_;
    std::unique_ptr<support::LaunchVersion> launchVersion_;
    std::shared_ptr<platform::ui::AlertPresenter> alertPresenter_;
    std::shared_ptr<platform::ui::UrlOpener> urlOpener_;
    std::shared_ptr<platform::mail::MailComposer> mailComposer_;
    std::shared_ptr<support::ReleaseNotesSource> releaseNotesSource_;
    std::shared_ptr<platform::ui::FileChooser> fileChooser_;
    capture::ChosenCamera cameraChoice_;
    platform::ui::ColourSchemeInUse colours_;
    platform::foundation::TimeAndPlace timeAndPlace_;
};

} // namespace lumitra::lifecycle
