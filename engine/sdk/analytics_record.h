#pragma once
// AnalyticsRecordFile: one analytics stand-in's JSON-lines file. It is opened (its folder
// made) on the first line, in append mode, and every line is flushed as it is written, so a
// killed process keeps all of it. `seq` is the line's number in the file: on opening, the
// lines already there are counted, and a last line cut short by a kill is ended first, so the
// next line starts clean and the numbering stays true.
//
// A failure to open or write is reported once through the engine's error log (stderr); the
// file is closed and opening is tried again on the next line, so a folder that becomes
// writable is used again. Lines that could not be written still take their number.
//
// Main thread; owned by the runtime's analytics service and closed with it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace hex {

class AnalyticsRecordFile {
public:
    // `service` names the file in the error log line; `fileName` is the file within the folder.
    AnalyticsRecordFile(std::string service, std::string fileName);

    // Opens the file under `folder` when it is not open (counting the lines already there)
    // and returns the number the next line gets, from 1. An empty folder (no data folder in
    // this runtime) fails like an unwritable one.
    std::int64_t Begin(const std::filesystem::path& folder);
    // Appends `line` and a newline to the open file and flushes; the line takes the number
    // Begin returned, written or not.
    void Write(const std::string& line);

    bool isOpen() const { return m_out.is_open(); }

private:
    bool Open(const std::filesystem::path& folder);
    void Fail(std::string_view what);

    std::string m_service;
    std::string m_fileName;
    std::ofstream m_out;
    std::int64_t m_next = 1;
    bool m_reported = false;
};

}  // namespace hex
