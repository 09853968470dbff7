#pragma once
// Secrets (session tokens, saved logins) in a file only its owner can read.
#include <filesystem>
namespace engine {
class CredentialStore {
public:
    explicit CredentialStore(std::filesystem::path file) : file_(std::move(file)) {}
private:
    std::filesystem::path file_;
};
}  // namespace engine
