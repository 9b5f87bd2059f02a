#pragma once
// AssetReader: reads designer data from a JSON object into C++ values, with errors that say
// exactly where and what is wrong, in one line:
//
//   levels.json: Levels.Items[3].Speed: expected number, got "fast"
//
// Typical use, with a struct that keeps its defaults for fields the file leaves out:
//
//   struct Wave { int count = 3; float delay = 0.5f; glm::vec3 spawn{0.0f}; };
//   void ReadAsset(hex::AssetReader& r, Wave& w) {            // found by argument-dependent lookup
//       r.Field("Count", w.count).Field("Delay", w.delay).Field("Spawn", w.spawn);
//   }
//   hex::AssetReader reader(json, "waves.json");
//   reader.Field("Waves", waves);  // std::vector<Wave>; each element is checked for typos
//   reader.Finish();               // throws on a field nobody read, such as "Cuont"
//
// Supported field types and their JSON forms:
//   bool                  true / false
//   integral types        integers within the type's range (2.0 is not an integer)
//   float, double         any number; a float must be within float range
//   std::string           a string
//   enums                 a name from the enum's table when it has one (see AssetEnumNames below)
//                         or an integer that is one of the table's values; without a table, an
//                         integer within the underlying type's range
//   glm::vec<N, T>        an array of exactly N elements, each read as T ([1, 2, 3] for a vec3)
//   std::vector<T>        an array whose elements are read as T
//   structs               an object, read by `void ReadAsset(AssetReader&, T&)` found by ADL; the
//                         nested reader is finished (unknown fields rejected) right after it
//
// Enum name tables, also found by ADL next to the enum:
//   constexpr hex::AssetEnumName<Mode> k_modeNames[] = {{"Easy", Mode::Easy},
//                                                       {"Hard", Mode::Hard}};
//   constexpr std::span<const hex::AssetEnumName<Mode>> AssetEnumNames(Mode) {
//       return k_modeNames;
//   }
//
// Parsing: ParseAsset turns an asset's text into the JSON the readers take, with the parser's
// failures as AssetErrors too (see below), so every problem of a file is one line naming it.
//
// Errors are hex::AssetError. After a throw the value being read may be partly assigned; a load
// that throws is meant to be abandoned. The JSON must outlive every reader made from it.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>

namespace hex {

// A missing, unreadable or malformed asset. what() is one line that starts with the file name
// (control characters from names or data show as '?').
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the text of the asset `file` (comments allowed). Every parser failure is an
// AssetError naming the file: a syntax error with its line and column
//   "bad.json: parse error at line 3, column 8: syntax error while parsing value - ..."
// and a number the parser cannot hold (beyond a double's range) with the field it stands in
//   "levels.json: Levels.Items[3].Speed: expected finite number, got 1e400"
nlohmann::json ParseAsset(std::string_view text, const std::string& file);

template <class E>
struct AssetEnumName {
    std::string_view name;
    E value;
};

class AssetReader {
public:
    // A reader for one JSON object. `file` names the asset in messages; `path` is the dotted
    // path of this object inside the file ("" for the top level). Throws AssetError when
    // `object` is not an object.
    AssetReader(const nlohmann::json& object, std::string file, std::string path = "");

    // Reads the field into `out` when it is present (null counts as present, and is a type
    // error for every type); leaves `out` untouched when it is absent.
    template <class T>
    AssetReader& Field(std::string_view name, T& out);

    // As Field, but an absent field is an error ("missing required field").
    template <class T>
    AssetReader& Required(std::string_view name, T& out);

    // A reader for a nested object, for groups that do not map to one struct. An absent field
    // gives a reader over an empty object, so its fields keep their defaults. This reader's
    // Finish() also checks every reader handed out here.
    AssetReader Object(std::string_view name);

    // Calls fn(AssetReader&) for a nested object when it is present, then finishes that reader.
    template <class Fn>
    AssetReader& Object(std::string_view name, Fn&& fn);

    // Calls fn(AssetReader&) for each object of an array when it is present, finishing each;
    // element paths carry their index ("Items[3]").
    template <class Fn>
    AssetReader& Array(std::string_view name, Fn&& fn);

    // Whether the field is present. Does not count as reading it.
    bool Has(std::string_view name) const;

    // Throws AssetError for the first field (in key order) that no call above asked for:
    // "<file>: <path.field>: unknown field", with a suggestion when a read name is close.
    // Then checks the readers handed out by Object(name).
    void Finish() const;

    // Throws AssetError "<file>: <path.name>: <message>", for checks that only the caller can
    // make (a range, a relation between fields).
    [[noreturn]] void Fail(std::string_view name, std::string_view message) const;

    const std::string& File() const;
    const std::string& Path() const;
    // The dotted path of a field of this object.
    std::string PathOf(std::string_view name) const;

private:
    struct Node;
    // Records `name` as read and returns its value, or nullptr when it is absent.
    const nlohmann::json* Take(std::string_view name);

