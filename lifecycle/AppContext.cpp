#include "lifecycle/AppContext.h"

#include "platform/mail/MailMessage.h"
#include "platform/queue/VirtualClockQueue.h"
#include "platform/store/DataDirectory.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/UrlOpener.h"
#include "support/ReleaseNotesSource.h"

namespace lumitra {

// Until every user takes its piece from the context, the context also puts
// its pieces where the older accessors look for them.
AppContext::AppContext(std::shared_ptr<MainQueue> queue)
    : queue_(queue ? std::move(queue) : std::make_shared<VirtualClockQueue>())
{
}

AppContext::~AppContext()
{
    if (dataDirectory_)
        DataDirectory::setOverride(std::nullopt);
    if (alertPresenter_)
        setFrontAlertPresenter(nullptr);
    if (urlOpener_)
        setDefaultUrlOpener(nullptr);
    if (mailComposer_)
        setDefaultMailComposer(nullptr);
    if (releaseNotesSource_)
        setDefaultReleaseNotesSource(nullptr);
}

void AppContext::setDataDirectory(std::optional<std::filesystem::path> directory)
{
    dataDirectory_ = directory;
    DataDirectory::setOverride(std::move(directory));
}

std::filesystem::path AppContext::dataDirectory() const { return DataDirectory::path(); }

void AppContext::setAlertPresenter(std::shared_ptr<AlertPresenter> presenter)
{
    alertPresenter_ = presenter;
    setFrontAlertPresenter(std::move(presenter));
}

void AppContext::setUrlOpener(std::shared_ptr<UrlOpener> opener)
{
    urlOpener_ = opener;
    setDefaultUrlOpener(std::move(opener));
}

void AppContext::setMailComposer(std::shared_ptr<MailComposer> composer)
{
    mailComposer_ = composer;
    setDefaultMailComposer(std::move(composer));
}

void AppContext::setReleaseNotesSource(std::shared_ptr<ReleaseNotesSource> source)
{
    releaseNotesSource_ = source;
    setDefaultReleaseNotesSource(std::move(source));
}

} // namespace lumitra
