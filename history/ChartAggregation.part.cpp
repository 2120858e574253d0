// (replaces sortedAggregates/dayKeys and chartSeries in history/ChartAggregation.cpp)
