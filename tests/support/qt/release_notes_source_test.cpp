/*
 * Tests the release notes lookup without a network, and the rule for which addresses may be
 * opened. CannedNetwork takes the place of the access manager: it records each requested address
 * and hands back a CannedReply, which finishes on a later turn of the event loop. fetch() starts a
 * lookup, runs the event loop until the callback has come, and returns what it was given. The
 * tests then compare the answer and the recorded requests.
 */
#include "testing/qt/QtApplication.h"

#include "support/qt/QtReleaseNotesSource.h"
#include "platform/ui/qt/QtUrlOpener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace lumitra::support {
namespace {

// The network as the lookup service would answer: one canned reply a request.
class CannedReply final : public QNetworkReply {
public:
    CannedReply(const QNetworkRequest& request, QByteArray body, NetworkError error, QObject* parent)
        : QNetworkReply(parent), body_(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (error != NoError)
            setError(error, QStringLiteral("Host lumitra.app not found"));
        // Signals sent from the constructor would be lost, as nobody can have connected yet. The
        // zero timer sends them from the event loop, and with this as its context it is dropped if
        // the reply is deleted first.
        QTimer::singleShot(0, this, [this, error] {
            if (error != NoError)
                emit errorOccurred(error);
            // Marked finished before the signal, so that a slot asking isFinished() gets true.
            setFinished(true);
            emit finished();
        });
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    // The base class adds what QIODevice itself holds buffered.
    qint64 bytesAvailable() const override { return body_.size() - offset_ + QIODevice::bytesAvailable(); }

protected:
    // Hands out the body in pieces from offset_ on, then -1 for the end. A body of 10 bytes read 4
    // at a time gives 4, 4, 2 and -1.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, body_.size() - offset_);
        if (count <= 0)
            return -1;
        std::memcpy(data, body_.constData() + offset_, static_cast<std::size_t>(count));
        offset_ += count;
        return count;
    }

private:
    QByteArray body_;
    qint64 offset_ = 0;
};

class CannedNetwork final : public QNetworkAccessManager {
public:
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    std::vector<QUrl> requested;

protected:
    // Every operation is answered alike, whatever its method. The network is the reply's parent,
    // so a reply nobody deletes goes with it.
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        requested.push_back(request.url());
        return new CannedReply(request, body, error, this);
    }
};

struct Answer {
    // Tells a failure, which arrives without notes, from no answer at all.
    bool arrived = false;
    std::optional<std::string> notes;
    std::string error;
};

// Makes one lookup and checks that the callback comes exactly once and only after the call has
// returned. The callback refers to locals of this function, so it must not be called after fetch()
// is left.
Answer fetch(QtReleaseNotesSource& source, const std::string& storeIdentifier)
{
    Answer answer;
    int answers = 0;
    source.fetchReleaseNotes(storeIdentifier, [&](std::optional<std::string> notes, const std::string& error) {
        ++answers;
        answer.arrived = true;
        answer.notes = std::move(notes);
        answer.error = error;
    });
    EXPECT_FALSE(answer.arrived); // never from inside the call
    // Waits for at most about 100 * 5 ms, so a lost answer fails the test and doesn't hang it.
    for (int i = 0; i < 100 && !answer.arrived; ++i)
        QTest::qWait(5);
    // Leaves time for a second, unwanted answer to show up in the count.
    QTest::qWait(10);
    EXPECT_EQ(answers, 1);
    return answer;
}

TEST(QtReleaseNotesSourceTest, NotesOfTheFirstResultFromTheLookupAddress)
{
    CannedNetwork network;
    network.body = R"({"resultCount": 1, "results": [{"version": "2.1", "releaseNotes": "Pictures for every step."}]})";
    QtReleaseNotesSource source("https://lookup.example.org/lookup?id={storeIdentifier}", &network);
    const Answer answer = fetch(source, "1234567");
    ASSERT_TRUE(answer.notes);
    EXPECT_EQ(*answer.notes, "Pictures for every step.");
    ASSERT_EQ(network.requested.size(), 1u);
    EXPECT_EQ(network.requested[0], QUrl(QStringLiteral("https://lookup.example.org/lookup?id=1234567")));
}

TEST(QtReleaseNotesSourceTest, FailuresAnswerWithAnError)
{
    const struct {
        const char* name;
        const char* addressTemplate;
        QByteArray body;
        QNetworkReply::NetworkError error;
        // False where the address is refused before the network is asked; the failure still has to
        // come through the callback, with an error text.
        bool requests;
    } cases[] = {
        {"offline", "https://lookup.example.org/{storeIdentifier}", "", QNetworkReply::HostNotFoundError, true},
        {"no results", "https://lookup.example.org/{storeIdentifier}", R"({"resultCount": 0, "results": []})",
         QNetworkReply::NoError, true},
        {"not json", "https://lookup.example.org/{storeIdentifier}", "<html>busy</html>", QNetworkReply::NoError, true},
        {"plain http", "http://lookup.example.org/{storeIdentifier}", "{}", QNetworkReply::NoError, false},
        {"no address", "", "{}", QNetworkReply::NoError, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CannedNetwork network;
        network.body = c.body;
        network.error = c.error;
        // Declared after the network it points to, so it is destroyed first.
        QtReleaseNotesSource source(c.addressTemplate, &network);
        const Answer answer = fetch(source, "1234567");
        EXPECT_FALSE(answer.notes);
        EXPECT_FALSE(answer.error.empty());
        EXPECT_EQ(network.requested.size(), c.requests ? 1u : 0u);
    }
}

// The scheme decides: http, https and mailto pass, while store, file and script addresses and an
// empty one don't.
TEST(QtUrlOpenerTest, OnlyWebAndMailAddressesAreOpened)
{
    const struct {
        const char* address;
        bool openable;
    } cases[] = {{"https://lumitra.app", true},       {"http://lumitra.app/review?id=1", true},
                 {"mailto:support@lumitra.app", true}, {"itms-apps://lumitra.app/x", false},
                 {"file:///etc/passwd", false},        {"javascript:alert(1)", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::ui::QtUrlOpener::isOpenable(c.address), c.openable) << c.address;
}

} // namespace
} // namespace lumitra::support
