#pragma once
// A fresh runtime with a tween manager, and a plain float to tween.

#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace hex::testing {

class TweenTest : public EngineTest {
protected:
    TweenTest() : tweens(runtime.AddService<TweenManager>(runtime)) {}

    // A linear tween of `value`, so expectations are plain fractions.
    Tween FloatTo(float end, float duration, float* target = nullptr) {
        float* p = target ? target : &value;
        return Tweens::To(nullptr, [p] { return *p; }, [p](float v) { *p = v; }, end, duration).SetEase(Ease::Linear);
    }
    // Appends `name` to the log when called.
    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] { log.push_back(name); };
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(log.begin(), log.end(), name)); }

    TweenManager& tweens;
    float value = 0;
    std::vector<std::string> log;
};

}  // namespace hex::testing
