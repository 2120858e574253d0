/*
 * Lets a command take "-" for standard input or output wherever it takes a file name. Input is
 * read whole into memory up to a limit. Output goes through OutputStream, which chooses between
 * file and standard output once, in its constructor, and gives the final verdict in finish(). The
 * naming helpers use the same test for "-", so messages agree with where the data went.
 */
#include "cli/StandardStreams.h"

#include "exchange/ExportFile.h"
#include "platform/foundation/Translation.h"

namespace lumitra::cli {

bool isStandardStream(std::string_view file) { return file == "-"; }

std::optional<std::string> readStandardInput(std::uintmax_t limit, std::string& error)
{
    std::string contents;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, stdin);
        contents.append(buffer, got);
        // Tested after each block, so the text exceeds the limit by at most one buffer before it
        // is refused; exactly `limit` bytes pass.
        if (contents.size() > limit) {
            error = withValues(_("standard input holds more than %1 MB"), {std::to_string(limit / (1024 * 1024))});
            return std::nullopt;
        }
        // fread comes back short only at the end of input or on an error; ferror below tells the
        // two apart.
        if (got < sizeof buffer)
            break;
    }
    if (std::ferror(stdin)) {
        error = _("standard input cannot be read");
        return std::nullopt;
    }
    return contents;
}

std::string outputName(const std::string& file) { return isStandardStream(file) ? _("standard output") : file; }

std::string inputName(const std::string& file) { return isStandardStream(file) ? _("standard input") : file; }

std::FILE* reportStream(const std::string& file) { return isStandardStream(file) ? stderr : stdout; }

OutputStream::OutputStream(const std::string& file)
{
    // For "-" file_ stays empty, and write() and finish() choose their path by that.
    if (!isStandardStream(file))
        file_.emplace(file);
}

bool OutputStream::write(std::string_view piece)
{
    if (file_)
        return file_->write(piece);
    // After one failure the || skips fwrite, so nothing more is written behind a gap.
    failed_ = failed_ || std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size();
    return !failed_;
}

bool OutputStream::finish(std::string& error)
{
    if (file_)
        return file_->commit(error);
    // Buffered output may fail only when it is flushed, so success is not known before this.
    if (failed_ || std::fflush(stdout) != 0) {
        error = _("cannot write to standard output");
        return false;
    }
    return true;
}

bool writeOutput(const std::string& file, std::string_view contents, std::string& error)
{
    OutputStream out(file);
    out.write(contents);
    return out.finish(error);
}

} // namespace lumitra::cli
