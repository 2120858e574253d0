// The cameras' SpO2 calibrations: one per camera, kept as one text in the
// defaults, surviving a restart, and never losing what this version cannot read.
#include "history/Spo2CalibrationStore.h"
#include "history/UserDefaults.h"
#include "testing/TestDefaults.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumitra::history {
namespace {

using testing::TestDefaults;

// The calibrations made here share slope and date, so they differ by source, reading and estimate
// alone. The date has 123456 microseconds beyond the full second, which would show a date cut to
// seconds or milliseconds.
StoredSpo2Calibration calibration(CalibrationSource source, double reading, double estimate)
{
    return {std::move(source), reading, estimate, 1.0, platform::foundation::instantFromMicroseconds(1767225600123456)};
}

// A missing key gives an empty text, which json::parse rejects with an exception, so a store that
// wrote nothing cannot pass.
std::string storedText(UserDefaults& defaults) { return defaults.stringForKey(kSpo2CalibrationsKey).value_or(""); }

TEST(CalibrationSourceTest, KeysNameTheKindAndComeBack)
{
    const struct {
        CalibrationSource source;
        const char* key;
    } cases[] = {
        {CalibrationSource::camera("HD Webcam: HD Webcam"), "camera:HD Webcam: HD Webcam"},
        {CalibrationSource::named("phone"), "named:phone"},
        {CalibrationSource::named("camera:x"), "named:camera:x"}, // a name that looks like a key stays a name
    };
    // The kind ends at the first colon and the rest is the name, further colons included:
    // "named:camera:x" is a named source called "camera:x".
    for (const auto& [source, key] : cases) {
        EXPECT_EQ(source.key(), key);
        EXPECT_EQ(CalibrationSource::fromKey(key), source) << key;
    }
    // A key is refused when it is empty, has a kind but no name, has a kind that is not known, or
    // has no kind at all.
    for (const char* key : {"", "camera:", "named:", "webcam:x", "HD Webcam"})
        EXPECT_FALSE(CalibrationSource::fromKey(key)) << key;
}

TEST(Spo2CalibrationStoreTest, OneCalibrationPerCameraSurvivesARestart)
{
    TestDefaults defaults;
    std::string problem;
    const auto webcam = CalibrationSource::camera("HD Webcam");
    const auto phone = CalibrationSource::named("phone");
    EXPECT_TRUE(Spo2CalibrationStore(*defaults).all().empty());
    // Each save goes through a store object of its own, so the calibrations have to pass from one
    // to the next through the defaults.
    ASSERT_TRUE(Spo2CalibrationStore(*defaults).save(calibration(webcam, 97, 93.5), problem)) << problem;
    ASSERT_TRUE(Spo2CalibrationStore(*defaults).save(calibration(phone, 95, 98.25), problem)) << problem;
    // Redone: the new one replaces the camera's earlier one, the other stays.
    ASSERT_TRUE(Spo2CalibrationStore(*defaults).save(calibration(webcam, 98, 92.0), problem)) << problem;
    defaults.restart();

    Spo2CalibrationStore store(*defaults);
    // The comparison includes the order: the webcam was saved first, but its redone calibration
    // now stands behind the phone's.
    EXPECT_EQ(store.all(), (std::vector{calibration(phone, 95, 98.25), calibration(webcam, 98, 92.0)}));
    EXPECT_EQ(store.find(webcam), calibration(webcam, 98, 92.0));
    EXPECT_FALSE(store.find(CalibrationSource::named("HD Webcam"))); // a camera is not a recording of that name
    EXPECT_FALSE(store.find(CalibrationSource::camera("Other Webcam")));

    bool removed = false;
    // The return value says whether the call succeeded, and removed whether there was a
    // calibration to take out. The second call starts with removed still true, so it has to set it
    // to false itself.
    ASSERT_TRUE(store.remove(webcam, removed, problem)) << problem;
    EXPECT_TRUE(removed);
    ASSERT_TRUE(store.remove(webcam, removed, problem)) << problem;
    EXPECT_FALSE(removed);
    defaults.restart();
    EXPECT_EQ(Spo2CalibrationStore(*defaults).all(), std::vector{calibration(phone, 95, 98.25)});
}

TEST(Spo2CalibrationStoreTest, TheTextIsTheDocumentedJson)
{
    TestDefaults defaults;
    std::string problem;
    ASSERT_TRUE(Spo2CalibrationStore(*defaults).save(calibration(CalibrationSource::named("phone"), 97, 93.5), problem));
    // Compared as parsed JSON, so spacing and the order of the keys do not count, while the names,
    // the numbers and the date in microseconds do.
    EXPECT_EQ(nlohmann::json::parse(storedText(*defaults)), nlohmann::json::parse(R"({"version": 1, "calibrations": [
        {"source": "named:phone", "reading": 97.0, "cameraEstimate": 93.5, "slope": 1.0, "date": 1767225600123456}]})"));
}

