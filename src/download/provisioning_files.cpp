/*
 * Reads and writes two binary record formats: an init file holding a user, a password and a run of
 * sites, and a site data file holding a header, one site and embedded files. Strings sit in
 * fixed-width fields led by a length byte, and numbers are 4-byte little-endian. Reader throws
 * ProvisioningError when a record is cut short or a length exceeds its field.
 */
#include "download/provisioning_files.h"

#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

// The sizes include the length byte, so the 21-byte user field holds at most 20 characters.
constexpr size_t kUserField = 21, kPasswordField = 16, kInitSiteField = 16, kInitIdField = 6;
constexpr size_t kHeaderField = 31, kSiteNameField = 21, kSiteIdField = 7, kFileNameField = 31;

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return bytes_.size(); }

  std::string_view Take(size_t count) {
    // Compared with what remains, so pos_ + count cannot overflow.
    if (count > bytes_.size() - pos_) throw ProvisioningError("Provisioning file ends inside a record");
    std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
  }
  std::string Field(size_t size) {
    std::string_view field = Take(size);
    const auto length = static_cast<unsigned char>(field[0]);
    // In a 21-byte field, a length byte of 20 passes and 21 throws; the bytes after the value are
    // padding.
    if (length > size - 1) throw ProvisioningError("Provisioning file holds a value longer than its field");
    return std::string(field.substr(1, length));
  }
  uint32_t Word() {
    std::string_view w = Take(4);
    uint32_t v = 0;
    // Least significant byte first: bytes 0x01 0x00 0x00 0x00 read as 1.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(w[static_cast<size_t>(i)]);
    return v;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

void PutField(std::string& out, std::string_view value, size_t size) {
  if (value.size() > size - 1) throw ProvisioningError("Value too long for its field: " + std::string(value));
  out += static_cast<char>(value.size());
  out += value;
  // Zero padding fills the field: "abc" in a 7-byte field is 3, "abc", then three zero bytes.
  out.append(size - 1 - value.size(), '\0');
}

void PutWord(std::string& out, uint32_t v) {
  // Low byte first, matching Reader::Word.
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

InitFile ParseInitFile(std::string_view plain) {
  Reader r(plain);
  InitFile init;
  init.user = r.Field(kUserField);
  init.password = r.Field(kPasswordField);
  // Loops while at least two bytes remain, so a single trailing byte is left unread; the Size
  // check keeps Size() - 1 from wrapping on empty input.
  while (r.Size() > 0 && r.Position() < r.Size() - 1) {
    ProvisionedSite site;
    site.name = r.Field(kInitSiteField);
    site.id = r.Field(kInitIdField);
    site.server_index = static_cast<int32_t>(r.Word());
    init.sites.push_back(std::move(site));
  }
  return init;
}

std::string InitFileBytes(const InitFile& init) {
  std::string out;
  PutField(out, init.user, kUserField);
  PutField(out, init.password, kPasswordField);
  for (const ProvisionedSite& site : init.sites) {
    PutField(out, site.name, kInitSiteField);
    PutField(out, site.id, kInitIdField);
    PutWord(out, static_cast<uint32_t>(site.server_index));
  }
  return out;
}

SiteDataFile ParseSiteDataFile(std::string_view bytes) {
  Reader r(bytes);
  std::string header;
  // A header cut short is reported as an unsupported type, like a wrong header.
  try {
    header = r.Field(kHeaderField);
  } catch (const ProvisioningError&) {
    throw ProvisioningError("Unsupported file type");
  }
  if (header != kSiteDataHeader) throw ProvisioningError("Unsupported file type");
  SiteDataFile data;
  data.site.name = r.Field(kSiteNameField);
  data.site.id = r.Field(kSiteIdField);
  data.site.server_index = static_cast<int32_t>(r.Word());
  while (r.Size() > 0 && r.Position() < r.Size() - 1) {
    EmbeddedFile file;
    file.name = r.Field(kFileNameField);
    const uint32_t length = r.Word();
    // The length is checked before Take so an oversized value gets its own message; Take still
    // throws when fewer bytes remain.
    if (length > kMaxEmbeddedFileBytes)
      throw ProvisioningError("Embedded file longer than " + std::to_string(kMaxEmbeddedFileBytes) + " bytes: " + file.name);
    file.bytes = std::string(r.Take(length));
    data.files.push_back(std::move(file));
  }
  return data;
}

std::string SiteDataFileBytes(const SiteDataFile& data) {
  std::string out;
  PutField(out, kSiteDataHeader, kHeaderField);
  PutField(out, data.site.name, kSiteNameField);
  PutField(out, data.site.id, kSiteIdField);
  PutWord(out, static_cast<uint32_t>(data.site.server_index));
  for (const EmbeddedFile& file : data.files) {
    // Checked before writing, so the length always fits its 4-byte word.
    if (file.bytes.size() > kMaxEmbeddedFileBytes) throw ProvisioningError("Embedded file too long: " + file.name);
    PutField(out, file.name, kFileNameField);
    PutWord(out, static_cast<uint32_t>(file.bytes.size()));
    out += file.bytes;
  }
  return out;
}

// Compared case-insensitively.
bool IsTemplateName(std::string_view name) { return ToLowerAscii(name) == "smt.dat"; }

std::string EmbeddedFileSubfolder(std::string_view name) {
  // The extension is upper-cased: "x.csv" goes to "csvdata/"; an unknown extension gives "".
  const std::string ext = ToUpperAscii(ExtensionOf(name));
  if (ext == "CSV") return "csvdata/";
  if (ext == "BCH") return "batches/";
  if (ext == "SMC") return "smcdata/";
  return "";
}

}  // namespace sm
