/*
 * Builds and caches what stickmen are drawn with. Get finds the runtime's single instance or adds
 * one, and its constructor makes the body meshes, the controller and the two fallback materials
 * straight away. Skin materials, accessories and patterns wait until For is first asked for a look
 * that needs them. Later calls return the cached objects, so stickmen with the same look share
 * them.
 */
#include "game/stickman_art.h"

#include "engine/anim/animation_clip.h"
#include "game/stickman_meshes.h"

namespace {

std::shared_ptr<hex::Material> Lit(const std::string& name, const glm::vec4& color, float gloss, float specular) {
    auto m = hex::Material::Create(name, "Standard");
    m->SetColor(color);
    m->SetColor("_SpecColor", glm::vec4(glm::vec3(specular), 1.0f));
    m->SetFloat("_Glossiness", gloss);
    return m;
}

std::shared_ptr<const hex::AnimatorController> MakeController() {
    namespace P = StickmanParameters;
    using hex::AnimatorCondition;
    using hex::AnimatorParameterType;
    auto c = std::make_shared<hex::AnimatorController>("Stickman");
    // No transition below tests these bools or the DanceType integer; only the three triggers
    // start a move.
    for (const char* name : {P::k_Run, P::k_Swim, P::k_Fall, P::k_Dance1, P::k_Dance2}) {
        c->AddParameter(name, AnimatorParameterType::Bool);
    }
    for (const char* name : {P::k_Kick, P::k_Push, P::k_Dance}) c->AddParameter(name, AnimatorParameterType::Trigger);
    c->AddParameter(P::k_DanceType, AnimatorParameterType::Int);
    // The clips carry no curves (the poser moves the limbs); they give each one-off move its
    // length, so the state machine times it and consumes its trigger.
    const auto clip = [](const char* name, float seconds) {
        auto clip = std::make_shared<hex::AnimationClip>(name, seconds);
        return std::shared_ptr<const hex::AnimationClip>(std::move(clip));
    };
    const int idle = c->AddState("Idle", clip("Idle", 1.0f));
    const int kick = c->AddState(P::k_KickState, clip("Kick", P::k_KickSeconds));
    const int push = c->AddState(P::k_PushState, clip("Push", P::k_PushSeconds));
    const int dance = c->AddState(P::k_DanceState, clip("Dance", P::k_DanceSeconds));
    // Any-state transitions let a move interrupt another one, and canTransitionToSelf lets a
    // repeated trigger restart the move already playing.
    c->AddAnyStateTransition({.destination = push, .conditions = {AnimatorCondition::If(P::k_Push)}, .canTransitionToSelf = true});
    c->AddAnyStateTransition({.destination = kick, .conditions = {AnimatorCondition::If(P::k_Kick)}, .canTransitionToSelf = true});
    c->AddAnyStateTransition({.destination = dance, .conditions = {AnimatorCondition::If(P::k_Dance)}, .canTransitionToSelf = true});
    // Exit time is a fraction of the clip, so 1.0 returns to Idle after one full play: 0.45
    // seconds for a kick, 0.7 for a push.
    for (const int move : {kick, push, dance}) c->AddTransition(move, {.destination = idle, .hasExitTime = true, .exitTime = 1.0f});
    return c;
}

}  // namespace

StickmanArt& StickmanArt::Get() {
    hex::Runtime& runtime = hex::Runtime::Current();
    if (auto* art = runtime.FindService<StickmanArt>()) return *art;
    return runtime.AddService<StickmanArt>();
}

StickmanArt::StickmanArt()
    : head(StickmanMeshes::Head()),
      torso(StickmanMeshes::Torso()),
      arm(StickmanMeshes::Arm()),
      leg(StickmanMeshes::Leg()),
      contactRing(StickmanMeshes::ContactRing()),
      controller(MakeController()),
      neutralRing(RingMaterial("StickmanRing", glm::vec4(1.0f, 1.0f, 1.0f, 0.6f))),
      undressed(Lit("StickmanUndressed", glm::vec4(0.85f, 0.85f, 0.85f, 1.0f), 0.4f, 0.2f)) {}

std::shared_ptr<hex::Material> StickmanArt::RingMaterial(const std::string& name, const glm::vec4& color) {
    auto m = hex::Material::Create(name, "Unlit/Color");
    // Transparent mode lets the colour's alpha take effect, such as the 0.6 of the neutral ring.
    m->SetRenderMode(hex::RenderMode::Transparent);
    m->SetColor(color);
    return m;
}

// The name is the only cache key: a look with a known name but different colours gets the
// materials made first. The returned reference stays valid as more looks are added, because map
// insertion does not move existing elements.
const StickmanArt::LookMaterials& StickmanArt::For(const SkinLook& look) {
    if (auto found = m_looks.find(look.Name); found != m_looks.end()) return found->second;
    LookMaterials m;
    m.body = Lit(look.Name + " Body", look.Body, 0.55f, 0.25f);
    // When both colours are equal, head and body share one material instead of making a duplicate.
    m.head = look.HeadColor == look.Body ? m.body : Lit(look.Name + " Head", look.HeadColor, 0.55f, 0.25f);
    m.accent = Lit(look.Name + " Accent", look.Accent, 0.7f, 0.4f);
    // Meshes are cached by kind, not by skin, so two skins with a Cap use one mesh. Indexing
    // inserts a null entry for a new kind, which the next line fills; for None it stays null.
    auto& accessory = m_accessories[look.Accessory];
    if (!accessory) accessory = StickmanMeshes::Accessory(look.Accessory);
    m.accessory = accessory;
    auto& pattern = m_patterns[look.Pattern];
    if (!pattern) pattern = StickmanMeshes::Pattern(look.Pattern);
    m.pattern = pattern;
    return m_looks.emplace(look.Name, std::move(m)).first->second;
}
