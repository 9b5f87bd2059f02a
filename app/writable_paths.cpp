/*
 * Tests a place by really creating or opening a file there and returns the first obstacle as text;
 * the file check runs the folder check first and builds on its result.
 */
#include "app/writable_paths.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace hexdrop {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

std::optional<std::string> WritableFolderProblem(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories reports an existing file in the way as "File exists"; say what it is.
    if (fs::exists(folder) && !fs::is_directory(folder)) return Quoted(folder) + " is not a folder";
    if (ec) return "cannot create folder " + Quoted(folder) + ": " + ec.message();

    // mkstemp overwrites the six X's in place, so the path needs a writable buffer, which then
    // holds the name that unlink removes.
    std::string probe = (folder / ".hexdrop-write-check-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot write in " + Quoted(folder) + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return std::nullopt;
}

std::optional<std::string> WritableFileProblem(const fs::path& file) {
    // A bare name such as shot.png has no parent path, so the current folder is tested.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (auto problem = WritableFolderProblem(folder)) return problem;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    if (fs::is_directory(file, ec)) return Quoted(file) + " is a folder";
    // Without O_TRUNC the open leaves the file's contents alone.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return "cannot write " + Quoted(file) + ": " + std::strerror(errno);
    ::close(fd);
    return std::nullopt;
}

}  // namespace hexdrop
