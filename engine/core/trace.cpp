/*
 * Builds trace events as JSON text and appends them as whole lines to one process-wide file. A
 * TraceLine starts its object in the constructor, gathers fields in its own buffer, and closes and
 * hands over the text in its destructor, so the lock is held only for the write. An atomic flag
 * tells callers whether tracing is on, so that they can skip the formatting.
 */
#include "engine/core/trace.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <atomic>
#include <cerrno>
#include <mutex>

namespace hex {
namespace {

// The trace is written from the main thread and, rarely, from SDK worker threads (through
// the log); a mutex keeps lines whole.
struct TraceSink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Trace::Clock clock;
};

TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}

// Kept outside the sink so that IsOn needs no lock. Append still checks the file under the mutex,
// so a line begun before Close is dropped without harm.
std::atomic<bool> g_on{false};

// JSON has no form for NaN or infinity, so both become null. to_chars gives the shortest text that
// reads back as the same double, and ignores the locale.
void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) {
        out += "null";
        return;
    }
    out.append(buf, end);
}

}  // namespace

void TraceValueWriter::Null() { m_out += "null"; }
void TraceValueWriter::Bool(bool v) { m_out += v ? "true" : "false"; }
void TraceValueWriter::Int(std::int64_t v) { m_out += std::to_string(v); }
void TraceValueWriter::UInt(std::uint64_t v) { m_out += std::to_string(v); }
void TraceValueWriter::Number(double v) { AppendNumber(m_out, v); }
void TraceValueWriter::BeginArray() { m_out += '['; }
void TraceValueWriter::EndArray() { m_out += ']'; }
void TraceValueWriter::Separator() { m_out += ','; }

void TraceValueWriter::String(std::string_view v) {
    m_out += '"';
    for (char c : v) {
        switch (c) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
                    m_out += esc;
                } else {
                    m_out += c;
                }
        }
    }
    m_out += '"';
}

namespace {
template <class V, int N>
void WriteFloats(TraceValueWriter& w, const V& v) {
    w.BeginArray();
    for (int i = 0; i < N; ++i) {
        if (i) w.Separator();
        w.Number(static_cast<double>(v[i]));
    }
    w.EndArray();
}
}  // namespace

void ToTraceValue(TraceValueWriter& w, const glm::vec2& v) { WriteFloats<glm::vec2, 2>(w, v); }
void ToTraceValue(TraceValueWriter& w, const glm::vec3& v) { WriteFloats<glm::vec3, 3>(w, v); }
void ToTraceValue(TraceValueWriter& w, const glm::vec4& v) { WriteFloats<glm::vec4, 4>(w, v); }
// Written as x, y, z, w by name, so the output does not depend on how glm orders a quaternion in
// memory.
void ToTraceValue(TraceValueWriter& w, const glm::quat& q) {
    WriteFloats<glm::vec4, 4>(w, glm::vec4(q.x, q.y, q.z, q.w));
}

// The on state is read once and kept for the line's lifetime, so opening the trace midway cannot
// produce an object without its beginning. Without a clock, time and frame are written as 0.
TraceLine::TraceLine(std::string_view event) : m_on(Trace::IsOn()) {
    if (!m_on) return;
    const Trace::Clock clock = Sink().clock;
    m_buffer.reserve(96);
    m_buffer += "{\"t\":";
    // Microseconds are plenty, and spare readers the float noise of summed frame times.
    AppendNumber(m_buffer, std::round((clock.time ? clock.time() : 0.0) * 1e6) / 1e6);
    m_buffer += ",\"frame\":";
    m_buffer += std::to_string(clock.frame ? clock.frame() : 0);
    m_buffer += ",\"event\":";
    TraceValueWriter(m_buffer).String(event);
}

TraceLine::~TraceLine() {
    if (!m_on) return;
    // The newline is part of the same buffer, so object and line end go out in one write.
    m_buffer += "}\n";
    Trace::Append(m_buffer);
}

// The leading comma needs no check, because the constructor has already written the first fields.
void TraceLine::Key(std::string_view key) {
    m_buffer += ',';
    TraceValueWriter(m_buffer).String(key);
    m_buffer += ':';
}

// An already open trace is closed first, so a failed Open leaves tracing off rather than going on
// with the old file.
bool Trace::Open(const std::string& path, std::string* error) {
    TraceSink& sink = Sink();
    std::lock_guard lock(sink.mutex);
    if (sink.file) std::fclose(sink.file);
    sink.file = std::fopen(path.c_str(), "w");
    if (!sink.file) {
        if (error) *error = path + ": cannot open for writing: " + std::strerror(errno);
        g_on.store(false);
        return false;
    }
    g_on.store(true);
    return true;
}

// May be called again or without an open file; it then only clears the flag.
void Trace::Close() {
    TraceSink& sink = Sink();
    std::lock_guard lock(sink.mutex);
    g_on.store(false);
    if (sink.file) {
        std::fclose(sink.file);
        sink.file = nullptr;
    }
}

bool Trace::IsOn() { return g_on.load(std::memory_order_relaxed); }

void Trace::Flush() {
    TraceSink& sink = Sink();
    std::lock_guard lock(sink.mutex);
    if (sink.file) std::fflush(sink.file);
}

void Trace::SetClock(Clock clock) {
    TraceSink& sink = Sink();
    std::lock_guard lock(sink.mutex);
    sink.clock = clock;
}

void Trace::Append(const std::string& line) {
    TraceSink& sink = Sink();
    std::lock_guard lock(sink.mutex);
    if (sink.file) std::fwrite(line.data(), 1, line.size(), sink.file);
}

}  // namespace hex
