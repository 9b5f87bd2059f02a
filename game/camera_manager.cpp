/*
 * Finds the scene's cameras by tag or name and keeps handles to them, searching again from a
 * getter only while its own handle is empty.
 */
#include "game/camera_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/render/camera.h"

void CameraManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    Fetch();
}

void CameraManager::Fetch() {
    if (!m_MainCamera) {
        if (hex::GameObject* go = hex::GameObject::FindWithTag(hex::Tags::MainCamera)) {
            m_MainCamera = go->GetComponent<hex::Camera>();
        }
    }
    // Each handle is tested separately, so a search for one camera leaves the other's valid handle
    // alone.
    if (!m_UICamera) {
        if (hex::GameObject* go = hex::GameObject::Find("Camera UI")) m_UICamera = go->GetComponent<hex::Camera>();
    }
}

hex::Camera* CameraManager::MainCamera() {
    if (!m_MainCamera) Fetch();
    return m_MainCamera.Get();
}

hex::Camera* CameraManager::UICamera() {
    // While no such camera is found, each call repeats the search and returns null.
    if (!m_UICamera) Fetch();
    return m_UICamera.Get();
}
