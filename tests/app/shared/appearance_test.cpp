// The global appearance: what each kind of element looks like once it is
// applied, and a broken "topbar.png".
#include "platform/ui/qt/QtPalette.h"
#include "testing/RunColourScheme.h"
#include "testing/qt/QtTestSupport.h"

#include "app/shared/Appearance.h"
#include "testing/LogCapture.h"
#include "testing/TemporaryDataDirectory.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lumitra::app {
namespace {

using testing::LogCapture;

// A page control as another screen would make one: it declares the two
// colours the appearance sets.
class DotsControl final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor dotColor MEMBER dotColor)
    Q_PROPERTY(QColor currentDotColor MEMBER currentDotColor)
public:
    // Red is only a starting value: the test expects the palette's dot colours to have replaced it
    // in both properties.
    QColor dotColor = Qt::red;
    QColor currentDotColor = Qt::red;
};

// Marks a widget with the property that tells the appearance its kind. It returns the same widget,
// so a new one can be made and marked in a single expression; the type is lost on the way, and a
// caller that needs it casts back.
QWidget* tagged(QWidget* widget, const char* kind)
{
    widget->setProperty(Appearance::kKindProperty, QString::fromLatin1(kind));
    return widget;
}

class AppearanceTest : public ::testing::Test {
protected:
    // The style sheet belongs to the application and the variable to the process, so both would
    // outlast the test and colour the ones that follow.
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        // A test that never called useResources() leaves the variable alone; without this return
        // it would be unset even if the run had been started with it.
        if (!changedResources_)
            return;
        // An engaged value means the variable existed before, even if it was empty; only a
        // variable that was not there is removed again.
        if (resources_)
            ::setenv("LUMITRA_RESOURCES", resources_->c_str(), 1);
        else
            ::unsetenv("LUMITRA_RESOURCES");
    }
    // Call it at most once in a test: a second call would remember the first call's directory as
    // the value to restore. The old value is copied into a string before setenv(), which may
    // overwrite what getenv() pointed to.
    void useResources(const std::filesystem::path& directory)
    {
        if (const char* current = std::getenv("LUMITRA_RESOURCES"))
            resources_ = current;
        changedResources_ = true;
        ::setenv("LUMITRA_RESOURCES", directory.c_str(), 1);
    }
    bool changedResources_ = false;
    std::optional<std::string> resources_;
    // Declared before the appearance, which is constructed from it; members are initialised in the
    // order of their declaration.
    platform::ui::ColourSchemeInUse colours;
    Appearance appearance{colours};
};

TEST_F(AppearanceTest, EveryLaterElementOfAKindTakesIt)
{
    appearance.apply();
    EXPECT_TRUE(appearance.isApplied());
    // The sheet names the image only if it could be used; the test for a broken image expects no
    // mention of it.
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("images/topbar.png")));

    // Made after the appearance was applied, as the screens are.
    QWidget window;
    window.resize(375, 200);
    auto* bar = tagged(new QWidget(&window), Appearance::kNavigationBar);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setGeometry(0, 0, 375, 64);
    auto* back = new QPushButton(QStringLiteral("Back"), bar);
    back->move(8, 20);
    auto* dots = static_cast<DotsControl*>(tagged(new DotsControl, Appearance::kPageControl));
    dots->setParent(&window);
    auto* table = new QTableWidget(2, 1, &window);
    table->move(0, 80);
    window.show();
    QCoreApplication::processEvents();

    // The bar is drawn from topbar.png: the red, not white.
    const QImage shot = window.grab().toImage();
    // The point lies inside the 375 by 64 bar and away from the button at its left end, so it
    // shows bare background. White would have a green value of 255 and miss the limit of 40.
    const QColor top = shot.pixelColor(200, 30);
    EXPECT_GT(top.red(), 180);
    EXPECT_LT(top.green(), 40);
    EXPECT_EQ(back->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(dots->dotColor, platform::ui::qColour(colours.palette().pageDot));
    EXPECT_EQ(dots->currentDotColor, platform::ui::qColour(colours.palette().pageDotCurrent));
    EXPECT_EQ(table->palette().color(QPalette::Highlight), appearance.destructive());
}

TEST_F(AppearanceTest, TintChangesReachBarsAlreadyShown)
{
    appearance.apply();
    QWidget bar;
    tagged(&bar, Appearance::kNavigationBar);
    auto* button = new QPushButton(QStringLiteral("Done"), &bar);
    bar.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
    // No tint of its own means that the buttons of the bar fall back to the default tint.
    appearance.setNavigationBarTint(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), appearance.defaultTint());
    appearance.setNavigationBarTint(QColor(Qt::white));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
}

TEST_F(AppearanceTest, BrokenOrMissingTopBarImageLeavesPlainRedBars)
{
    testing::TemporaryDataDirectory scratch;
    const auto images = scratch.path() / "images";
    std::filesystem::create_directories(images);
    useResources(scratch.path());
    struct {
        const char* name;
        const char* contents; // null: no file
        const char* problem;
    } cases[] = {{"missing", nullptr, "file missing"}, {"damaged", "not a PNG at all", "navigation bars are plain red"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one directory, so the file of the previous case has to go. Removing a
        // file that does not exist is no error, which covers the first case.
        std::filesystem::remove(images / "topbar.png");
        // The temporary stream closes the file at the end of the statement, so its contents are
        // complete before apply() looks at it.
        if (c.contents)
            std::ofstream(images / "topbar.png") << c.contents;
        // Made anew for each case and before apply(), so the single line expected below is the one
        // from this case.
        LogCapture log(platform::foundation::LogLevel::Info);
        appearance.apply();
        EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("background-color: rgb(200, 2, 0)")));
        EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("topbar.png")));
        ASSERT_EQ(log->lines().size(), 1u);
        EXPECT_NE(log->lines()[0].find("topbar.png"), std::string::npos);
        EXPECT_NE(log->lines()[0].find(c.problem), std::string::npos) << log->lines()[0];
    }
}

} // namespace
} // namespace lumitra::app

#include "appearance_test.moc"
