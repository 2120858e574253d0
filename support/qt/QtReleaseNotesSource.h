#pragma once

#include "support/ReleaseNotesSource.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;

namespace lumitra::support {

// Release notes from the store's lookup service over HTTPS: GET the lookup
// address for the store identifier, read "results"[0]."releaseNotes". Any
// failure (no network, a timeout, an HTTP error, a broken answer, an
// address that is not HTTPS) answers with an error. Answers arrive on the
// Qt event loop.
class QtReleaseNotesSource final : public QObject, public ReleaseNotesSource {
    Q_OBJECT
public:
    // `addressTemplate` (the application settings' release notes address)
    // may hold "{storeIdentifier}". Without a network manager the source
    // makes its own.
    explicit QtReleaseNotesSource(std::string addressTemplate, QNetworkAccessManager* network = nullptr,
                                  QObject* parent = nullptr);

    void fetchReleaseNotes(const std::string& storeIdentifier, Answer answer) override;

    std::string lookupAddressFor(const std::string& storeIdentifier) const;

private:
    std::string addressTemplate_;
    QPointer<QNetworkAccessManager> network_;
    static constexpr int kTimeoutMilliseconds = 10000;
};

} // namespace lumitra::support
