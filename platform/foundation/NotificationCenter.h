#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lumitra::platform::foundation {

// Named notifications, posted and delivered synchronously on the main
// thread, in the order the observers were added.
class NotificationCenter {
public:
    using Observer = std::function<void()>;

    // Returns a token that removes the observer again.
    int addObserver(const std::string& name, Observer observer);
    void removeObserver(int token);
    void post(const std::string& name);

private:
    struct Entry {
        int token;
        std::string name;
        Observer observer;
    };
    std::vector<Entry> entries_;
    int nextToken_ = 1;
};

} // namespace lumitra::platform::foundation
