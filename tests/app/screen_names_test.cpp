#include "testing/qt/QtTestSupport.h"

#include "app/shared/MainLayout.h"
#include "platform/ui/qt/ScreenController.h"
#include "platform/ui/qt/ScreenNavigator.h"
#include "testing/qt/InfoScreenFixture.h"

#include <memory>
#include <set>

namespace lumitra {
namespace {

using ScreenNamesTest = testing::InfoScreenTest;

// Every registered screen is found under its class's name (a page of a
// screen that shows several after a colon); only the names the layout
// was given keep their own.
TEST_F(ScreenNamesTest, EveryScreenIsRegisteredUnderItsClassName)
{
    const std::set<QString> givenNames{
        QString::fromLatin1(MainLayout::kIntroScreen), QString::fromLatin1(MainLayout::kFaqScreen),
        QString::fromLatin1(MainLayout::kHealthHowtoScreen), QString::fromLatin1(MainLayout::kHealthHowtoPage)};
    const std::vector<QString> names = ScreenRegistry::identifiers();
    ASSERT_GE(names.size(), 10u);
    for (const QString& name : names) {
        if (givenNames.count(name))
            continue;
        std::unique_ptr<ScreenController> screen(ScreenRegistry::instantiate(name));
        ASSERT_NE(screen, nullptr) << name.toStdString();
        QString className = QString::fromLatin1(screen->metaObject()->className());
        className.remove(QStringLiteral("lumitra::"));
        EXPECT_EQ(name.section(QLatin1Char(':'), 0, 0), className);
    }
}

TEST_F(ScreenNamesTest, TheLayoutNamesOnlyRegisteredScreens)
{
    for (const QString& name : MainLayout::layout().screens)
        EXPECT_TRUE(ScreenRegistry::contains(name)) << name.toStdString();
}

} // namespace
} // namespace lumitra
