#include "platform/ui/GaugeScale.h"

#include <gtest/gtest.h>

namespace lumitra::platform::ui {
namespace {

struct ScaleCase {
    float value;
    GaugeScale shown;
};

// The heart-rate dial (50 to 100) and the SpO2 dial (93 to 100, at most 100)
// move by their own width until the value is on them.
TEST(GaugeScaleTest, TheDialHoldsTheValue)
{
    const GaugeScale heartrate{50, 100, 10};
    for (const auto& [value, shown] : {ScaleCase{72, heartrate}, ScaleCase{0, heartrate}, ScaleCase{100, heartrate},
                                       ScaleCase{50, heartrate}, ScaleCase{116, {100, 150, 10}},
                                       ScaleCase{150, {100, 150, 10}}, ScaleCase{188, {150, 200, 10}},
                                       ScaleCase{45, {0, 50, 10}}, ScaleCase{20, {0, 50, 10}}})
        EXPECT_EQ(scaleShowing(value, heartrate), shown) << value;
    const GaugeScale spo2{93, 100, 7};
    for (const auto& [value, shown] : {ScaleCase{97, spo2}, ScaleCase{100, spo2}, ScaleCase{88, {86, 93, 7}},
                                       ScaleCase{92.5f, {86, 93, 7}}, ScaleCase{70, {65, 72, 7}}})
        EXPECT_EQ(scaleShowing(value, spo2, 100), shown) << value;
    EXPECT_EQ(scaleShowing(101, spo2, 100), spo2);
}

// The heart-rate dial keeps 50 to 100 at rest and stretches in steps of 25
// to at least 200 past it, with a division at every step.
TEST(GaugeScaleTest, TheHeartrateDialStretchesPastTheValue)
{
    const GaugeScale heartrate{50, 100, 10};
    for (const auto& [value, shown] :
         {ScaleCase{72, heartrate}, ScaleCase{0, heartrate}, ScaleCase{99, heartrate}, ScaleCase{51, heartrate},
          ScaleCase{100, {50, 200, 6}}, ScaleCase{150, {50, 200, 6}}, ScaleCase{195, {50, 200, 6}},
          ScaleCase{196, {50, 225, 7}}, ScaleCase{200, {50, 225, 7}}, ScaleCase{232, {50, 250, 8}},
          ScaleCase{50, {25, 100, 3}}, ScaleCase{48, {25, 100, 3}}, ScaleCase{30, {25, 100, 3}},
          ScaleCase{20, {0, 100, 4}}, ScaleCase{3, {0, 100, 4}}})
        EXPECT_EQ(scaleReaching(value, heartrate, 25, 200), shown) << value;
}

} // namespace
} // namespace lumitra::platform::ui
