#pragma once

// Shared by the results and charts tests: a fresh store with a chosen
// history, a fixed clock and place, and the screens over it.
#include "testing/HistoryRecords.h"
#include "testing/qt/QtTestSupport.h"

#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "platform/ui/qt/ActionSheet.h"
#include "support/ApplicationSettings.h"
#include "testing/FakeMailComposer.h"
#include "testing/FileChooserStandIn.h"
#include "testing/LocalTime.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TestDefaults.h"

#include <memory>

namespace lumitra::testing {

inline constexpr const char* kBerlin = "Europe/Berlin";
inline const platform::foundation::DeviceLocale kUsInBerlin{"en_US", kBerlin};
// Wednesday 20 March 2024, 15:30 in Berlin.
inline const platform::foundation::Instant kNow = localInstant(kBerlin, 2024, 3, 20, 15, 30);

inline platform::foundation::Instant daysBefore(double days, platform::foundation::Instant from = kNow)
{
    return from - std::chrono::microseconds(static_cast<std::int64_t>(days * 86400e6));
}

inline history::MeasurementRecord record(double heartrate, double spo2, platform::foundation::Instant date, const std::vector<int>& labels = {})
{
    history::MeasurementRecord stored = measurementRecord(heartrate, spo2, date);
    for (int label : labels)
        stored.labels[static_cast<std::size_t>(label)] = true;
    return stored;
}

// Clicks the sheet's action of that title.
inline void clickAction(const platform::ui::ActionSheet& sheet, const char* title)
{
    for (std::size_t i = 0; i < sheet.actions().size(); ++i)
        if (sheet.actions()[i].title == QLatin1String(title))
            QTest::mouseClick(sheet.buttons()[i], Qt::LeftButton);
}

// A store holding `oldestFirst` at a fixed time and place.
class StoredHistory {
public:
    explicit StoredHistory(const std::vector<history::MeasurementRecord>& oldestFirst)
    {
        history::HistoryStore(*defaults_).replaceAll(oldestFirst);
    }
    // "values" holding exactly `stored`, for items no measurement writes.
    explicit StoredHistory(const platform::store::StoreValue& stored) { defaults_->setObject(stored, history::HistoryKey::kValues); }
    std::vector<history::MeasurementRecord> stored() const { return storedRecords(*defaults_); }
    history::UserDefaults& defaults() const { return *defaults_; }
    // The fixed moment and place the screens are shown at.
    const platform::foundation::TimeAndPlace& timeAndPlace() const { return timeAndPlace_; }
    const std::filesystem::path& dataDirectory() const { return defaults_.data().path(); }

private:
    TestDefaults defaults_;
    platform::foundation::TimeAndPlace timeAndPlace_ = fixedTimeAndPlace(kNow, kUsInBerlin);
};

// The results screen, built and shown over a stored history.
class ResultsFixture : public StoredHistory {
public:
    explicit ResultsFixture(const std::vector<history::MeasurementRecord>& oldestFirst) : StoredHistory(oldestFirst) { show(); }
    explicit ResultsFixture(const platform::store::StoreValue& stored) : StoredHistory(stored) { show(); }
    const app::ResultsScreen::Elements& e() const { return screen->elements(); }
    std::vector<double> shownHeartrates() const
    {
        return heartratesOf(screen->data());
    }

    RecordingAlertPresenter alerts;
    FakeMailComposer mail;
    FileChooserStandIn files;
    std::unique_ptr<app::ResultsScreen> screen;

private:
    void show()
    {
        screen = std::make_unique<app::ResultsScreen>(defaults(), &mail, &alerts, &files,
                                                      support::ApplicationSettings::readBundled().storePageAddress, runPalette(),
                                                      timeAndPlace());
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        // Where the navigator puts the keyboard when the screen appears.
        screen->setFocus();
        screen->aboutToShow(false);
        settle(screen.get());
    }
};

// The charts screen, built and shown over a stored history.
class ChartsFixture : public StoredHistory {
public:
    // In the run's colours unless given others.
    explicit ChartsFixture(const std::vector<history::MeasurementRecord>& oldestFirst,
                           const platform::ui::Palette& palette = runPalette())
        : StoredHistory(oldestFirst)
    {
        screen = std::make_unique<app::ResultsChartScreen>(defaults(), palette, timeAndPlace());
        screen->resize(375, 667);
        screen->buildIfNeeded();
        screen->show();
        // Where the navigator puts the keyboard when the screen appears.
        screen->setFocus();
        screen->aboutToShow(false);
        settle(screen.get());
    }
    const app::ResultsChartScreen::Elements& e() const { return screen->elements(); }

    std::unique_ptr<app::ResultsChartScreen> screen;
};

} // namespace lumitra::testing
