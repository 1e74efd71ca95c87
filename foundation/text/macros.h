// Environment macros ($[NAME]) and node macros ($NODE$, $TASK$, $[PADNODE],
// $[PADTASK]) in configured paths, names and texts.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// Replaces every $[NAME] by the value of the environment variable NAME, in the case
// it is set in (nothing when unset): the value may name a host path that other
// programs open as written. A value that names an existing directory or file and does
// not end in a separator gets a "\" when the text after the macro does not start
// with one. "$[" without a name and a closing bracket stops the expansion there.
std::string ExpandEnvironment(std::string_view text);

// The form for texts that name nothing on the host (a node's status text): the
// values are inserted with a..z upper-cased.
std::string ExpandEnvironmentFolded(std::string_view text);

// Replaces every occurrence of the four node macros for node n, in the order
// $NODE$, $TASK$, $[PADNODE], $[PADTASK] (case as written).
std::string ExpandNode(std::string_view text, int node);

// The function-key form: the macros are found without regard to case and only the
// first occurrence of each is replaced.
std::string ExpandNodeFirst(std::string_view text, int node);

}  // namespace zpm
