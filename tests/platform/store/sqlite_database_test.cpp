#include "platform/store/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumitra::platform::store {
namespace {

// The connection keeps what it compiled; each use must still start afresh.
TEST(SqliteDatabaseTest, AKeptStatementStartsAfreshAndTheSameTextInUseGetsItsOwn)
{
    bool closedCleanly = false;
    {
        SqliteDatabase database(":memory:");
        database.onClosed([&](bool cleanly) { closedCleanly = cleanly; });
        database.execute("CREATE TABLE t (k INTEGER, v TEXT)");
        for (int k = 0; k < 3; ++k)
            database.prepare("INSERT INTO t (k, v) VALUES (?1, ?2)").bindInteger(1, k).bindText(2, std::to_string(k)).step();
        constexpr const char* kFrom = "SELECT v FROM t WHERE k >= ?1 ORDER BY k";
        const auto valuesFrom = [&](std::int64_t first) {
            std::vector<std::string> values;
            auto rows = database.prepare(kFrom);
            rows.bindInteger(1, first);
            while (rows.step())
                values.emplace_back(rows.columnText(0));
            return values;
        };
        EXPECT_EQ(valuesFrom(1), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(valuesFrom(0), (std::vector<std::string>{"0", "1", "2"}));
        {
            // Left in the middle of its rows: the next use begins at the first.
            auto rows = database.prepare(kFrom);
            rows.bindInteger(1, 0);
            ASSERT_TRUE(rows.step());
        }
        EXPECT_EQ(valuesFrom(2), (std::vector<std::string>{"2"}));
        // Bindings do not carry over: an unbound parameter is NULL, which no k reaches.
        {
            auto rows = database.prepare(kFrom);
            EXPECT_FALSE(rows.step());
        }
        // Nested: the outer statement's rows go on while the inner runs.
        auto outer = database.prepare(kFrom);
        outer.bindInteger(1, 0);
        std::vector<std::string> pairs;
        while (outer.step()) {
            const std::string first(outer.columnText(0));
            for (const auto& second : valuesFrom(2))
                pairs.push_back(first + second);
        }
        EXPECT_EQ(pairs, (std::vector<std::string>{"02", "12", "22"}));
    }
    EXPECT_TRUE(closedCleanly);
}

} // namespace
} // namespace lumitra::platform::store
