// The provisioning files delivered with a new installation, both ways:
// sminit.dat (enciphered with the provisioning key) names the server user
// and registers sites; smsitedata.dat (plain) registers one site and carries
// its files. Strings are length-prefixed fields: byte 0 holds the length L
// (at most the field size - 1), bytes 1..L the characters.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sm {

inline constexpr const char* kInitFileName = "sminit.dat";
inline constexpr const char* kSiteDataFileName = "smsitedata.dat";
inline constexpr std::string_view kSiteDataHeader = "Stallminder Data Structure";
constexpr uint32_t kMaxEmbeddedFileBytes = 35000;

// A provisioning file that does not keep to its format.
class ProvisioningError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ProvisionedSite {
  std::string name;  // at most 15 characters in sminit.dat, 20 in smsitedata.dat
  std::string id;    // at most 5, resp. 6
  int32_t server_index = 0;
};

struct InitFile {
  std::string user;      // at most 20 characters
  std::string password;  // at most 15
  std::vector<ProvisionedSite> sites;
};

struct EmbeddedFile {
  std::string name;  // at most 30 characters
  std::string bytes;  // at most kMaxEmbeddedFileBytes
};

struct SiteDataFile {
  ProvisionedSite site;
  std::vector<EmbeddedFile> files;
};

// The deciphered sminit.dat, read whole: a length byte beyond its field or
// a file that ends inside a record throws ProvisioningError.
InitFile ParseInitFile(std::string_view plain);
// Plain bytes; throws ProvisioningError for a value too long for its field.
std::string InitFileBytes(const InitFile& init);

// A smsitedata.dat read whole: another header throws "Unsupported file
// type"; a field, a content length beyond 35,000 bytes or a record running
// past the end throws ProvisioningError.
SiteDataFile ParseSiteDataFile(std::string_view bytes);
std::string SiteDataFileBytes(const SiteDataFile& data);

// Where an embedded file goes, relative to the site folder: "csvdata/",
// "batches/", "smcdata/" or "" by its extension. The template smt.dat goes
// to the Main Logging Directory instead (IsTemplateName).
std::string EmbeddedFileSubfolder(std::string_view name);
bool IsTemplateName(std::string_view name);

}  // namespace sm
