#pragma once
// The hexdrop command in tests: its parser called as main() would, the real binary run as a
// child process with its outputs captured, and the sqlite3 shell reading what it stored.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"

namespace hexdrop::testing {

inline ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "hexdrop");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

struct ProcessResult {
    int exitCode;     // -1 when the child did not exit normally
    std::string err;  // everything it wrote to standard error
    std::string out;  // and to standard output
};

// Runs the built binary with `args` (each passed as one word) under the extra environment
// assignments in `env` (e.g. "SDL_VIDEODRIVER=dummy "), capturing both outputs.
inline ProcessResult RunHexdrop(const std::vector<std::string>& args, const std::string& env = "") {
    const auto base = std::filesystem::temp_directory_path() / ("hexdrop-test-" + std::to_string(::getpid()));
    const auto errPath = base.string() + "-stderr", outPath = base.string() + "-stdout";
    std::string command = env + HEXDROP_BINARY;
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>'" + errPath + "' >'" + outPath + "'";
    const int status = std::system(command.c_str());
    const auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(path);
        return text;
    };
    std::string err = slurp(errPath);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(err), slurp(outPath)};
}

// What the sqlite3 shell prints for `query` on the database file `db` (one row a line).
// The lines of a trace file written by a run (one JSON object a line).
inline std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::string Sqlite(const std::filesystem::path& db, const std::string& query) {
    const std::string command = "sqlite3 '" + db.string() + "' \"" + query + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

}  // namespace hexdrop::testing
