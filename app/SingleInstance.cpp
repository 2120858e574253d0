/*
 * Keeps one running instance per data folder by way of a local socket whose name is derived from
 * the folder's path. `handOverToRunningInstance` has to come before `listen`: the first finds out
 * whether anyone answers on the name, and the second removes a name that is taken, relying on
 * nobody having answered. The later instance sends a single line; the running one reads it and
 * calls `toFront_`.
 */
#include "app/SingleInstance.h"

#include "platform/foundation/Log.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <system_error>

namespace lumitra::app {
namespace {

// Applies to connecting and to writing in turn, so a hand-over can block for about four seconds.
constexpr int kWaitMilliseconds = 2000;
// The newline ends the message: the reader waits for a whole line and compares it with the newline
// included.
constexpr char kToFront[] = "front\n";

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& dataDirectory, QObject* parent)
    : QObject(parent), name_(socketName(dataDirectory))
{
}

SingleInstance::~SingleInstance() = default;

// With `a` a plain folder, `/data/a/../b` and `/data/b` give one name. If the path cannot be
// resolved, it is only tidied as text, without following links. The hash gives a short name of
// fixed length with no path separators: 24 hex digits, 96 bits of the digest.
QString SingleInstance::socketName(const std::filesystem::path& dataDirectory)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDirectory), error);
    if (error)
        folder = std::filesystem::absolute(dataDirectory).lexically_normal();
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256);
    return QStringLiteral("lumitra-") + QString::fromLatin1(digest.toHex().left(24));
}

bool SingleInstance::handOverToRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMilliseconds))
        return false;
    socket.write(kToFront);
    const bool told = socket.waitForBytesWritten(kWaitMilliseconds);
    socket.disconnectFromServer();
    if (!told)
        LUMITRA_WARNING("another Lumitra runs on this data folder but did not take the request to come to the front");
    // Even when it did not listen: a second window on the same stores is what this prevents.
    return true;
}

bool SingleInstance::listen(std::function<void()> toFront)
{
    toFront_ = std::move(toFront);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Left behind by an instance that did not end cleanly: no one answered on it.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) {
            LUMITRA_WARNING("a second Lumitra on this data folder will open a window of its own: %s",
                            server_->errorString().toUtf8().constData());
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto answer = [this, socket] {
                // An incomplete line stays in the socket until the next `readyRead`.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kToFront && toFront_)
                    toFront_();
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, answer);
            answer(); // what came with the connection
        }
    });
    return true;
}

} // namespace lumitra::app
