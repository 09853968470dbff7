#pragma once
// Puts events into SDL's queue as if the player made them, so tests and demo scripts drive the
// real input path (SDL queue -> SdlInput -> engine) without a person at the machine. Positions are
// window points; finger positions are 0..1 across the window.
#include <cstdint>
#include <string>

namespace platform {

class SdlWindow;

class SdlEventInjector {
public:
    explicit SdlEventInjector(const SdlWindow& window) : window_(window) {}

    void MouseDown(int x, int y) const;
    void MouseMove(int x, int y) const;
    void MouseUp(int x, int y) const;
    void Click(int x, int y) const;
    void FingerDown(std::int64_t finger, float x, float y) const;
    void FingerMove(std::int64_t finger, float x, float y) const;
    void FingerUp(std::int64_t finger, float x, float y) const;
    // Escape, Return, Backspace, Space or a letter key.
    void Key(const std::string& name) const;
    void Text(const std::string& utf8) const;
    void CloseWindow() const;
    void Minimize(bool minimized) const;

private:
    const SdlWindow& window_;
};

}  // namespace platform
