#pragma once

#include "platform/ui/UrlOpener.h"

namespace lumitra {

// Opens web and mail addresses with the desktop's handler for them. Other
// schemes are refused (logged), so an address can never start a program.
class QtUrlOpener final : public UrlOpener {
public:
    void open(const std::string& address) override;
    static bool isOpenable(const std::string& address);
};

} // namespace lumitra
