// `lumitra evaluate --reference-lag`: what it refuses, and the lagged figures
// beside the plain ones in its JSON, the independent rate's among them.
#include "testing/LensRecordings.h"
#include "testing/ProcessRunner.h"
#include "testing/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace lumitra::cli {
namespace {

class EvaluateReferenceLagTest : public ::testing::Test {
protected:
    testing::ProcessResult lumitra(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), LUMITRA_CLI_BINARY);
        arguments.insert(arguments.end(), {"--data-dir", (folder / "data").string()});
        return testing::runProcess(arguments);
    }

    // 60 s of a 72 bpm fingertip whose reference reads 60 for its first
    // 50 s: an oximeter far behind.
    std::string ownTrace()
    {
        testing::writeTrace(folder / "finger.csv", testing::lensRecording({{testing::LensScene::Fingertip, 60}}, 72));
        std::ofstream reference(folder / "finger.reference.csv");
        reference << "SpO2,Pulse\n";
        for (int second = 0; second < 120; ++second)
            reference << "98," << (second < 50 ? 60 : 72) << "\n";
        return folder.path().string();
    }

    testing::TemporaryDirectory folder;
};

TEST_F(EvaluateReferenceLagTest, RefusesALagItCannotApply)
{
    const auto path = folder.path().string();
    struct Case {
        std::vector<std::string> arguments;
        std::string mentioned;
    };
    const std::vector<Case> cases = {
        {{"evaluate", path, "--reference-lag", "soon"}, "--reference-lag needs a number of seconds"},
        {{"evaluate", path, "--reference-lag", "61"}, "--reference-lag needs a number of seconds"},
        {{"evaluate", path, "--sweep", "--reference-lag", "6"}, "not --sweep or --hrv-folds"},
        {{"evaluate", path, "--hrv-folds", "--reference-lag", "folds"}, "not --sweep or --hrv-folds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[2] + " " + c.arguments[3]);
        const auto result = lumitra(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.errors;
        EXPECT_NE(result.errors.find(c.mentioned), std::string::npos) << result.errors;
    }
}

TEST_F(EvaluateReferenceLagTest, ScoresAgainstTheLaggedReferenceBesideThePlainOne)
{
    const auto result = lumitra({"evaluate", ownTrace(), "--reference-lag", "40", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto json = nlohmann::json::parse(result.output);
    const auto& heartrate = json["recordings"][0]["heartrate"];
    ASSERT_TRUE(heartrate["final"].is_number()) << result.output;
    // The final's seconds lie in the first 50 s, 40 s later past them.
    EXPECT_EQ(heartrate["laggedReference"], 72.0);
    EXPECT_EQ(json["summary"]["lagged"]["seconds"], 40.0);
    EXPECT_LT(json["summary"]["lagged"]["heartrate"]["mae"].get<double>(), 2.0);
    EXPECT_GT(json["summary"]["heartrate"]["mae"].get<double>(), 2.0);
    // The independent rate beside it, over the same seconds, plain and lagged.
    EXPECT_NEAR(json["recordings"][0]["independent"]["rate"].get<double>(), 72.0, 2.0);
    EXPECT_EQ(json["summary"]["independent"]["shown"], 1);
    EXPECT_LT(json["summary"]["lagged"]["independent"]["spectrum"]["mae"].get<double>(), 2.0);
}

} // namespace
} // namespace lumitra::cli
