#pragma once

#include <QString>

#include <string>

namespace lumitra::app {

// A label's name in the user's words; history::kLabelNames keeps the stored,
// English ones that the command line and the exports use.
QString labelWord(int label);

// "Resting, Sleep (After)", as the history joins a record's label names, in
// the user's words.
QString labelWords(const std::string& joinedNames);

} // namespace lumitra::app
