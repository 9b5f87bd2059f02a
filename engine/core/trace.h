#pragma once
// The trace: JSON lines, one object per notable happening, written while `--trace FILE` is on.
// Every line carries {"t": game time, "frame": frame count, "event": name, ...fields}.
//
//   if (Trace::IsOn()) Trace::Line("store.set").Field("key", key).Field("value", v);
//
// A TraceLine collects fields and appends the finished line when it goes out of scope.
// Values are written with ToTraceValue, a customisation point found by argument-dependent
// lookup, so modules can teach the trace their own types.

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hex {

// Appends JSON text for one value to a buffer.
class TraceValueWriter {
public:
    explicit TraceValueWriter(std::string& out) : m_out(out) {}
    void Null();
    void Bool(bool v);
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Number(double v);
    void String(std::string_view v);
    void BeginArray();
    void EndArray();
    void Separator();  // between array elements
    std::string& Buffer() { return m_out; }

private:
    std::string& m_out;
};

inline void ToTraceValue(TraceValueWriter& w, bool v) { w.Bool(v); }
template <std::signed_integral T>
    requires(!std::same_as<T, bool>)
void ToTraceValue(TraceValueWriter& w, T v) { w.Int(v); }
template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>)
void ToTraceValue(TraceValueWriter& w, T v) { w.UInt(v); }
template <std::floating_point T>
void ToTraceValue(TraceValueWriter& w, T v) { w.Number(static_cast<double>(v)); }
template <class T>
    requires std::is_enum_v<T>
void ToTraceValue(TraceValueWriter& w, T v) { w.Int(static_cast<std::int64_t>(v)); }
inline void ToTraceValue(TraceValueWriter& w, std::string_view v) { w.String(v); }
inline void ToTraceValue(TraceValueWriter& w, const std::string& v) { w.String(v); }
inline void ToTraceValue(TraceValueWriter& w, const char* v) { w.String(v ? v : ""); }
void ToTraceValue(TraceValueWriter& w, const glm::vec2& v);
void ToTraceValue(TraceValueWriter& w, const glm::vec3& v);
void ToTraceValue(TraceValueWriter& w, const glm::vec4& v);
void ToTraceValue(TraceValueWriter& w, const glm::quat& v);

template <class T>
concept TraceWritable = requires(TraceValueWriter& w, const T& v) { ToTraceValue(w, v); };

// Writes a value, or null for types the trace does not know.
template <class T>
void WriteTraceValue(TraceValueWriter& w, const T& v) {
    if constexpr (TraceWritable<T>) {
        ToTraceValue(w, v);
    } else {
        w.Null();
    }
}

class TraceLine {
public:
    explicit TraceLine(std::string_view event);
    TraceLine(TraceLine&&) = delete;
    ~TraceLine();

    template <class T>
    TraceLine& Field(std::string_view key, const T& value) {
        if (m_on) {
            Key(key);
            TraceValueWriter w(m_buffer);
            WriteTraceValue(w, value);
        }
        return *this;
    }

    // "args": [a, b, ...] for the arguments of a named event.
    template <class... Values>
    TraceLine& Args(const Values&... args) {
        if (m_on) {
            Key("args");
            TraceValueWriter w(m_buffer);
            w.BeginArray();
            bool first = true;
            ((first ? void(first = false) : w.Separator(), WriteTraceValue(w, args)), ...);
            w.EndArray();
        }
        return *this;
    }

private:
    void Key(std::string_view key);
    std::string m_buffer;
    bool m_on;
};

// The trace sink. One is open at most; the runtime supplies game time and frame number.
class Trace {
public:
    // Opens (truncates) the file; returns false with a reason when it cannot be written.
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    static bool IsOn();
    static TraceLine Line(std::string_view event) { return TraceLine(event); }
    static void Flush();

    // Where "t" and "frame" come from; installed by the runtime.
    struct Clock {
        double (*time)() = nullptr;
        std::int64_t (*frame)() = nullptr;
    };
    static void SetClock(Clock clock);

private:
    friend class TraceLine;
    static void Append(const std::string& line);
};

}  // namespace hex
