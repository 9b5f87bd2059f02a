/*
 * Forwards static resource calls to the Resources object held by the current runtime's Assets
 * service, so a runtime with that service must be current before they are used.
 */
#include "engine/platform/assets.h"

namespace hex {

Assets::Assets(const std::filesystem::path& root)
    : m_resources(root.empty() ? std::filesystem::path(Resources::FindAssetsRoot()) : root) {}

Resources& Assets::Get() { return Runtime::Current().GetService<Assets>().m_resources; }
nlohmann::json Assets::LoadJson(std::string_view relativePath) { return Get().LoadJson(relativePath); }
bool Assets::Exists(std::string_view relativePath) { return Get().Exists(relativePath); }
const std::filesystem::path& Assets::Root() { return Get().Root(); }

}  // namespace hex
