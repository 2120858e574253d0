#pragma once

#include "platform/ui/Palette.h"

#include "platform/ui/qt/ScreenController.h"
#include "support/FaqList.h"

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace lumitra::app {

class FaqRow;
class NavigationBar;

// The FAQ screen: one row a question with its answer, in the list's order.
class FaqScreen final : public platform::ui::ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "faq2";

    // Shows `list` as it is when the screen is built (the context's, read at
    // start-up).
    explicit FaqScreen(const std::optional<nlohmann::json>& list, const platform::ui::Palette& palette, QWidget* parent = nullptr);

    // Presents the FAQ screen ("faq2" of the layout) over `from`, animated.
    static void present(platform::ui::ScreenController& from);

    void build() override;
    void buttonTappedDone();

    int rowCount() const { return static_cast<int>(faqRows_.size()); }
    FaqRow* rowAt(int row) const;
    NavigationBar* navigationBar() const { return bar_; }

protected:
    void placeChildren() override;

private:
    const platform::ui::Palette& palette_;
    void fillRows();

    const std::optional<nlohmann::json>& list_;
    NavigationBar* bar_;
    QScrollArea* tableView_;
    QVBoxLayout* rows_ = nullptr;
    std::vector<support::FaqEntry> faqs_;
    std::vector<FaqRow*> faqRows_;
};

} // namespace lumitra::app
