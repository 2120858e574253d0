/*
 * Checks that one data folder has one running instance. The first instance listens, and a later
 * one on the same folder hands over to it and makes its callback run. Both live in this process,
 * so the event loop has to be turned for the callback to arrive.
 */
#include "testing/qt/QtTestSupport.h"

#include "app/SingleInstance.h"
#include "testing/TemporaryDirectory.h"

#include <QElapsedTimer>

namespace lumitra::app {
namespace {

// Runs the event loop until `done` holds or two seconds have passed.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer wall;
    wall.start();
    while (!done() && wall.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition that came true in the last round of events still counts.
    return done();
}

TEST(SingleInstanceTest, ALaterInstanceOnTheSameFolderBringsTheFirstToTheFront)
{
    testing::TemporaryDirectory data, other;
    SingleInstance first(data.path());
    EXPECT_FALSE(first.handOverToRunningInstance()) << "no one runs yet";
    int toFront = 0;
    ASSERT_TRUE(first.listen([&toFront] { ++toFront; }));

    // The same folder, however it is spelt.
    EXPECT_TRUE(SingleInstance(data.path() / "." / "").handOverToRunningInstance());
    EXPECT_TRUE(waitFor([&toFront] { return toFront == 1; })) << toFront;
    EXPECT_TRUE(SingleInstance(data.path()).handOverToRunningInstance());
    EXPECT_TRUE(waitFor([&toFront] { return toFront == 2; })) << toFront;

    // The first instance is still listening here, so it is the folder alone that makes the
    // difference.
    EXPECT_FALSE(SingleInstance(other.path()).handOverToRunningInstance()) << "another folder opens its own window";
    EXPECT_NE(SingleInstance::socketName(data.path()), SingleInstance::socketName(other.path()));
}

TEST(SingleInstanceTest, AnInstanceThatEndedLeavesTheFolderFree)
{
    testing::TemporaryDirectory data;
    {
        // The inner block ends this instance and its listening before the folder is tried again.
        SingleInstance first(data.path());
        ASSERT_TRUE(first.listen([] {}));
    }
    EXPECT_FALSE(SingleInstance(data.path()).handOverToRunningInstance());
    SingleInstance next(data.path());
    EXPECT_TRUE(next.listen([] {}));
}

} // namespace
} // namespace lumitra::app
