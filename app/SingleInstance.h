#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>

class QLocalServer;

namespace lumitra::app {

// One window per data folder: the first instance listens on a local socket
// named after the folder, and a later one on the same folder asks it to
// come to the front instead of opening a second window on the same stores.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::filesystem::path& dataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when an instance on the folder runs and was asked to come to the
    // front: this one has nothing to do.
    bool handOverToRunningInstance();
    // From now on a later instance calls `toFront`. False (and a log line)
    // when the socket cannot be set up; the application runs on without it.
    bool listen(std::function<void()> toFront);

    // The socket's name: the same for every spelling of one folder.
    static QString socketName(const std::filesystem::path& dataDirectory);

private:
    QString name_;
    QLocalServer* server_ = nullptr;
    std::function<void()> toFront_;
};

} // namespace lumitra::app
