// The screen saver inhibition against a private session bus of our own,
// with the desktop's screen saver played by a small service object.
#include "testing/qt/QtApplication.h"

#include "platform/ui/qt/DBusScreenSaverInhibitor.h"
#include "testing/LogCapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <optional>

namespace lumitra::platform::ui {
namespace {

using testing::LogCapture;

// The desktop's side of org.freedesktop.ScreenSaver.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QString application, reason;
    int calls = 0;

public slots:
    // ExportAllSlots publishes this slot under its C++ name and signature, so renaming it or
    // changing its types changes the D-Bus method. The returned number is the cookie the test
    // expects the inhibitor to keep.
    uint Inhibit(const QString& applicationName, const QString& reasonForInhibit)
    {
        ++calls;
        application = applicationName;
        reason = reasonForInhibit;
        return 4242;
    }
};

// A session bus that lives for one test.
class PrivateBus {
public:
    // Each failure returns early and leaves the address empty, which is the one sign isUp() goes
    // by.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon stays our child process, so the destructor can end it. It
        // prints its address on standard output, where readLine() below picks it up.
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000))
            return;
        // Trimming drops the line break, which would otherwise become part of the address.
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        if (process_.state() != QProcess::NotRunning) {
            // Asks the daemon to quit and waits up to three seconds, so that QProcess is not
            // destroyed while its process still runs.
            process_.terminate();
            process_.waitForFinished(3000);
        }
    }
    bool isUp() const { return !address_.isEmpty(); }
    // Qt keeps connections by name and returns the existing one for a name in use, so the service
    // and the client need different names to be two peers on the bus.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

private:
    QProcess process_;
    QString address_;
};

struct InhibitCase {
    const char* name;
    std::optional<const char*> servedAt; // the screen saver's object path; none: no screen saver
    bool inhibits;
    // Just a prefix, because an error line may go on with text from the bus that differs between
    // systems.
    const char* logLine; // how the outcome begins in the log
};

class ScreenSaverInhibitorTest : public ::testing::TestWithParam<InhibitCase> {};

TEST_P(ScreenSaverInhibitorTest, AsksTheSessionsScreenSaverOrSaysItCannot)
{
    const InhibitCase& c = GetParam();
    PrivateBus bus;
    if (!bus.isUp())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QString serviceName = QStringLiteral("screensaver-") + QString::fromLatin1(c.name);
    const QString clientName = QStringLiteral("client-") + QString::fromLatin1(c.name);
    FakeScreenSaver screenSaver;
    {
        // The variable is merely a handle: Qt keeps the named connection open after this block,
        // until disconnectFromBus() is called at the end.
        QDBusConnection service = bus.connect(serviceName);
        ASSERT_TRUE(service.isConnected());
        // Without a path the service name is never claimed, so the bus itself answers the call
        // with ServiceUnknown.
        if (c.servedAt) {
            // The object goes up before the name, so whoever finds the service also finds its
            // object.
            ASSERT_TRUE(service.registerObject(QString::fromLatin1(*c.servedAt), &screenSaver,
                                               QDBusConnection::ExportAllSlots));
            ASSERT_TRUE(service.registerService(QString::fromLatin1(DBusScreenSaverInhibitor::kService)));
        }
    }
    LogCapture log(foundation::LogLevel::Debug);
    DBusScreenSaverInhibitor inhibitor(bus.connect(clientName));
    // The spy has to be connected before the request, or an early answer would go unrecorded.
    QSignalSpy finished(&inhibitor, &DBusScreenSaverInhibitor::finished);
    inhibitor.inhibit(QStringLiteral("Lumitra"), QStringLiteral("Measuring heart rate and SpO2"));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.at(0).at(0).toBool(), c.inhibits);
    EXPECT_EQ(inhibitor.isInhibiting(), c.inhibits);
    EXPECT_EQ(log->countPrefix(c.logLine), 1u) << ::testing::PrintToString(log->lines());
    if (c.inhibits) {
        EXPECT_EQ(inhibitor.cookie(), 4242u);
        // A call to a path that is not served never reaches the fake, so the count is one wherever
        // the object lives.
        EXPECT_EQ(screenSaver.calls, 1);
        EXPECT_EQ(screenSaver.application, QStringLiteral("Lumitra"));
        EXPECT_EQ(screenSaver.reason, QStringLiteral("Measuring heart rate and SpO2"));
    }
    // Closes both named connections, which Qt would otherwise keep beyond the life of this bus.
    QDBusConnection::disconnectFromBus(clientName);
    QDBusConnection::disconnectFromBus(serviceName);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ScreenSaverInhibitorTest,
    ::testing::Values(
        InhibitCase{"Freedesktop", "/org/freedesktop/ScreenSaver", true,
                    "screen saver: inhibited while Lumitra runs (org.freedesktop.ScreenSaver "
                    "/org/freedesktop/ScreenSaver)"},
        InhibitCase{"OlderKde", "/ScreenSaver", true,
                    "screen saver: inhibited while Lumitra runs (org.freedesktop.ScreenSaver /ScreenSaver)"},
        InhibitCase{"NoScreenSaver", std::nullopt, false,
                    "screen saver: cannot keep the screen awake, org.freedesktop.ScreenSaver is not available "
                    "(org.freedesktop.DBus.Error.ServiceUnknown"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenSaverInhibitorWithoutBusTest, SaysSoInTheLog)
{
    LogCapture log(foundation::LogLevel::Debug);
    // No socket exists at this path, so the inhibitor is handed a connection that was never
    // established.
    DBusScreenSaverInhibitor inhibitor(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/lumitra-bus"), QStringLiteral("nobus")));
    QSignalSpy finished(&inhibitor, &DBusScreenSaverInhibitor::finished);
    inhibitor.inhibit(QStringLiteral("Lumitra"), QStringLiteral("Measuring"));
    // Here the signal may come from within inhibit() itself. wait() looks just for a further one
    // and would time out, so the count is checked first.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(5000));
    EXPECT_FALSE(inhibitor.isInhibiting());
    EXPECT_EQ(log->countPrefix("screen saver: cannot keep the screen awake"), 1u);
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}

} // namespace
} // namespace lumitra::platform::ui

#include "dbus_screen_saver_inhibitor_test.moc"
