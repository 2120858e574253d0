#pragma once

#include "exchange/ExportStream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumitra::exchange {

// An export written whole or not at all: into a companion file first, synced
// and then renamed over the target, so a failed or cut write never leaves
// half an export behind. Written piece by piece, so an export need not be
// held in memory whole. Mode 0600: an export holds health data. A target
// that is a device or a pipe (/dev/null, a process substitution) is written
// to as it is: a file renamed over it would take its place.
class ExportFile final : public ExportStream {
public:
    explicit ExportFile(std::filesystem::path file);
    ~ExportFile() override; // without commit(), the companion file is removed
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // False once anything failed; the first problem is kept for commit().
    // Small pieces are gathered and written together.
    bool write(std::string_view piece) override;
    // Whether nothing has failed yet (the file could be made); else
    // `problem` names the file and what failed.
    bool good(std::string& problem) const;
    // Syncs and renames over the target; false with `error` naming the file
    // and the problem.
    bool commit(std::string& error);

private:
    void fail(int number);
    bool writeOut(std::string_view bytes);

    std::filesystem::path file_;
    std::filesystem::path partial_;
    int descriptor_ = -1;
    int errno_ = 0;
    bool direct_ = false; // written in place: a device or a pipe
    bool committed_ = false;
    std::string pending_;
    std::uint64_t written_ = 0; // bytes handed to the file
    std::uint64_t started_ = 0; // bytes whose write-out was started
};

// Writes `contents` as an ExportFile. False with `error` naming the file and
// the problem.
bool writeExportFile(const std::filesystem::path& file, std::string_view contents, std::string& error);

} // namespace lumitra::exchange
