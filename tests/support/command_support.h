#pragma once
// The hexdrop command in tests: its parser called as main() would, and the real binary run
// as a child process with its standard error captured.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace hexdrop::testing {

inline ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "hexdrop");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

struct ProcessResult {
    int exitCode;     // -1 when the child did not exit normally
    std::string err;  // everything it wrote to standard error
};

// Runs the built binary with `args` (each passed as one word) under the extra environment
// assignments in `env` (e.g. "SDL_VIDEODRIVER=dummy "); standard output is dropped.
inline ProcessResult RunHexdrop(const std::vector<std::string>& args, const std::string& env = "") {
    const auto errPath =
        std::filesystem::temp_directory_path() / ("hexdrop-test-stderr-" + std::to_string(::getpid()));
    std::string command = env + HEXDROP_BINARY;
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>'" + errPath.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(errPath);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

}  // namespace hexdrop::testing
