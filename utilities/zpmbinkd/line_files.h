// Makes the files of the node lines say what binkd does: the Mailer alive semaphore
// of every line while binkd runs, and on a line that holds a session its Mail session
// semaphore and, once the remote is known, the work file with the remote's session
// key. Only what changed is touched; the first showing looks at the disk itself and
// removes what no session explains (left by an earlier run).
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "foundation/text/fido_address.h"
#include "utilities/zpmbinkd/line_names.h"

namespace zpm {

struct LineWant {
  bool alive = false;
  bool in_session = false;
  std::optional<FidoAddress> remote;  // the work file's remote; none: no work file
  bool operator==(const LineWant&) const = default;
};

class LineFiles {
 public:
  // Problems (a name that cannot be made) are told once each on out.
  LineFiles(std::vector<LineNames> names, std::ostream& out);

  const std::vector<LineNames>& names() const { return names_; }
  // wants holds one entry per line.
  void Show(const std::vector<LineWant>& wants);
  // Removes every file of the lines: the bridge ends, or the names change.
  void Clear();
  // Clears the files under the old names and takes new ones for the same lines; the
  // next Show looks at the disk again.
  void Rename(std::vector<LineNames> names);

 private:
  void ShowLine(size_t line, const LineWant& want);
  void Switch(const std::string& name, bool on, bool settled);
  void RemoveStrayWorkFiles(const LineNames& line, const std::string& keep);

  std::vector<LineNames> names_;
  std::vector<std::optional<LineWant>> shown_;  // none: the disk is not known yet
  std::ostream& out_;
  std::set<std::string> told_;
};

}  // namespace zpm