// An entry this version cannot read (another version's, a damaged one) is
// passed over when read and kept as it was when another camera's changes.
TEST(Spo2CalibrationStoreTest, EntriesItCannotReadAreKeptAsStored)
{
    TestDefaults defaults;
    // Each entry is unreadable in its own way: a reading above 100 percent, a slope of 0, an
    // unknown kind of source, fields left out, and a plain string where an object belongs.
    const nlohmann::json unreadable[] = {
        {{"source", "named:phone"}, {"reading", 120.0}, {"cameraEstimate", 90.0}, {"slope", 1.0}, {"date", 0}},
        {{"source", "camera:x"}, {"reading", 97.0}, {"cameraEstimate", 90.0}, {"slope", 0.0}, {"date", 0}},
        {{"source", "lens:x"}, {"reading", 97.0}, {"cameraEstimate", 90.0}, {"slope", 1.0}, {"date", 0}},
        {{"source", "named:old"}, {"reading", 97.0}},
        "not an entry",
    };
    // nlohmann::json turns a list of pairs that begin with a string into an object; array() makes
    // the entries an empty array from the start.
    nlohmann::json document = {{"version", 1}, {"calibrations", nlohmann::json::array()}};
    for (const auto& entry : unreadable)
        document["calibrations"].push_back(entry);
    ASSERT_TRUE(defaults->setObject(platform::store::StoreValue(document.dump()), kSpo2CalibrationsKey));

    Spo2CalibrationStore store(*defaults);
    EXPECT_TRUE(store.all().empty());
    std::string problem;
    const auto webcam = calibration(CalibrationSource::camera("HD Webcam"), 97, 93.5);
    ASSERT_TRUE(store.save(webcam, problem)) << problem;
    EXPECT_EQ(store.all(), std::vector{webcam});
    const auto stored = nlohmann::json::parse(storedText(*defaults));
    // Five unreadable entries and the new one make six. The new one goes behind them, so the old
    // ones keep their places 0 to 4.
    ASSERT_EQ(stored["calibrations"].size(), std::size(unreadable) + 1);
    for (size_t i = 0; i < std::size(unreadable); ++i)
        EXPECT_EQ(stored["calibrations"][i], unreadable[i]) << i;
}

// A text it cannot read at all would be lost by a write: nothing is
// written, and the store says why.
TEST(Spo2CalibrationStoreTest, ATextItCannotReadIsNeverOverwritten)
{
    // The first text breaks off in the middle. The next two are well-formed JSON and still
    // refused, one for having no version and one for having a later one. The last value is no text
    // at all.
    const struct {
        platform::store::StoreValue stored;
        const char* says;
    } cases[] = {
        {platform::store::StoreValue(std::string("{\"version\": 1, \"calibrations\": [")), "cannot be read"},
        {platform::store::StoreValue(std::string(R"({"calibrations": []})")), "cannot be read"},
        {platform::store::StoreValue(std::string(R"({"version": 2, "calibrations": []})")), "newer version"},
        {platform::store::StoreValue(97.0), "not a text"},
    };
    for (const auto& [stored, says] : cases) {
        TestDefaults defaults;
        ASSERT_TRUE(defaults->setObject(stored, kSpo2CalibrationsKey));
        Spo2CalibrationStore store(*defaults);
        std::string problem;
        // The list is empty here just as it is when nothing is stored, so problem is what tells
        // the two apart.
        EXPECT_TRUE(store.all(&problem).empty());
        EXPECT_NE(problem.find(says), std::string::npos) << problem;
        // Emptied before the next call, so that the message found afterwards is that call's own.
        problem.clear();
        EXPECT_FALSE(store.save(calibration(CalibrationSource::camera("HD Webcam"), 97, 93.5), problem));
        EXPECT_NE(problem.find(says), std::string::npos) << problem;
        bool removed = false;
        problem.clear();
        EXPECT_FALSE(store.remove(CalibrationSource::camera("HD Webcam"), removed, problem));
        // Compared as a store value and not as text, because one of the cases holds a number.
        EXPECT_EQ(defaults->valueForKey(kSpo2CalibrationsKey), stored) << says;
    }
}

} // namespace
} // namespace lumitra::history
