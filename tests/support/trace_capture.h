#pragma once
// Captures the engine trace while alive (every traced happening and every log line, which the
// trace mirrors), into a given file or into a temporary one removed afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace hex::testing {

class TraceCapture {
public:
    TraceCapture() : TraceCapture(TemporaryFile(), true) {}
    explicit TraceCapture(const std::filesystem::path& file) : TraceCapture(file, false) {}
    ~TraceCapture() {
        Trace::Close();
        if (m_temporary) std::filesystem::remove(m_file);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Every line written so far; capturing goes on.
    std::vector<nlohmann::json> Lines() const {
        Trace::Flush();
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The lines so far with that event name.
    std::vector<nlohmann::json> Events(std::string_view name) const {
        std::vector<nlohmann::json> found;
        for (auto& line : Lines()) {
            if (line["event"] == name) found.push_back(std::move(line));
        }
        return found;
    }

    // Stops capturing and returns every line written.
    std::vector<nlohmann::json> Stop() {
        Trace::Close();
        return Lines();
    }
    // Stops capturing and returns the messages logged at `level` ("error", "warning").
    std::vector<std::string> StopAndTakeLog(std::string_view level) {
        std::vector<std::string> messages;
        for (const auto& line : Stop()) {
            if (line["event"] == "log" && line["level"] == level) messages.push_back(line["message"].get<std::string>());
        }
        return messages;
    }
    std::vector<std::string> StopAndTakeErrors() { return StopAndTakeLog("error"); }

private:
    TraceCapture(std::filesystem::path file, bool temporary) : m_file(std::move(file)), m_temporary(temporary) {
        std::string error;
        EXPECT_TRUE(Trace::Open(m_file.string(), &error)) << error;
    }
    static std::filesystem::path TemporaryFile() {
        static std::atomic<int> s_counter{0};
        return std::filesystem::temp_directory_path() /
               ("hexdrop-trace-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter) + ".jsonl");
    }

    std::filesystem::path m_file;
    bool m_temporary;
};

}  // namespace hex::testing
