/*
 * Keeps keyed digests of passwords in one list for the process, guarded by one mutex. Contains and
 * Remember build the digest the same way, from the password and the stored hash, so a password is
 * found only together with the hash it was remembered for.
 */
#include "backend/VerifiedPasswords.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <deque>
#include <mutex>
#include <string>

#include "backend/SessionToken.h"

namespace {

// A handful is plenty: one process signs in to one or two accounts.
constexpr std::size_t kKept = 32;

struct Memo {
    std::mutex mutex;
    std::vector<unsigned char> key = SessionToken::RandomBytes(32);
    std::deque<std::string> digests;
};

// Built on first use, which C++ makes thread-safe; the key then lasts as long as the process.
Memo& TheMemo() {
    static Memo memo;
    return memo;
}

// Returns an empty string if the HMAC fails; Contains then reports no match and Remember keeps
// nothing.
std::string Digest(const std::vector<unsigned char>& key, std::string_view password, const PasswordHasher::Hash& h) {
    std::string data(h.salt.begin(), h.salt.end());
    data.append(h.digest.begin(), h.digest.end());
    data += std::to_string(h.iterations);
    // Ends the number: without it, 10 iterations with password "5" and 1 with "05" would both add
    // "105".
    data += '\0';
    data.append(password);
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), out.data(), &size))
        return {};
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

}  // namespace

bool VerifiedPasswords::Contains(std::string_view password, const PasswordHasher::Hash& stored) {
    Memo& memo = TheMemo();
    std::lock_guard lock(memo.mutex);
    const std::string d = Digest(memo.key, password, stored);
    if (d.empty()) return false;
    for (const std::string& kept : memo.digests)
        if (kept == d) return true;
    return false;
}

void VerifiedPasswords::Clear() {
    Memo& memo = TheMemo();
    std::lock_guard lock(memo.mutex);
    memo.digests.clear();
}

void VerifiedPasswords::Remember(std::string_view password, const PasswordHasher::Hash& stored) {
    Memo& memo = TheMemo();
    std::lock_guard lock(memo.mutex);
    std::string d = Digest(memo.key, password, stored);
    if (d.empty()) return;
    for (const std::string& kept : memo.digests)
        if (kept == d) return;
    memo.digests.push_back(std::move(d));
    // The 33rd digest pushes out the oldest.
    if (memo.digests.size() > kKept) memo.digests.pop_front();
}
