/*
 * Turns an asset name into parsed JSON. Resolve checks the name as text and joins it to m_root;
 * LoadJson then looks at what is there, reads it whole and hands the text to ParseAsset. Failures
 * met on the way go through Fail, while Exists folds them into false. FindAssetsRoot is static and
 * only returns a folder, so it never changes an existing object's root.
 */
#include "engine/platform/resources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#ifndef HEXDROP_SOURCE_ASSETS_DIR
#define HEXDROP_SOURCE_ASSETS_DIR "assets"
#endif

namespace hex {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void Fail(std::string_view relativePath, std::string_view reason) {
    std::string message(relativePath);
    message += ": ";
    message += reason;
    // what() is promised to be one line, and both the name and parser messages come from data
    // (a NUL would even cut the C string short).
    for (char& c : message) {
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from being
        // replaced too.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    throw AssetError(message);
}

std::string ReadWhole(const fs::path& path, std::string_view relativePath) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) Fail(relativePath, std::string("cannot open: ") + std::strerror(errno));
    std::string text;
    char buffer[16 * 1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) {
        Fail(relativePath, std::string("cannot read: ") + std::strerror(errno));
    }
    return text;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : m_root(std::move(root)) {}

std::string Resources::FindAssetsRoot() {
    if (const char* fromEnvironment = std::getenv("HEXDROP_ASSETS");
        fromEnvironment && *fromEnvironment) {
        return fromEnvironment;
    }
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path folder = executable.parent_path();
        // For /g/build/x/game this tries /g/build/x/assets, /g/build/assets, then /g/assets.
        for (int up = 0; up <= 2; ++up) {
            const fs::path candidate = folder / "assets";
            if (fs::is_directory(candidate, ec)) return candidate.string();
            folder = folder.parent_path();
        }
    }
    return HEXDROP_SOURCE_ASSETS_DIR;
}

std::filesystem::path Resources::Resolve(std::string_view relativePath,
                                         std::string* reason) const {
    auto refuse = [reason](const char* why) {
        if (reason) *reason = why;
        return fs::path();
    };
    if (relativePath.empty()) return refuse("empty asset name");
    // ReadWhole opens the path as a C string, which would end at the NUL and name another file.
    if (relativePath.find('\0') != std::string_view::npos) {
        return refuse("asset name contains a NUL byte");
    }
    const fs::path relative(relativePath);
    if (relative.is_absolute() || relative.has_root_path()) {
        return refuse("asset names are relative to the assets folder; absolute paths are refused");
    }
    for (const fs::path& part : relative) {
        // Whole components are compared: "a..b" passes, but "a/../b" is refused even though it
        // stays inside the folder.
        if (part == "..") return refuse("'..' is refused in asset names");
    }
    return m_root / relative;
}

nlohmann::json Resources::LoadJson(std::string_view relativePath) const {
    std::string reason;
    const fs::path path = Resolve(relativePath, &reason);
    if (path.empty()) Fail(relativePath, reason);

    std::error_code ec;
    // Other errors, such as a denied permission, fall through to ReadWhole, where a failing fopen
    // reports its errno.
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        Fail(relativePath, "not found in " + m_root.string());
    }
    if (status.type() == fs::file_type::directory) Fail(relativePath, "is a folder, not a file");

    return ParseAsset(ReadWhole(path, relativePath), std::string(relativePath));
}

bool Resources::Exists(std::string_view relativePath) const {
    const fs::path path = Resolve(relativePath, nullptr);
    std::error_code ec;
    // With `ec`, a failed lookup gives false instead of throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace hex
