#pragma once
// Weak handles: anything that can outlive its target holds a Ref, which reads as empty once the
// target is destroyed.
#include <memory>

namespace engine {

// Shared between an object and every Ref to it; the object clears it when it is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at (scene objects and components).
class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    bool Alive() const { return life_->alive; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: an empty Ref reads like a null pointer
    Ref(T* target) {         // NOLINT: taking a Ref of a live object is always safe
        if (target) {
            token_ = target->Life();
            ptr_ = target;
        }
    }
    Ref(T& target) : Ref(&target) {}  // NOLINT
    template <typename U>
    Ref(const Ref<U>& other) : token_(other.Token()), ptr_(other.Raw()) {}  // NOLINT: upcast

    T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { token_.reset(); ptr_ = nullptr; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    T* Raw() const { return ptr_; }

private:
    std::shared_ptr<LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace engine
