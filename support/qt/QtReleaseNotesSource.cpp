/*
 * Fetches the store's lookup answer through Qt's network classes and passes its notes on. The
 * address is checked before a request starts; a failed check answers through a zero timer, the
 * rest through the reply's finished signal, which also follows a timeout or an abort. Both are
 * tied to this object, so destroying the source drops answers still due.
 */
#include "support/qt/QtReleaseNotesSource.h"

#include "support/ApplicationSettings.h"
#include "support/ReleaseNotesLookup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace lumitra::support {
namespace {
// The lookup answer is a few kilobytes; anything far larger is not one.
constexpr qint64 kLargestAnswer = 1 << 20;
} // namespace

QtReleaseNotesSource::QtReleaseNotesSource(std::string addressTemplate, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), addressTemplate_(std::move(addressTemplate)), network_(network)
{
    // This object is the parent of the manager made here and deletes it; one passed in is not
    // owned.
    if (!network_)
        network_ = new QNetworkAccessManager(this);
}

std::string QtReleaseNotesSource::lookupAddressFor(const std::string& storeIdentifier) const
{
    ApplicationSettings settings;
    settings.releaseNotesAddress = addressTemplate_;
    settings.storeIdentifier = storeIdentifier;
    return settings.releaseNotesLookupAddress();
}

void QtReleaseNotesSource::fetchReleaseNotes(const std::string& storeIdentifier, Answer answer)
{
    // Answers later, never from inside this call, as a network answer would.
    auto answerLater = [this](Answer done, std::optional<std::string> notes, std::string error) {
        QTimer::singleShot(0, this, [done = std::move(done), notes = std::move(notes), error = std::move(error)] {
            done(notes, error);
        });
    };
    const QUrl url(QString::fromStdString(lookupAddressFor(storeIdentifier)), QUrl::StrictMode);
    // Checked after the identifier is filled in, so one that spoils the address is caught as well.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        answerLater(std::move(answer), std::nullopt, "the lookup address is not an https address");
        return;
    }
    // A manager passed in may have been deleted since, which turns the QPointer null.
    if (!network_) {
        answerLater(std::move(answer), std::nullopt, "no network access");
        return;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMilliseconds);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    auto pending = std::make_shared<Answer>(std::move(answer));
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // abort() makes the reply finish with an error, so an answer over 1048576 bytes ends in
        // the error branch below.
        if (received > kLargestAnswer)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, pending] {
        // Deleted later because the reply is still emitting the signal that runs this.
        reply->deleteLater();
        if (!*pending)
            return;
        // Taken out and cleared before the call, so a repeated signal finds nothing left to
        // answer.
        Answer done = std::move(*pending);
        *pending = nullptr;
        if (reply->error() != QNetworkReply::NoError) {
            done(std::nullopt, reply->errorString().toStdString());
            return;
        }
        const QByteArray body = reply->readAll();
        std::string problem;
        const auto record = parseReleaseNotesLookup(body.toStdString(), &problem);
        if (!record) {
            done(std::nullopt, problem);
            return;
        }
        done(record->releaseNotes, {});
    });
}

} // namespace lumitra::support
