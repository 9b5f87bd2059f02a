#pragma once
// A behaviour that writes every hook it receives into a shared journal, so tests can pin
// the lifecycle order against the documented one.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hex::testing {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
};

class Spy : public Behaviour {
public:
    Spy(Journal& journal, std::string label, int order = 0, bool recordFrames = false)
        : m_journal(journal), m_label(std::move(label)), m_order(order), m_recordFrames(recordFrames) {}

    int ExecutionOrder() const override { return m_order; }

    // Optional extra work inside a hook, for tests that change the world from a callback.
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

protected:
    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void Update() override {
        if (m_recordFrames) m_journal.Add(m_label + ".Update");
        if (onUpdate) onUpdate();
    }
    void FixedUpdate() override {
        if (m_recordFrames) m_journal.Add(m_label + ".FixedUpdate");
    }
    void LateUpdate() override {
        if (m_recordFrames) m_journal.Add(m_label + ".LateUpdate");
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override { m_journal.Add(m_label + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { m_journal.Add(m_label + ".Quit"); }

private:
    void Hook(const char* name, const std::function<void()>& extra) {
        m_journal.Add(m_label + "." + name);
        if (extra) extra();
    }

    Journal& m_journal;
    std::string m_label;
    int m_order;
    bool m_recordFrames;
};

}  // namespace hex::testing
