/*
 * Seals text into a container and opens it again with libsodium. Both directions get their key
 * from keyFor, which tries the cache, then the key announced through expectKey, and derives one
 * itself last. The first seal settles the salt for later ones and prefers a salt whose key is
 * cached or on its way, so opening a file or calling expectKey beforehand spares it a derivation.
 * Nothing here locks the cached state, so calls on one object must not overlap.
 */
#include "save/SaveContainer.h"

#include <sodium.h>

#include <cstring>

namespace xiyou {

SaveContainer::SaveContainer(std::string passphrase)
    : passphrase_(std::move(passphrase)), ready_(sodium_init() >= 0) {}

SaveContainer::~SaveContainer() { wipe(); }

void SaveContainer::wipe() {
    // sodium_memzero is used because a compiler may drop a plain memset on memory that is about to
    // be freed.
    for (auto& [salt, key] : keys_) sodium_memzero(key.data(), key.size());
    keys_.clear();
    writeSalt_.reset();
}

void SaveContainer::setPassphrase(const std::string& passphrase) {
    // Setting the same pass phrase again keeps the cached keys; wiping them would cost a new
    // derivation.
    if (passphrase == passphrase_) return;
    wipe();
    expected_.reset();  // derived from the old pass phrase
    passphrase_ = passphrase;
}

SaveContainer::Salt SaveContainer::freshSalt() {
    Salt s{};
    if (sodium_init() >= 0) randombytes_buf(s.data(), s.size());
    return s;
}

std::optional<SaveContainer::Salt> SaveContainer::saltOf(std::string_view bytes) {
    // The salt fills bytes 5 to 20, yet the whole 45-byte header must be there. The version byte
    // is not looked at here; open checks it.
    if (!looksLikeContainer(bytes) || bytes.size() < kHeaderBytes) return std::nullopt;
    Salt salt;
    std::memcpy(salt.data(), bytes.data() + 5, kSaltBytes);
    return salt;
}

std::optional<SaveContainer::Key> SaveContainer::derive(const std::string& passphrase,
                                                        const Salt& salt) {
    if (sodium_init() < 0) return std::nullopt;
    Key key{};
    if (crypto_pwhash(key.data(), key.size(), passphrase.data(), passphrase.size(), salt.data(),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;  // out of memory: no key, the caller fails cleanly
    }
    return key;
}

void SaveContainer::expectKey(const Salt& salt, std::shared_future<std::optional<Key>> key) {
    // A key already cached makes the announced one needless. Otherwise emplace replaces an earlier
    // announcement, so only the latest is held.
    if (keys_.count(salt) || !key.valid()) return;
    expected_.emplace(salt, std::move(key));
}

const SaveContainer::Key* SaveContainer::keyFor(const Salt& salt) {
    if (!ready_) return nullptr;  // no crypto library: every seal and open fails cleanly
    if (auto it = keys_.find(salt); it != keys_.end()) return &it->second;
    if (expected_ && expected_->first == salt) {
        std::optional<Key> ready = expected_->second.get();  // waits only if still deriving
        // Dropped whatever the result was: if the worker failed, control falls through and the key
        // is derived here.
        expected_.reset();
        if (ready) {
            ++derivations_;
            return &keys_.emplace(salt, *ready).first->second;
        }
    }
    ++derivations_;
    std::optional<Key> key = derive(passphrase_, salt);
    if (!key) return nullptr;
    // Map nodes do not move when others are added, so the returned pointer holds until wipe clears
    // the map.
    return &keys_.emplace(salt, *key).first->second;
}

std::optional<std::string> SaveContainer::seal(std::string_view plain) {
    if (!ready_) return std::nullopt;
    if (!writeSalt_) {
        // Reuse the salt of a file already opened this run, so its key serves,
        // else that of the key being derived since launch.
        if (!keys_.empty()) {
            // With several salts cached this is the lowest in byte order, not the first opened;
            // any would do, as each has its key ready.
            writeSalt_ = keys_.begin()->first;
        } else if (expected_) {
            writeSalt_ = expected_->first;
        } else {
            Salt s;
            randombytes_buf(s.data(), s.size());
            writeSalt_ = s;
        }
    }
    const Key* key = keyFor(*writeSalt_);
    if (!key) return std::nullopt;

    // 100 bytes of text give 45 + 100 + 16 = 161 bytes.
    std::string out(kHeaderBytes + plain.size() + kTagBytes, '\0');
    auto* p = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(p, kMagic.data(), 4);
    p[4] = kVersion;
    std::memcpy(p + 5, writeSalt_->data(), kSaltBytes);
    // A new nonce for each seal is essential: salt and key repeat from save to save, and two texts
    // under the same key and nonce would share a keystream.
    randombytes_buf(p + 5 + kSaltBytes, kNonceBytes);
    unsigned long long clen = 0;
    // The header is authenticated too, so all 45 bytes, nonce included, must be written before
    // this call.
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        p + kHeaderBytes, &clen, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
        p, kHeaderBytes, nullptr, p + 5 + kSaltBytes, key->data());
    out.resize(kHeaderBytes + clen);
    return out;
}

bool SaveContainer::looksLikeContainer(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == kMagic;
}

SaveContainer::OpenError SaveContainer::open(std::string_view bytes, std::string& plain) {
    if (!looksLikeContainer(bytes)) return OpenError::NotContainer;
    if (bytes.size() < 5) return OpenError::Truncated;
    // The version is judged before the full length, because the minimum of 45 + 16 = 61 bytes
    // holds for this version's layout only.
    if (static_cast<std::uint8_t>(bytes[4]) != kVersion) return OpenError::UnknownVersion;
    if (bytes.size() < kHeaderBytes + kTagBytes) return OpenError::Truncated;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    Salt salt;
    std::memcpy(salt.data(), p + 5, kSaltBytes);
    const Key* key = keyFor(salt);
    if (!key) return OpenError::NoKey;
    plain.assign(bytes.size() - kHeaderBytes - kTagBytes, '\0');
    unsigned long long mlen = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &mlen, nullptr, p + kHeaderBytes,
            bytes.size() - kHeaderBytes, p, kHeaderBytes, p + 5 + kSaltBytes, key->data()) != 0) {
        // The earlier returns leave `plain` untouched; this one empties the buffer sized for
        // decryption.
        plain.clear();
        return OpenError::BadTag;
    }
    plain.resize(mlen);
    return OpenError::None;
}

const char* SaveContainer::describe(OpenError e) {
    switch (e) {
        case OpenError::None:
            return "ok";
        case OpenError::NotContainer:
            return "not an encrypted save";
        case OpenError::UnknownVersion:
            return "unknown container version";
        case OpenError::Truncated:
            return "truncated";
        case OpenError::BadTag:
            return "authentication failed (damaged or wrong pass phrase)";
        case OpenError::NoKey:
            return "key derivation failed";
    }
    return "?";
}

}  // namespace xiyou
