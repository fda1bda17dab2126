#pragma once
// SaveContainer: the pass-phrase-encrypted file container.
//
//   "XYSV" | version (1 byte) | salt (16) | nonce (24) | ciphertext + tag (16)
//
// The ciphertext is XChaCha20-Poly1305 of the serialised text, with the
// header as associated data, so a flipped bit anywhere (header included) or a
// wrong pass phrase is detected and nothing is loaded. The key is derived
// from the pass phrase and the salt with argon2id (interactive limits) and
// cached by salt: a run derives once, and every save of the run reuses the
// same salt and key, so saving never pays the derivation.
#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace xiyou {

class SaveContainer {
public:
    static constexpr std::string_view kMagic = "XYSV";
    static constexpr std::uint8_t kVersion = 1;
    static constexpr std::size_t kSaltBytes = 16;
    static constexpr std::size_t kNonceBytes = 24;
    static constexpr std::size_t kTagBytes = 16;
    static constexpr std::size_t kKeyBytes = 32;
    static constexpr std::size_t kHeaderBytes = 4 + 1 + kSaltBytes + kNonceBytes;

    enum class OpenError { None, NotContainer, UnknownVersion, Truncated, BadTag, NoKey };

    explicit SaveContainer(std::string passphrase);
    ~SaveContainer();
    SaveContainer(const SaveContainer&) = delete;
    SaveContainer& operator=(const SaveContainer&) = delete;

    // A new pass phrase forgets every derived key.
    void setPassphrase(const std::string& passphrase);
    const std::string& passphrase() const { return passphrase_; }

    // The container holding `plain`; nothing when no key could be derived.
    std::optional<std::string> seal(std::string_view plain);
    // The plain text of a container, or why there is none.
    OpenError open(std::string_view bytes, std::string& plain);

    static bool looksLikeContainer(std::string_view bytes);
    static const char* describe(OpenError e);

    // How many times a key was derived (tests check that saves derive none).
    int derivations() const { return derivations_; }

    using Salt = std::array<unsigned char, kSaltBytes>;
    using Key = std::array<unsigned char, kKeyBytes>;
    // A new random salt.
    static Salt freshSalt();
    // The salt in a container's header; nothing when `bytes` is no container.
    static std::optional<Salt> saltOf(std::string_view bytes);
    // The key of a pass phrase and salt (argon2id, interactive limits); its
    // scratch memory is given back before it returns. Safe on any thread.
    static std::optional<Key> derive(const std::string& passphrase, const Salt& salt);
    // A key being derived elsewhere (a worker started at launch) for this
    // pass phrase and salt: the first need of that salt takes it, waiting
    // for it when it is not ready yet, in place of deriving again; a run
    // that finds no file seals with that salt. A new pass phrase drops it.
    void expectKey(const Salt& salt, std::shared_future<std::optional<Key>> key);

private:
    const Key* keyFor(const Salt& salt);
    void wipe();

    std::string passphrase_;
    std::map<Salt, Key> keys_;
    std::optional<Salt> writeSalt_;  // the salt every save of this run uses
    std::optional<std::pair<Salt, std::shared_future<std::optional<Key>>>> expected_;
    int derivations_ = 0;
    bool ready_ = false;  // the crypto library initialised (idempotent, 1 when already)
};

}  // namespace xiyou
