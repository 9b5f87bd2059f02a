/*
 * Turns JSON text into checked C++ values and reports the first problem as a one-line AssetError.
 * ParseAsset builds the JSON, and on a failure without a position it scans the text a second time
 * to find the field. Readers then look fields up through Take, which notes each name asked for,
 * and the typed helpers check kind and range before converting. Finish compares those notes with
 * the keys really present, so it must run after the last read. The notes live in a node shared by
 * copies of a reader and kept by its parent.
 */
#include "engine/platform/asset_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

namespace hex {

using nlohmann::json;

// The state behind a reader. The JSON is only pointed at, while child nodes are owned jointly with
// the readers handed out, so a parent can still check them after those readers are gone.
struct AssetReader::Node {
    const json* object = nullptr;
    std::string file;
    std::string path;
    std::vector<std::string> read;  // names asked for, present or not
    std::vector<std::shared_ptr<Node>> children;  // handed out by Object(name)
};

namespace {

// Static because nodes keep a pointer to it: a reader for an absent object must have something
// that outlives it to look at.
const json& EmptyObject() {
    static const json k_empty = json::object();
    return k_empty;
}

// A value as it appears in a message: scalars as written, containers by shape.
std::string Describe(const json& value) {
    constexpr std::size_t k_maxStringBytes = 40;
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return value.dump();
        case json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= k_maxStringBytes) {
                // The replace handler substitutes invalid UTF-8; the default handler would throw
                // from inside the error report.
                return value.dump(-1, ' ', false, json::error_handler_t::replace);
            }
            // text[cut] is the first byte left out. If it is a continuation byte, the cut moves
            // back to the start of that character: a two-byte character at bytes 39 and 40 is
            // dropped whole, leaving 39 bytes.
            std::size_t cut = k_maxStringBytes;
            // Do not split a UTF-8 sequence.
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
            std::string shown = json(text.substr(0, cut))
                                    .dump(-1, ' ', false, json::error_handler_t::replace);
            // The dumped text ends in a quote, so the dots go in just before it and stay inside
            // the quotes.
            shown.insert(shown.size() - 1, "...");
            return shown;
        }
        case json::value_t::array: return "array of " + std::to_string(value.size());
        case json::value_t::object: return "object";
        case json::value_t::binary: return "binary";
        case json::value_t::discarded: return "nothing";
    }
    return "?";
}

// Levenshtein distance, ignoring letter case, with one row of the table kept in memory. "Cuont"
// against "Count" gives 2, since a swap of neighbours counts as two replacements.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, because it is the diagonal neighbour of the next
            // column.
            const std::size_t above = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean "Count"?)" for a typo of a name the loader asked for, else "".
std::string Suggestion(std::string_view unknown, const std::vector<std::string>& known) {
    constexpr std::size_t k_maxDistance = 2;
    const std::string* best = nullptr;
    std::size_t bestDistance = k_maxDistance + 1;
    for (const std::string& name : known) {
        const std::size_t distance = EditDistance(unknown, name);
        // The second test stops short names from matching everything: "X" is at distance 1 from
        // "Y", but that replaces the whole name. On a tie the name asked for first wins.
        if (distance < bestDistance && distance < name.size()) {
            best = &name;
            bestDistance = distance;
        }
    }
    return best ? " (did you mean \"" + *best + "\"?)" : std::string();
}

}  // namespace

namespace asset_detail {

void Fail(const std::string& file, std::string_view path, std::string_view message) {
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    // One line, whatever the data holds: file names, keys and parser messages come from files
    // (a NUL would even cut the C string short).
    for (char& c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    throw AssetError(text);
}

void FailType(const std::string& file, std::string_view path, std::string_view expected,
              const json& got) {
    Fail(file, path, "expected " + std::string(expected) + ", got " + Describe(got));
}

void ReadBool(const json& value, bool& out, const std::string& file, const std::string& path) {
    // No conversion is tried, so 1 and "true" are both type errors.
    if (!value.is_boolean()) FailType(file, path, "boolean", value);
    out = value.get<bool>();
}

namespace {
[[noreturn]] void FailRange(const std::string& file, const std::string& path, std::int64_t min,
                            std::uint64_t max, const json& value) {
    FailType(file, path,
             "integer in [" + std::to_string(min) + ", " + std::to_string(max) + "]", value);
}
}  // namespace

std::int64_t ReadSigned(const json& value, std::int64_t min, std::int64_t max,
                        const std::string& file, const std::string& path) {
    // A float is refused even when it is whole, so 2.0 fails here.
    if (!value.is_number_integer()) FailType(file, path, "integer", value);
    const auto unsignedMax = static_cast<std::uint64_t>(max);
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned: 2^63
    // read as signed would turn negative and get past the upper limit. The lower limit needs no
    // test here, as min is zero or less for the signed types that call this.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > unsignedMax) FailRange(file, path, min, unsignedMax, value);
        return static_cast<std::int64_t>(number);
    }
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) FailRange(file, path, min, unsignedMax, value);
    return number;
}

