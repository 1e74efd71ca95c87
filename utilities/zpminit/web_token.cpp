/*
 * Supplies the token file as one entry for the installation writer: a test whether the token on
 * disk can stay, and a writer that makes a new one. The advice printed at the end names the same
 * file and port from the shared constants.
 */
#include "utilities/zpminit/web_token.h"

#include <cstdint>
#include <fstream>
#include <span>

#include "foundation/records/status_file_names.h"
#include "platform/files/dos_file.h"
#include "platform/files/file_status.h"
#include "platform/process/random_bytes.h"

namespace zpm::init {
namespace {

// A kept token is used as it is, unless others may read it: then it is no secret.
bool UsableToken(const std::string& host_path) {
  std::ifstream in(host_path);
  std::string token;
  std::getline(in, token);
  // A file that cannot be opened leaves token empty, so the length test refuses it. Each random
  // byte takes two hex digits, hence twice kWebTokenBytes; a longer first line passes too.
  return token.size() >= 2 * status_file::kWebTokenBytes && !OthersMayAccess(host_path);
}

bool WriteToken(const std::string& host_path) {
  std::optional<std::string> token = RandomHex(status_file::kWebTokenBytes);
  if (!token) return false;
  std::string text = *token + "\n";
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return ReplacePrivateFileAtomically(host_path, bytes);
}

}  // namespace

InstallationFile WebTokenFile() {
  return {std::string(status_file::kWebTokenFileName), UsableToken, WriteToken};
}

void AdviseWeb(const std::string& root, std::ostream& out) {
  out << "The status page: zpmweb --home " << root
      << " serves http://127.0.0.1:" << status_file::kWebPort
      << "/ (the unit zpmweb.service beside zpmgr.service);\n"
      << "another address (--listen 0.0.0.0:" << status_file::kWebPort << ") needs the token in "
      << root << "/" << status_file::kWebTokenFileName << " (zpmweb --link prints a login link).\n";
}

}  // namespace zpm::init
