#pragma once

#include "exchange/ExportFile.h"
#include "exchange/ExportStream.h"

#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumitra::cli {

// "-" stands for standard output, or standard input, wherever a command
// takes a file.
bool isStandardStream(std::string_view file);

// All of standard input; none, with `error` said, when it cannot be read or
// holds more than `limit` bytes.
std::optional<std::string> readStandardInput(std::uintmax_t limit, std::string& error);

// The file as a message names it: "standard output" for "-".
std::string outputName(const std::string& file);
std::string inputName(const std::string& file);

// Where a command says what it wrote: standard error when what it wrote went
// to standard output, so that a pipe carries only the export.
std::FILE* reportStream(const std::string& file);

// Where an export goes as it is made: into the file (an exchange::ExportFile,
// whole or not at all), or onto standard output for "-".
class OutputStream final : public exchange::ExportStream {
public:
    explicit OutputStream(const std::string& file);
    bool write(std::string_view piece) override;
    // False with `error` naming what went wrong; without finish() a file is
    // not written at all.
    bool finish(std::string& error);

private:
    std::optional<exchange::ExportFile> file_;
    bool failed_ = false;
};

// Writes `contents` whole into the file (see exchange::writeExportFile), or
// onto standard output for "-". False with `error` naming what went wrong.
bool writeOutput(const std::string& file, std::string_view contents, std::string& error);

} // namespace lumitra::cli
