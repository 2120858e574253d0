#include "testing/qt/QtTestSupport.h"

#include "app/shared/MainLayout.h"
#include "app/shared/ScreenRegistry.h"
#include "platform/ui/qt/ScreenController.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/qt/InfoScreenFixture.h"

#include <memory>

namespace lumitra::app {
namespace {

using ScreenNamesTest = testing::InfoScreenTest;

// Every registered screen is made under the name it is found by, so that a
// transition or a stored screen name brings back the screen it names.
TEST_F(ScreenNamesTest, EveryScreenCarriesTheNameItIsRegisteredUnder)
{
    const ScreenRegistry screens = applicationScreens();
    const std::vector<QString> names = screens.identifiers();
    ASSERT_GE(names.size(), 10u);
    for (const QString& name : names) {
        std::unique_ptr<platform::ui::ScreenController> screen(screens.instantiate(name, context));
        ASSERT_NE(screen, nullptr) << name.toStdString();
        EXPECT_EQ(screen->identifier(), name);
    }
}

TEST_F(ScreenNamesTest, TheLayoutNamesOnlyRegisteredScreens)
{
    const ScreenRegistry screens = applicationScreens();
    for (const QString& name : MainLayout::layout().screens)
        EXPECT_TRUE(screens.contains(name)) << name.toStdString();
}

} // namespace
} // namespace lumitra::app
