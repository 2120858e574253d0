/*
 * Checks, status by status, that isCameraAllowed returns true for Authorized alone and logs the
 * expected reason for each refusal.
 */
#include "measurement/CameraAccess.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::measurement {
namespace {

TEST(CameraAccessTest, OnlyGrantedAccessAllowsTheCameraAndEveryRefusalSaysWhy)
{
    struct Case {
        platform::camera::AuthorizationStatus status;
        bool allowed;
        std::vector<std::string> lines;
    };
    // Authorized expects no log line at all. The last row's status is a bare number cast to the
    // enum; it must be refused with the same line as Denied.
    const Case cases[] = {
        {platform::camera::AuthorizationStatus::Authorized, true, {}},
        {platform::camera::AuthorizationStatus::Restricted,
         false,
         {"You've been restricted from using the camera on this device. Without camera access this app won't work. "
          "Please contact the device owner so they can give you access."}},
        {platform::camera::AuthorizationStatus::NotDetermined, false, {"Camera access not determined. Ask for permission."}},
        {platform::camera::AuthorizationStatus::Denied, false, {"No camera...."}},
        {static_cast<platform::camera::AuthorizationStatus>(99), false, {"No camera...."}},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the lines of earlier cases are not compared again.
        testing::LogCapture log(platform::foundation::LogLevel::Debug);
        EXPECT_EQ(isCameraAllowed(c.status), c.allowed);
        EXPECT_EQ(log->lines(), c.lines);
    }
}

} // namespace
} // namespace lumitra::measurement
