#pragma once

#include "platform/queue/MainQueue.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace lumitra {

class AlertPresenter;
class MailComposer;
class ReleaseNotesSource;
class UrlOpener;

// What one run of the application owns: its main queue, the folder of the
// user's data and the platform's presenters. Each main() builds one (a test
// builds its own) and hands the pieces down to what needs them.
class AppContext {
public:
    // On the given queue; a VirtualClockQueue when none is given (the
    // command line, tests and benchmarks run on simulated time).
    explicit AppContext(std::shared_ptr<MainQueue> queue = nullptr);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    MainQueue& queue() { return *queue_; }
    const std::shared_ptr<MainQueue>& sharedQueue() const { return queue_; }

    // The folder of the user's data: the one chosen for this run (--data-dir),
    // else the default place (see DataDirectory).
    void setDataDirectory(std::optional<std::filesystem::path> directory);
    std::filesystem::path dataDirectory() const;

    // Where alerts, addresses, mails and the release notes go; none at first
    // (alerts are then only logged, addresses and mails go nowhere).
    void setAlertPresenter(std::shared_ptr<AlertPresenter> presenter);
    AlertPresenter* alertPresenter() const { return alertPresenter_.get(); }
    void setUrlOpener(std::shared_ptr<UrlOpener> opener);
    UrlOpener* urlOpener() const { return urlOpener_.get(); }
    void setMailComposer(std::shared_ptr<MailComposer> composer);
    MailComposer* mailComposer() const { return mailComposer_.get(); }
    void setReleaseNotesSource(std::shared_ptr<ReleaseNotesSource> source);
    ReleaseNotesSource* releaseNotesSource() const { return releaseNotesSource_.get(); }

private:
    std::shared_ptr<MainQueue> queue_;
    std::optional<std::filesystem::path> dataDirectory_;
    std::shared_ptr<AlertPresenter> alertPresenter_;
    std::shared_ptr<UrlOpener> urlOpener_;
    std::shared_ptr<MailComposer> mailComposer_;
    std::shared_ptr<ReleaseNotesSource> releaseNotesSource_;
};

} // namespace lumitra
