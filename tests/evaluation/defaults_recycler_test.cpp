/*
 * Checks that a store given back to the recycler is handed out again by the next take, emptied of
 * its values, and that it is not handed out twice.
 */
#include "evaluation/DefaultsRecycler.h"

#include <gtest/gtest.h>

namespace lumitra::evaluation {
namespace {

// A measurement's records must not reach the next one's count.
TEST(DefaultsRecyclerTest, AStoreGivenBackIsTheNextTakenAndHoldsNothing)
{
    DefaultsRecycler recycler;
    auto first = recycler.take();
    first->addObject(platform::store::StoreValue(72.0), "values");
    first->setFloat(97.0f, "last_spo2");
    // The address is kept for comparison, since giveBack moves the owner away.
    const history::UserDefaults* given = first.get();
    recycler.giveBack(std::move(first));

    const auto second = recycler.take();
    EXPECT_EQ(second.get(), given);
    EXPECT_FALSE(second->hasValueForKey("values"));
    EXPECT_FALSE(second->hasValueForKey("last_spo2"));
    EXPECT_NE(recycler.take().get(), given) << "a store is taken once";
}

} // namespace
} // namespace lumitra::evaluation
