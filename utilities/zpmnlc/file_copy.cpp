/*
 * Copies block by block and lets a single flag carry any failure to the end, where the partial
 * copy is removed.
 */
#include "utilities/zpmnlc/file_copy.h"

#include <vector>

#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"

namespace zpm {

bool CopyIntoNewFile(DosFile& in, std::string_view to) {
  DosFile out = DosFile::Create(to, Share::kExclusive);
  std::vector<char> block(size_t{1} << 20);
  bool ok = in.is_open() && out.is_open() && in.Seek(0);
  for (int64_t n = 0; ok && (n = in.Read(block.data(), block.size())) != 0;) {
    // A negative count is a read error; a short write fails too.
    ok = n > 0 && out.Write(block.data(), static_cast<size_t>(n)) == n;
  }
  ok = ok && out.Sync() && out.Close();
  if (!ok) RemoveFile(HostPath(to));
  return ok;
}

}  // namespace zpm
