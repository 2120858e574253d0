#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace lumitra::testing {

// What Python's email package (an independent parser) makes of a message:
// subject, to, content_type, defects and the leaf parts with their type,
// file name, disposition, charset and decoded text (tests/testing/mime_parse.py).
nlohmann::json parseMimeWithPython(const std::string& message);
nlohmann::json parseMimeFileWithPython(const std::string& path);

} // namespace lumitra::testing