    std::shared_ptr<Node> m_node;  // shared by copies, so they see each other's reads
};

// Helpers the templates below are built on; not part of the interface.
namespace asset_detail {

[[noreturn]] void Fail(const std::string& file, std::string_view path, std::string_view message);
[[noreturn]] void FailType(const std::string& file, std::string_view path,
                           std::string_view expected, const nlohmann::json& got);

void ReadBool(const nlohmann::json& value, bool& out, const std::string& file,
              const std::string& path);
std::int64_t ReadSigned(const nlohmann::json& value, std::int64_t min, std::int64_t max,
                        const std::string& file, const std::string& path);
std::uint64_t ReadUnsigned(const nlohmann::json& value, std::uint64_t max,
                           const std::string& file, const std::string& path);
// `maxMagnitude` is the largest finite value of the target type.
double ReadNumber(const nlohmann::json& value, double maxMagnitude, const std::string& file,
                  const std::string& path);
void ReadString(const nlohmann::json& value, std::string& out, const std::string& file,
                const std::string& path);
std::int64_t ReadEnum(const nlohmann::json& value,
                      std::span<const std::pair<std::string_view, std::int64_t>> names,
                      const std::string& file, const std::string& path);

// Array access. ArraySize throws unless `value` is an array; with `required` >= 0 it also
// throws unless the array has exactly that many elements ("expected <expected>").
std::size_t ArraySize(const nlohmann::json& value, std::string_view expected,
                      std::ptrdiff_t required, const std::string& file, const std::string& path);
const nlohmann::json& ArrayElement(const nlohmann::json& value, std::size_t index);
std::string ElementPath(const std::string& path, std::size_t index);

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {
    static constexpr glm::length_t k_length = L;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { AssetEnumNames(e); };

template <class T>
concept ReadableStruct = requires(AssetReader& reader, T& value) { ReadAsset(reader, value); };

template <class>
inline constexpr bool k_unsupported = false;

template <class T>
void Read(const nlohmann::json& value, T& out, const std::string& file, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        ReadBool(value, out, file, path);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out = static_cast<T>(ReadSigned(value, std::numeric_limits<T>::min(),
                                        std::numeric_limits<T>::max(), file, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(ReadUnsigned(value, std::numeric_limits<T>::max(), file, path));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        out = static_cast<T>(
            ReadNumber(value, static_cast<double>(std::numeric_limits<T>::max()), file, path));
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(value, out, file, path);
    } else if constexpr (NamedEnum<T>) {
        std::vector<std::pair<std::string_view, std::int64_t>> names;
        for (const auto& entry : std::span(AssetEnumNames(T{}))) {
            names.emplace_back(entry.name, static_cast<std::int64_t>(entry.value));
        }
        out = static_cast<T>(ReadEnum(value, names, file, path));
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(value, raw, file, path);
        out = static_cast<T>(raw);
    } else if constexpr (IsGlmVec<T>::value) {
        constexpr auto k_length = IsGlmVec<T>::k_length;
        ArraySize(value, "array of " + std::to_string(k_length) + " numbers", k_length, file,
                  path);
        for (glm::length_t i = 0; i < k_length; ++i) {
            Read(ArrayElement(value, static_cast<std::size_t>(i)), out[i], file,
                 ElementPath(path, static_cast<std::size_t>(i)));
        }
    } else if constexpr (IsStdVector<T>::value) {
        const std::size_t size = ArraySize(value, "array", -1, file, path);
        T items;
        items.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            // Through a local so that std::vector<bool> works too.
            typename T::value_type item{};
            Read(ArrayElement(value, i), item, file, ElementPath(path, i));
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (ReadableStruct<T>) {
        AssetReader reader(value, file, path);
        ReadAsset(reader, out);
        reader.Finish();
    } else {
        static_assert(k_unsupported<T>,
                      "AssetReader cannot read this type: declare "
                      "void ReadAsset(hex::AssetReader&, T&) next to it");
    }
}

}  // namespace asset_detail

template <class T>
AssetReader& AssetReader::Field(std::string_view name, T& out) {
    if (const nlohmann::json* value = Take(name)) {
        asset_detail::Read(*value, out, File(), PathOf(name));
    }
    return *this;
}

template <class T>
AssetReader& AssetReader::Required(std::string_view name, T& out) {
    const nlohmann::json* value = Take(name);
    if (!value) Fail(name, "missing required field");
    asset_detail::Read(*value, out, File(), PathOf(name));
    return *this;
}

template <class Fn>
AssetReader& AssetReader::Object(std::string_view name, Fn&& fn) {
    if (const nlohmann::json* value = Take(name)) {
        AssetReader reader(*value, File(), PathOf(name));
        fn(reader);
        reader.Finish();
    }
    return *this;
}

template <class Fn>
AssetReader& AssetReader::Array(std::string_view name, Fn&& fn) {
    if (const nlohmann::json* value = Take(name)) {
        const std::string path = PathOf(name);
        const std::size_t size = asset_detail::ArraySize(*value, "array", -1, File(), path);
        for (std::size_t i = 0; i < size; ++i) {
            AssetReader reader(asset_detail::ArrayElement(*value, i), File(),
                               asset_detail::ElementPath(path, i));
            fn(reader);
            reader.Finish();
        }
    }
    return *this;
}

}  // namespace hex