std::uint64_t ReadUnsigned(const json& value, std::uint64_t max, const std::string& file,
                           const std::string& path) {
    if (!value.is_number_integer()) FailType(file, path, "integer", value);
    // A negative number is stored as signed and fails the first test, before it could wrap to a
    // large unsigned value. For a uint8_t field, -1 and 256 both report "integer in [0, 255]".
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > max) {
        FailRange(file, path, 0, max, value);
    }
    return value.get<std::uint64_t>();
}

double ReadNumber(const json& value, double maxMagnitude, const std::string& file,
                  const std::string& path) {
    if (!value.is_number()) FailType(file, path, "number", value);
    const double number = value.get<double>();
    // The limit is tested while the value is still a double, before the caller narrows it: 1e39 is
    // a fine double but too large for a float.
    if (!std::isfinite(number) || std::abs(number) > maxMagnitude) {
        // Only the wording depends on this: a limit below double's own maximum means the target is
        // a float.
        const bool isFloat = maxMagnitude < std::numeric_limits<double>::max();
        FailType(file, path, isFloat ? "number within float range" : "finite number", value);
    }
    return number;
}

void ReadString(const json& value, std::string& out, const std::string& file,
                const std::string& path) {
    if (!value.is_string()) FailType(file, path, "string", value);
    out = value.get_ref<const std::string&>();
}

std::int64_t ReadEnum(const json& value,
                      std::span<const std::pair<std::string_view, std::int64_t>> names,
                      const std::string& file, const std::string& path) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& [name, number] : names) {
            // Names must match exactly, including case; if two entries share a name, the first one
            // wins.
            if (name == text) return number;
        }
    } else if (value.is_number_integer()) {
        // Numbers written before the table existed stay valid as long as they mean something.
        for (const auto& [name, number] : names) {
            // Signed and unsigned values are compared apart. Without the number >= 0 test, a table
            // value of -1 would be cast to 2^64 - 1 and could match that number in the file.
            if (value.is_number_unsigned() ? number >= 0 && static_cast<std::uint64_t>(number) ==
                                                                value.get<std::uint64_t>()
                                           : number == value.get<std::int64_t>()) {
                return number;
            }
        }
    }
    // Unknown names, integers outside the table and values of other kinds all end here, and the
    // message lists the whole table.
    std::string expected = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) expected += ", ";
        expected += '"';
        expected += names[i].first;
        expected += '"';
    }
    FailType(file, path, expected, value);
}

std::size_t ArraySize(const json& value, std::string_view expected, std::ptrdiff_t required,
                      const std::string& file, const std::string& path) {
    if (!value.is_array()) FailType(file, path, expected, value);
    // A negative `required` accepts any length. With 3 required, [1, 2] gives "expected array of 3
    // numbers, got array of 2".
    if (required >= 0 && value.size() != static_cast<std::size_t>(required)) {
        FailType(file, path, expected, value);
    }
    return value.size();
}

// Does no bounds check: callers stay below the size that ArraySize returned. Being defined here
// lets the header manage with nlohmann's forward declarations.
const json& ArrayElement(const json& value, std::size_t index) { return value[index]; }

std::string ElementPath(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

}  // namespace asset_detail

namespace {

// nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the id means
// nothing to a designer.
std::string_view WithoutExceptionId(std::string_view message) {
    if (!message.starts_with('[')) return message;
    const std::size_t end = message.find("] ");
    // The result is a view into the exception's own message, so it must be used while that
    // exception is alive. A message without the closing "] " is returned whole.
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

// Walks the text again, building nothing, to find the field where the parser stopped, since
// some of its exceptions (a number too large) carry neither a position nor a field.
class FailureLocator final : public json::json_sax_t {
public:
    // Values are accepted and dropped; all that matters is that an enclosing array moves on to its
    // next index.
    bool null() override { return Element(); }
    bool boolean(bool) override { return Element(); }
    bool number_integer(number_integer_t) override { return Element(); }
    bool number_unsigned(number_unsigned_t) override { return Element(); }
    bool number_float(number_float_t, const string_t&) override { return Element(); }
    bool string(string_t&) override { return Element(); }
    bool binary(binary_t&) override { return Element(); }
    bool start_object(std::size_t) override {
        m_stack.push_back({});
        return true;
    }
    bool key(string_t& name) override {
        // Overwrites the previous key, so the level names the field being read when the parser
        // stops.
        m_stack.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        m_stack.push_back(Level{.array = true, .key = {}, .index = 0});
        return true;
    }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const json::exception& error) override {
        m_failed = true;
        m_id = error.id;
        // As Describe shows long strings: enough to find it in the file.
        constexpr std::size_t k_maxTokenBytes = 40;
        m_token = token.size() <= k_maxTokenBytes ? token : token.substr(0, k_maxTokenBytes) + "...";
        // Joins the open levels from the outside in. Keys Levels and Items, array index 3, then
        // key Speed give "Levels.Items[3].Speed".
        for (const Level& level : m_stack) {
            if (level.array) {
                // The failing element was never counted, so the index is already its own.
                m_path = asset_detail::ElementPath(m_path, level.index);
            } else if (!level.key.empty()) {
                // An object that fails before its first key adds nothing, and the path ends at the
                // object itself.
                m_path = m_path.empty() ? level.key : m_path + "." + level.key;
            }
        }
        // False tells the parser to stop, so the path is built once.
        return false;
    }

    bool failed() const { return m_failed; }
    int id() const { return m_id; }
    const std::string& path() const { return m_path; }
    const std::string& token() const { return m_token; }

private:
    struct Level {
        bool array = false;
        std::string key;        // objects: the key whose value is being read
        std::size_t index = 0;  // arrays: the element being read
    };
    bool Element() {
        // Counts finished elements, which makes the index that of the element coming next. Inside
        // an object there is nothing to count.
        if (!m_stack.empty() && m_stack.back().array) ++m_stack.back().index;
        return true;
    }
    bool Close() {
        // Popped first, because the closed container is itself one element of the level around it.
        m_stack.pop_back();
        return Element();
    }

    std::vector<Level> m_stack;
    bool m_failed = false;
    int m_id = 0;
    std::string m_path, m_token;
};

}  // namespace

