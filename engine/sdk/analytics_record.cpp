/*
 * Appends numbered lines to one file and keeps going when the disk does not. A caller first asks
 * Begin for the next number, which opens the file if needed, then passes the finished line to
 * Write, which advances the number. Both rely on the stream's open state: a failed write closes
 * it, and that makes the next Begin try again.
 */
#include "engine/sdk/analytics_record.h"

#include <algorithm>
#include <iterator>
#include <system_error>
#include <utility>

#include "engine/core/log.h"

namespace hex {

AnalyticsRecordFile::AnalyticsRecordFile(std::string service, std::string fileName)
    : m_service(std::move(service)), m_fileName(std::move(fileName)) {}

std::int64_t AnalyticsRecordFile::Begin(const std::filesystem::path& folder) {
    if (!m_out.is_open()) Open(folder);
    return m_next;
}

bool AnalyticsRecordFile::Open(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Fail("no data folder in this runtime");
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail(Log::Concat(folder.string(), ": ", ec.message()));
        return false;
    }
    const std::filesystem::path path = folder / m_fileName;

    // Count what earlier runs left, so the numbering goes on from there.
    std::int64_t lines = 0;
    bool cutShort = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            // Starting with a newline makes an empty file count as cleanly ended. For "a\nb" the
            // loop finds one line and a cut end; ending it below makes two, so the next number is
            // 3.
            char last = '\n';
            std::istreambuf_iterator<char> it(in), end;
            for (; it != end; ++it) {
                last = *it;
                if (last == '\n') ++lines;
            }
            cutShort = last != '\n';
        }
    }
    m_out.open(path, std::ios::binary | std::ios::app);
    if (!m_out) {
        m_out.close();
        Fail(Log::Concat(path.string(), ": cannot open for appending"));
        return false;
    }
    if (cutShort) {
        // A kill in the middle of a line: end it, so it stays one (broken) line of its own.
        m_out << '\n';
        ++lines;
    }
    // On a reopening this replaces the number Write kept advancing meanwhile with the file's real
    // position.
    m_next = lines + 1;
    return true;
}

void AnalyticsRecordFile::Write(const std::string& line) {
    ++m_next;
    if (!m_out.is_open()) return;
    m_out << line << '\n';
    m_out.flush();
    if (!m_out) {
        m_out.close();
        Fail(Log::Concat(m_fileName, ": write failed"));
    }
}

void AnalyticsRecordFile::Fail(std::string_view what) {
    // The flag is never reset, so a later failure stays silent even after a successful reopening.
    if (m_reported) return;
    m_reported = true;
    Log::Error("analytics ", m_service, ": cannot record calls (", what, "); the game goes on without the record");
}

}  // namespace hex
