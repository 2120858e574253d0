/*
 * Keeps observers in one list in the order added, and a post calls those whose name matches from
 * copies taken before the first call.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace lumitra::platform::foundation {

int NotificationCenter::addObserver(const std::string& name, Observer observer)
{
    entries_.push_back({nextToken_, name, std::move(observer)});
    return nextToken_++;
}

void NotificationCenter::removeObserver(int token)
{
    // An unknown or already removed token matches nothing and leaves the list as it is.
    std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; });
}

void NotificationCenter::post(const std::string& name)
{
    // Observers may add or remove observers while being notified.
    std::vector<Observer> targets;
    for (const auto& entry : entries_)
        if (entry.name == name)
            targets.push_back(entry.observer);
    // An observer removed by an earlier one in this same post is still called; one added meanwhile
    // waits for the next post.
    for (auto& observer : targets)
        observer();
}

} // namespace lumitra::platform::foundation
