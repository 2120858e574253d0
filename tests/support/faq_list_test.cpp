/*
 * Checks how the FAQ is loaded from the resource folder and turned into entries. Most tests put a
 * FaqResource in place first, because load() finds the file through LUMITRA_RESOURCES. A list can
 * be absent or present but empty; faqEntriesOf takes both and gives no entries for either.
 */
#include "support/FaqList.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace lumitra::support {
namespace {

// Points the resources at a temporary folder holding one "Faq.json".
class FaqResource {
public:
    // The process id keeps test processes that run at the same time out of each other's folders.
    // The stream is a temporary, so the file is written and closed before load() can read it.
    explicit FaqResource(const char* contents)
        : folder_(std::filesystem::temp_directory_path() / ("lumitra-faq-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_);
        if (contents != nullptr)
            std::ofstream(folder_ / "Faq.json") << contents;
        previous_ = std::getenv("LUMITRA_RESOURCES") ? std::getenv("LUMITRA_RESOURCES") : "";
        ::setenv("LUMITRA_RESOURCES", folder_.c_str(), 1);
    }
    ~FaqResource()
    {
        ::setenv("LUMITRA_RESOURCES", previous_.c_str(), 1);
        // Removing the folder also keeps one case's file from being found by the next, which
        // matters where a missing file is tested.
        std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
    std::string previous_;
};

TEST(FaqListTest, EntriesKeepTheirOrder)
{
    FaqResource resource(R"({"results": [{"title": "A", "text": "a"}, {"title": "B", "text": "b"}, {"title": "C"}]})");
    const auto list = FaqList::load();
    ASSERT_TRUE(list);
    const auto entries = faqEntriesOf(list);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].title, "A");
    EXPECT_EQ(entries[1].text, "b");
    // An entry without a text is kept, with the text empty.
    EXPECT_EQ(entries[2].text, "");
}

TEST(FaqListTest, BrokenResourcesLeaveTheListAbsent)
{
    struct Case {
        const char* contents; // nullptr: no file at all
        bool logsError;
    };
    // Only a file that can't be read logs the error; malformed JSON or JSON of another shape
    // leaves the list absent silently.
    for (const auto& [contents, logsError] :
         {Case{nullptr, true}, Case{"{not json", false}, Case{R"({"entries": []})", false}, Case{"[]", false}}) {
        testing::LogCapture log(platform::foundation::LogLevel::Info);
        FaqResource resource(contents);
        const auto list = FaqList::load();
        EXPECT_FALSE(list);
        EXPECT_TRUE(faqEntriesOf(list).empty());
        EXPECT_EQ(log->count("ERROR JSON GAQ"), logsError ? 1u : 0u) << (contents ? contents : "missing");
    }
}

TEST(FaqListTest, EmptyResultsGiveNoEntries)
{
    FaqResource resource(R"({"results": []})");
    const auto list = FaqList::load();
    ASSERT_TRUE(list);
    EXPECT_TRUE(faqEntriesOf(list).empty());
}

TEST(FaqListTest, BundledFaqAnswersTheCommonQuestions)
{
    // No FaqResource here: this reads the real texts and asks for at least eight entries, each
    // with a title and more than a token answer.
    const auto list = FaqList::load();
    ASSERT_TRUE(list);
    const auto entries = faqEntriesOf(list);
    ASSERT_GE(entries.size(), 8u);
    for (const auto& entry : entries) {
        EXPECT_FALSE(entry.title.empty());
        EXPECT_GT(entry.text.size(), 80u) << entry.title;
    }
}

} // namespace
} // namespace lumitra::support
