/*
 * Checks that the bundled support settings are complete and that parsing copes with bad JSON by
 * leaving fields empty.
 */
#include "support/ApplicationSettings.h"

#include <gtest/gtest.h>

namespace lumitra::support {
namespace {

TEST(ApplicationSettingsTest, BundledSettingsNameEveryAddress)
{
    const auto settings = ApplicationSettings::readBundled();
    for (const std::string* value : {&settings.supportAddress, &settings.storeIdentifier, &settings.storePageAddress,
                                     &settings.reviewPageAddress, &settings.socialPageAddress,
                                     &settings.webSiteAddress})
        EXPECT_FALSE(value->empty());
    EXPECT_NE(settings.supportAddress.find('@'), std::string::npos);
    // The lookup address is a template: its placeholder must be gone and the store identifier must
    // stand in the result.
    EXPECT_EQ(settings.releaseNotesLookupAddress().find("{storeIdentifier}"), std::string::npos);
    EXPECT_NE(settings.releaseNotesLookupAddress().find(settings.storeIdentifier), std::string::npos);
}

TEST(ApplicationSettingsTest, BrokenOrPartialSettingsReadAsEmpty)
{
    EXPECT_TRUE(ApplicationSettings::parse("not json").supportAddress.empty());
    // A value of the wrong type empties only its own field; the valid address beside it is still
    // read.
    const auto partial = ApplicationSettings::parse(R"({"supportAddress": "a@b.org", "webSiteAddress": 7})");
    EXPECT_EQ(partial.supportAddress, "a@b.org");
    EXPECT_TRUE(partial.webSiteAddress.empty());
}

} // namespace
} // namespace lumitra::support
