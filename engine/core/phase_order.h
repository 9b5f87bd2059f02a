#pragma once
// The priorities engine modules (and the program) give their phase hooks, in one table, so
// the order inside each phase can be read, and changed, in one place. Hooks of a phase run
// by ascending priority, then in the order they were added (Runtime::AddHook); the phases
// themselves run in the order runtime.h describes. Game code that adds a hook picks a value
// between two of these and says why, as each entry here does.
//
// Only relative order matters; the gaps leave room for hooks that must sit in between.

namespace hex::phase_order {

// Phase::FrameStart (after time advances, before pending Starts) --------------------------
// The ad SDK stand-in hands its due callbacks to its worker and waits for them, so the work
// they post to the main-thread dispatcher runs in this frame's input phase (k_dispatcher).
inline constexpr int k_adSdk = 0;
// The analytics stand-ins deliver their callbacks (init completion, conversion data) after
// the ad SDK's, on the main thread, before pending Starts.
inline constexpr int k_analyticsSdk = 10;

// Phase::FixedStep (once per fixed step, after every FixedUpdate) -----------------------
// The physics step, then its trigger callbacks. Nothing else runs here yet; a hook that must
// see the step's results goes after it.
inline constexpr int k_physicsStep = 0;

// Phase::AfterFixedStep (after the routines waiting for a fixed step) -------------------
// Tweens on the fixed loop: they move what the next physics step pushes into the world.
inline constexpr int k_fixedTweens = 0;

// Phase::Input (after the fixed steps, before Update) ------------------------------------
// The window pumps the platform's events first: they feed Input's queue this frame.
inline constexpr int k_windowEvents = -2000;
// Input applies the queued pointer events (window, bots, tests): every later hook and
// Update sees this frame's press and release.
inline constexpr int k_input = -1000;
// The UI event system routes the pointer next, so it claims a press on a widget before the
// world hears of it.
inline constexpr int k_uiEvents = -950;
// Physics casts a press the UI did not claim into the world (OnPointerDownOnCollider).
inline constexpr int k_physicsPress = -900;
// Work posted to the main thread runs last, so it sees this frame's input and whatever the
// presses above did, and still comes before Update.
inline constexpr int k_dispatcher = -500;

// Phase::AfterUpdate (after Update, routines and delayed calls) ---------------------------
// The crowd moves agents and writes their transforms first, so animators and tweens that pose
// what an agent carries start from where it stands this frame.
inline constexpr int k_crowd = -100;
// Animators step before the tweens: a tween on an animated transform has the last word.
inline constexpr int k_animators = -50;
// The normal tween loop.
inline constexpr int k_tweens = 0;

// Phase::AfterLateUpdate (after LateUpdate) ----------------------------------------------
// The late tween loop.
inline constexpr int k_lateTweens = 0;
// Particle systems advance after the late tweens, so emitters have their final pose.
inline constexpr int k_particles = 100;
// The audio mixer publishes the sources last, so this frame's volume tweens are heard.
inline constexpr int k_audio = 1000;

// Phase::Render ---------------------------------------------------------------------------
// The UI lays out canvases and fills its draw lists before the backend draws the frame.
inline constexpr int k_uiLayout = -100;
// The render world hands the frame to its backend (which sets visibility).
inline constexpr int k_renderFrame = 0;

// Phase::FrameEnd (after deferred destruction and scene loads) ----------------------------
// The program's periodic screenshots: the frame is drawn by then.
inline constexpr int k_screenshots = 0;

static_assert(k_windowEvents < k_input && k_input < k_uiEvents && k_uiEvents < k_physicsPress &&
              k_physicsPress < k_dispatcher);
static_assert(k_crowd < k_animators && k_animators < k_tweens);
static_assert(k_lateTweens < k_particles && k_particles < k_audio);
static_assert(k_uiLayout < k_renderFrame);

}  // namespace hex::phase_order
