/*
 * Checks how Resources finds, loads and refuses assets, using real files in a scratch folder made
 * anew for each test. The fixture writes files under the assets root, and LoadError turns a thrown
 * AssetError into its text, so that whole messages can be compared. One file is placed beside the
 * assets folder to give the refusal cases a real target. The last test needs no fixture: it
 * changes an environment variable for the length of a scope and looks at the root that is chosen.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace hex {
namespace {

namespace fs = std::filesystem;

// An assets folder inside a scratch folder, so that there is something outside it to reach for.
class ResourcesTest : public testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and the counter separates
    // fixtures within one process: the names end in -0, -1 and so on.
    static fs::path UniqueScratchPath() {
        static std::atomic<int> s_counter{0};
        return fs::path(testing::TempDir()) / ("hexdrop-resources-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(s_counter++));
    }

    ResourcesTest() {
        // Process ids get reused, so a folder left by a run that crashed could carry the same
        // name.
        fs::remove_all(m_scratch);
        fs::create_directories(m_scratch / "assets");
        // The file really exists, so a load that escaped the assets folder would succeed and be
        // noticed, instead of failing as not found.
        Write(m_scratch / "secret.json", R"({"outside": true})");
    }
    ~ResourcesTest() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the program.
        fs::remove_all(m_scratch, ec);
    }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a test loads it. Binary mode keeps line ends as written, which the line and
        // column checks rely on.
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteAsset(const std::string& relative, const std::string& text) {
        Write(Root() / relative, text);
    }
    fs::path Root() const { return m_scratch / "assets"; }

    // The message of the AssetError LoadJson throws, or nullopt when it does not throw.
    std::optional<std::string> LoadError(const std::string& relative) const {
        // Only AssetError is turned into text. Any other exception type passes through and fails
        // the test.
        try {
            (void)m_resources.LoadJson(relative);
        } catch (const AssetError& error) {
            return error.what();
        }
        return std::nullopt;
    }

    // Must stay declared above m_resources, whose initializer reads it. The folders are made
    // later, in the constructor body, so Resources is built on a root that need not exist yet.
    fs::path m_scratch = UniqueScratchPath();
    Resources m_resources{m_scratch / "assets"};
};

TEST_F(ResourcesTest, LoadsAssetsFromSubfoldersAndAllowsComments) {
    WriteAsset("levels/level_01.json", R"({
        // designers leave notes here
        "Name": "Harbour", /* and here */
        "Tiles": [1, 2, 3]
    })");
    EXPECT_TRUE(m_resources.Exists("levels/level_01.json"));
    EXPECT_TRUE(m_resources.Exists("./levels/level_01.json"));
    const nlohmann::json level = m_resources.LoadJson("levels/level_01.json");
    EXPECT_EQ(level, (nlohmann::json{{"Name", "Harbour"}, {"Tiles", {1, 2, 3}}}));
}

TEST_F(ResourcesTest, MissingAssetsAreOneLineErrorsNamingThePath) {
    fs::create_directories(Root() / "levels");
    EXPECT_FALSE(m_resources.Exists("levels/missing.json"));
    // A folder does not count as an asset for Exists, just like a missing file; only the LoadJson
    // messages tell the two apart.
    EXPECT_FALSE(m_resources.Exists("levels"));
    EXPECT_EQ(LoadError("levels/missing.json"),
              "levels/missing.json: not found in " + Root().string());
    EXPECT_EQ(LoadError("levels"), "levels: is a folder, not a file");
}

TEST_F(ResourcesTest, ParseErrorsGivePositionInOneLine) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": }\n",
         "bad.json: parse error at line 3, column 8: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"{\"a\": 1",
         "bad.json: parse error at line 1, column 8: syntax error while parsing object - "
         "unexpected end of input; expected '}'"},
        {"", "bad.json: parse error at line 1, column 1: syntax error while parsing value - "
             "unexpected end of input; expected '[', '{', or a literal"},
        {"{\"a\": 1} trailing",
         "bad.json: parse error at line 1, column 12: syntax error while parsing value - "
         "invalid literal; last read: '1} tra'; expected end of input"},
        {"{\"a\": \"two\nlines\"}",
         "bad.json: parse error at line 2, column 0: syntax error while parsing value - "
         "invalid string: control character U+000A (LF) must be escaped to \\u000A or \\n; "
         "last read: '\"two<U+000A>'"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file, so LoadJson has to read it again each time; a
        // result kept by name would repeat the first message.
        WriteAsset("bad.json", c.text);
        EXPECT_EQ(LoadError("bad.json"), c.message) << c.text;
    }
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
    const std::string absoluteInside = (Root() / "inside.json").string();
    WriteAsset("inside.json", "{}");
    WriteAsset("levels/a.json", "{}");
    struct Case {
        std::string name;
        std::string reason;
    };
    // Names are judged by their spelling, not by where they lead: levels/../inside.json and the
    // absolute path to inside.json both point at an existing file within the root and are still
    // refused.
    const Case cases[] = {
        {"../secret.json", "'..' is refused in asset names"},
        {"levels/../../secret.json", "'..' is refused in asset names"},
        {"levels/../inside.json", "'..' is refused in asset names"},
        {(m_scratch / "secret.json").string(),
         "asset names are relative to the assets folder; absolute paths are refused"},
        {absoluteInside,
         "asset names are relative to the assets folder; absolute paths are refused"},
        {"", "empty asset name"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadError(c.name), c.name + ": " + c.reason);
        EXPECT_FALSE(m_resources.Exists(c.name)) << c.name;
    }
    // Control characters in a name are shown, not passed through.
    EXPECT_EQ(LoadError(std::string("inside.json\0../secret.json", 26)),
              "inside.json?../secret.json: asset name contains a NUL byte");
    // The line break becomes a question mark to keep the message on one line. Unlike a NUL byte it
    // does not get the name refused, so the lookup goes ahead and reports not found.
    EXPECT_EQ(LoadError("new\nline.json"), "new?line.json: not found in " + Root().string());
}

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
public:
    // A null value removes the variable. The old value is copied into a string because the pointer
    // from getenv may become invalid once the environment changes.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // An empty optional means the variable was not set before, which differs from being set to
        // an empty string, so it is removed again.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the old value a second time, possibly after someone else had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ResourcesFindAssetsRoot, EnvironmentWinsOverTheFoldersNearTheProgram) {
    {
        ScopedEnvironment environment("HEXDROP_ASSETS", "/somewhere/else/assets");
        EXPECT_EQ(Resources::FindAssetsRoot(), "/somewhere/else/assets");
    }
    {
        // An empty variable is as good as none.
        ScopedEnvironment environment("HEXDROP_ASSETS", "");
        // The result depends on where the program runs, so only its form is checked: an absolute
        // path ending in assets.
        const fs::path found = Resources::FindAssetsRoot();
        EXPECT_TRUE(found.is_absolute()) << found;
        EXPECT_EQ(found.filename(), "assets") << found;
    }
}

}  // namespace
}  // namespace hex
