/*
 * Implements TCrypt. The constructor derives an RC2-CBC key from the MD5 of the key text, and the
 * other methods handle the format's 4-byte length trailer around that cipher. DecryptBytes checks
 * the sizes, deciphers, and cuts the result to the trailer's length without looking at the
 * padding. DecryptChecked also requires valid PKCS#5 padding, which is how it can report a wrong
 * key. The file methods wrap DecryptBytes and EncryptBytes with reading and writing files. With an
 * empty key no cipher is built, and bytes pass through unchanged apart from the trailer.
 */
#include "download/crypt.h"

#include <cstdint>
#include <cstring>

#include "core/files.h"

namespace sm {
namespace {

// MD5 yields 16 bytes; the 5 kept here equal the 40 effective key bits (5 x 8).
constexpr size_t kDerivedKeyBytes = 5;  // 40 bits of the digest
constexpr size_t kRc2KeyBytes = 16;     // the rest is zero salt
constexpr int kEffectiveKeyBits = 40;

// Reads through unsigned char so that bytes from 0x80 up do not sign-extend. For example, the
// bytes 10 01 00 00 give 0x110 = 272.
uint32_t ReadLittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// The inverse of ReadLittleEndian32: 272 gives the bytes 10 01 00 00.
std::string LittleEndian32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

// PKCS#5: the last byte p (1..8) and p bytes of p at the end.
size_t PaddingSize(const unsigned char* data, size_t size) {
  // A result of 0 means "no valid padding", since valid padding is always at least one byte.
  if (size == 0) return 0;
  const unsigned p = data[size - 1];
  // Rejecting p > size stops the scan from starting before the buffer.
  if (p < 1 || p > kRc2BlockSize || p > size) return 0;
  for (size_t i = size - p; i < size; ++i)
    if (data[i] != p) return 0;
  return p;
}

}  // namespace

// With an empty key no library is made, and the delegated constructor returns before it would need
// one.
TCrypt::TCrypt(std::string_view key)
    : TCrypt(key.empty() ? nullptr : std::make_shared<const CipherLibrary>(), key) {}

TCrypt::TCrypt(std::shared_ptr<const CipherLibrary> library, std::string_view key) {
  if (key.empty()) return;
  library_ = library ? std::move(library) : std::make_shared<const CipherLibrary>();
  const Md5Digest digest = Md5(*library_, key);
  // The 16-byte key is zero-filled, and only its first 5 bytes come from the digest.
  std::string rc2_key(kRc2KeyBytes, '\0');
  std::memcpy(rc2_key.data(), digest.data(), kDerivedKeyBytes);
  rc2_ = std::make_unique<Rc2Cbc>(*library_, rc2_key, kEffectiveKeyBits);
}

TCrypt::~TCrypt() = default;

size_t TCrypt::DecryptBuffer(char* data, size_t size) const {
  if (!rc2_) return size;
  auto* bytes = reinterpret_cast<unsigned char*>(data);
  rc2_->Decrypt(bytes, size);
  // Padding that fails the check counts as 0, so the whole size is returned. For example, 16
  // deciphered bytes ending in four 04 bytes give 12.
  return size - PaddingSize(bytes, size);
}

std::string TCrypt::DecryptBytes(std::string enciphered, std::string_view error_prefix) const {
  const std::string prefix(error_prefix);
  if (enciphered.size() < kCryptTrailerSize) throw CryptError(prefix + ": zero filesize");
  const size_t cipher_size = enciphered.size() - kCryptTrailerSize;
  const uint32_t plain_size = ReadLittleEndian32(enciphered.data() + cipher_size);
  // The block check applies only with a cipher; with an empty key the body may have any length.
  if (rc2_ && cipher_size % kRc2BlockSize != 0)
    throw CryptError(prefix + ": the enciphered part (" + std::to_string(cipher_size) +
                     " bytes) is not a whole number of 8-byte blocks");
  // Checked before deciphering: L may never reach past the deciphered bytes.
  if (plain_size > cipher_size)
    throw CryptError(prefix + ": plain length " + std::to_string(plain_size) + " is beyond the " +
                     std::to_string(cipher_size) + " enciphered bytes");
  // The returned length is ignored: the trailer decides what is kept. Since plain_size is at most
  // cipher_size, the resize only shrinks the string.
  DecryptBuffer(enciphered.data(), cipher_size);
  enciphered.resize(plain_size);
  return enciphered;
}

std::string TCrypt::DecryptChecked(std::string enciphered) const {
  // With an empty key there is no padding to check.
  if (!rc2_) return DecryptBytes(std::move(enciphered));
  if (enciphered.size() < kCryptTrailerSize) throw CryptError("Crypt error: zero filesize");
  const size_t cipher_size = enciphered.size() - kCryptTrailerSize;
  const uint32_t plain_size = ReadLittleEndian32(enciphered.data() + cipher_size);
  // A zero-length ciphertext cannot hold the at least one padding byte that PKCS#5 always adds.
  if (cipher_size == 0 || cipher_size % kRc2BlockSize != 0) throw CryptError("Crypt error: wrong key or damaged file");
  enciphered.resize(cipher_size);
  rc2_->Decrypt(reinterpret_cast<unsigned char*>(enciphered.data()), cipher_size);
  const size_t padding = PaddingSize(reinterpret_cast<const unsigned char*>(enciphered.data()), cipher_size);
  // The length field may keep fewer bytes than the padding leaves; it wins,
  // as the format says. More than that is a wrong key or a damaged file.
  if (padding == 0 || plain_size > cipher_size - padding) throw CryptError("Crypt error: wrong key or damaged file");
  enciphered.resize(plain_size);
  return enciphered;
}

void TCrypt::DecryptFile(const std::string& enciphered_path, const std::string& plain_path) const {
  const std::string plain = DecryptBytes(ReadFileBytes(enciphered_path), "Crypt error");
  WriteFileAtomically(plain_path, plain);
}

std::string TCrypt::DecryptToStream(const std::string& enciphered_path, bool delete_input) const {
  std::string plain = DecryptBytes(ReadFileBytes(enciphered_path), "Crypt error (mem)");
  // This line runs only after DecryptBytes has returned, so a file that fails to decipher is never
  // deleted.
  if (delete_input) DeleteFile(enciphered_path);
  return plain;
}

std::string TCrypt::EncryptBuffer(std::string_view plain) const {
  if (!rc2_) return std::string(plain);
  // Padding is always 1 to 8 bytes. A 13-byte plain text gets three 0x03 bytes, and a 16-byte one
  // gets a whole extra block of eight 0x08 bytes, so there is always padding to strip.
  const size_t padding = kRc2BlockSize - plain.size() % kRc2BlockSize;
  std::string bytes(plain);
  bytes.append(padding, static_cast<char>(padding));
  rc2_->Encrypt(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
  return bytes;
}

std::string TCrypt::EncryptBytes(std::string_view plain) const {
  // The trailer holds the length in 32 bits, so longer input cannot be recorded.
  if (plain.size() > UINT32_MAX) throw CryptError("Crypt error: file too large for the format");
  return EncryptBuffer(plain) + LittleEndian32(static_cast<uint32_t>(plain.size()));
}

void TCrypt::EncryptFile(const std::string& plain_path, const std::string& enciphered_path) const {
  WriteFileAtomically(enciphered_path, EncryptBytes(ReadFileBytes(plain_path)));
}

// The two words must match exactly, case included; any other word, the empty one too, is used as
// the key itself.
std::string KeyFromWord(std::string_view word) {
  if (word == "access") return std::string(kAccessListKey);
  if (word == "provisioning") return std::string(kProvisioningKey);
  return std::string(word);
}

}  // namespace sm
