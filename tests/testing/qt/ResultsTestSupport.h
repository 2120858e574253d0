#pragma once

// Shared by the results and charts tests: a fresh store with a chosen
// history, a fixed clock and place, and the screens over it.
#include "testing/qt/QtTestSupport.h"

#include "app/results/ResultsChartScreen.h"
#include "app/results/ResultsScreen.h"
#include "history/HistoryStore.h"
#include "history/MeasurementRecord.h"
#include "platform/ui/qt/ActionSheet.h"
#include "testing/FakeMailComposer.h"
#include "testing/LocalTime.h"
#include "testing/RecordingAlertPresenter.h"
#include "testing/TemporaryDataDirectory.h"

#include <memory>

namespace lumitra::testing {

inline constexpr const char* kBerlin = "Europe/Berlin";
inline const DeviceLocale kUsInBerlin{"en_US", kBerlin};
// Wednesday 20 March 2024, 15:30 in Berlin.
inline const Instant kNow = localInstant(kBerlin, 2024, 3, 20, 15, 30);

inline Instant daysBefore(double days, Instant from = kNow)
{
    return from - std::chrono::microseconds(static_cast<std::int64_t>(days * 86400e6));
}

inline StoreValue record(double heartrate, double spo2, Instant date, const std::vector<int>& labels = {})
{
    StoreValue::List flags = MeasurementRecord::noLabels();
    for (int label : labels)
        flags[static_cast<std::size_t>(label)] = StoreValue(true);
    return MeasurementRecord::make(heartrate, spo2, date, std::move(flags));
}

inline std::vector<double> heartratesOf(const StoreValue::List& records)
{
    std::vector<double> values;
    for (const auto& r : records)
        values.push_back(MeasurementRecord::number(r, MeasurementRecord::kHeartrate));
    return values;
}

// Clicks the sheet's action of that title.
inline void clickAction(const ActionSheet& sheet, const char* title)
{
    for (std::size_t i = 0; i < sheet.actions().size(); ++i)
        if (sheet.actions()[i].title == QLatin1String(title))
            QTest::mouseClick(sheet.buttons()[i], Qt::LeftButton);
}

// A store holding `oldestFirst` at a fixed time and place.
class StoredHistory {
public:
    explicit StoredHistory(const StoreValue::List& oldestFirst) { Utils::setValues(oldestFirst); }
    StoreValue::List stored() const { return Utils::getValues().value_or(StoreValue::List{}); }

private:
    TemporaryDataDirectory directory_;
    FixedTimeAndPlace time_{kNow, kUsInBerlin};
};

// The results screen, loaded and shown over a stored history.
class ResultsFixture : public StoredHistory {
public:
    explicit ResultsFixture(const StoreValue::List& oldestFirst) : StoredHistory(oldestFirst)
    {
        screen = std::make_unique<ResultsScreen>(&alerts);
        screen->resize(375, 667);
        screen->loadViewIfNeeded();
        screen->show();
        // Where the navigator puts the keyboard when the screen appears.
        screen->setFocus();
        screen->viewWillAppear(false);
        settle(screen.get());
    }
    const ResultsScreen::Elements& e() const { return screen->elements(); }
    std::vector<double> shownHeartrates() const
    {
        return heartratesOf(screen->data());
    }

    RecordingAlertPresenter alerts;
    InstalledFakeMailComposer mail;
    std::unique_ptr<ResultsScreen> screen;
};

// The charts screen, loaded and shown over a stored history.
class ChartsFixture : public StoredHistory {
public:
    explicit ChartsFixture(const StoreValue::List& oldestFirst) : StoredHistory(oldestFirst)
    {
        screen = std::make_unique<ResultsChartScreen>();
        screen->resize(375, 667);
        screen->loadViewIfNeeded();
        screen->show();
        // Where the navigator puts the keyboard when the screen appears.
        screen->setFocus();
        screen->viewWillAppear(false);
        settle(screen.get());
    }
    const ResultsChartScreen::Elements& e() const { return screen->elements(); }

    std::unique_ptr<ResultsChartScreen> screen;
};

} // namespace lumitra::testing
