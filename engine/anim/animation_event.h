#pragma once
// Animation events: a clip marks moments (say, the end of a stroke) with a function name and
// an optional parameter. When the animator's time crosses an event, it is delivered to every
// component on the animator's object that implements AnimationEventReceiver, in component
// order; the receiver dispatches on functionName. Each crossing delivers once: a looping clip
// delivers again on every cycle.

#include <string>

namespace hex {

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    std::string functionName{};
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter{};
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace hex
