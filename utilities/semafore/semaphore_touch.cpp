#include "utilities/semafore/semaphore_touch.h"

#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

// The name in the message is the host path, as the sysop finds it on disk.
TouchOutcome Failure(std::string_view verb, std::string_view spec, std::string_view reason) {
  std::string text = "Unable to " + std::string(verb) + " '" + HostPath(spec) + "': ";
  return {TouchResult::kFailed, text + std::string(reason)};
}

TouchOutcome Touch(std::string_view spec, const FoundFile& found, const Clock& clock) {
  // The name comes from the search result, since spec may hold wildcards; the directory comes from
  // spec.
  std::string name = SplitPath(spec).dir + found.name;
  int error = 0;
  // Read access is enough because the contents stay as they are; the open file supplies the host
  // path to stamp.
  DosFile file = DosFile::Open(name, Access::kRead, Share::kDenyNone, &error);
  if (!file.is_open()) return Failure("open", name, DosErrorText(error));
  LocalTime now = clock.Now();
  // The last argument is in nanoseconds: 250 ms becomes 250,000,000.
  bool stamped = SetHostFileTime(file.host_path().c_str(), ToUnixTime(now),
                                 static_cast<long>(now.millisecond) * 1000000L);
  file.Close();
  if (!stamped) return Failure("touch", name, "Access denied");
  return {TouchResult::kTouched, {}};
}

TouchOutcome Create(std::string_view spec) {
  // DOS refuses such names; here they would make a file that every search matches.
  if (HasWildcards(spec)) return Failure("create", spec, "Invalid file name");
  // What the search did not admit (a hidden or special file, a directory, a symbolic
  // link that leads nowhere) is left alone: "Access denied".
  int error = 0;
  DosFile file = DosFile::CreateNew(spec, Share::kDenyNone, &error);
  if (!file.is_open()) return Failure("create", spec, DosErrorText(error));
  if (!file.Close()) return Failure("close", spec, "Access denied");
  return {TouchResult::kCreated, {}};
}

}  // namespace

TouchOutcome CreateOrTouch(std::string_view spec, const Clock& clock) {
  if (auto found = FindFirst(spec, attr::kNormal)) return Touch(spec, *found, clock);
  return Create(spec);
}

}  // namespace zpm