json ParseAsset(std::string_view text, const std::string& file) {
    try {
        return json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        // Syntax: nlohmann's message carries the line and column.
        asset_detail::Fail(file, "", WithoutExceptionId(error.what()));
    } catch (const json::exception& error) {
        FailureLocator locator;
        // The return value is not needed, as the locator remembers the failure. Comments must be
        // allowed here as in the first parse, or this pass would stop at a comment instead of at
        // the real problem.
        json::sax_parse(text, &locator, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
        constexpr int k_numberOverflow = 406;
        if (locator.failed() && locator.id() == k_numberOverflow) {
            asset_detail::Fail(file, locator.path(), "expected finite number, got " + locator.token());
        }
        // If the second pass finds no failure, the message names the file alone.
        asset_detail::Fail(file, locator.failed() ? locator.path() : "", WithoutExceptionId(error.what()));
    }
}

AssetReader::AssetReader(const json& object, std::string file, std::string path)
    : m_node(std::make_shared<Node>()) {
    // Checked before the moves below, since the message needs both strings.
    if (!object.is_object()) asset_detail::FailType(file, path, "object", object);
    m_node->object = &object;
    m_node->file = std::move(file);
    m_node->path = std::move(path);
}

const json* AssetReader::Take(std::string_view name) {
    auto& read = m_node->read;
    // Noted before the lookup, so absent optional fields count as known names too. That is how
    // "Cuont" in a file can be answered with "Count", which the loader asked for and did not find.
    if (std::find(read.begin(), read.end(), name) == read.end()) read.emplace_back(name);
    const auto it = m_node->object->find(name);
    return it == m_node->object->end() ? nullptr : &*it;
}

bool AssetReader::Has(std::string_view name) const { return m_node->object->contains(name); }

AssetReader AssetReader::Object(std::string_view name) {
    const json* value = Take(name);
    // A field that is present but null is not treated as absent: the constructor refuses it. Each
    // call makes a new node with its own list of reads, so two readers of the same object do not
    // share what they have read.
    AssetReader reader(value ? *value : EmptyObject(), m_node->file, PathOf(name));
    m_node->children.push_back(reader.m_node);
    return reader;
}

void AssetReader::Finish() const {
    // The lambda receives itself as `self` in order to recurse. An object's own keys are checked
    // before its children, so an outer typo is reported first.
    auto finish = [](auto& self, const Node& node) -> void {
        for (auto it = node.object->begin(); it != node.object->end(); ++it) {
            const std::string& key = it.key();
            if (std::find(node.read.begin(), node.read.end(), key) == node.read.end()) {
                const std::string path = node.path.empty() ? key : node.path + "." + key;
                asset_detail::Fail(node.file, path, "unknown field" + Suggestion(key, node.read));
            }
        }
        for (const auto& child : node.children) self(self, *child);
    };
    finish(finish, *m_node);
}

void AssetReader::Fail(std::string_view name, std::string_view message) const {
    asset_detail::Fail(m_node->file, PathOf(name), message);
}

const std::string& AssetReader::File() const { return m_node->file; }
const std::string& AssetReader::Path() const { return m_node->path; }

std::string AssetReader::PathOf(std::string_view name) const {
    // Top-level fields have no prefix, which avoids a leading dot.
    if (m_node->path.empty()) return std::string(name);
    std::string path = m_node->path;
    path += '.';
    path += name;
    return path;
}

}  // namespace hex
