#pragma once
// Application services: quit, open an address, device information.
namespace engine {
class Application {
public:
    bool QuitRequested() const { return quit_; }
    void Quit() { quit_ = true; }
private:
    bool quit_ = false;
};
}  // namespace engine
