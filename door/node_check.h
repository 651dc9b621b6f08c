// velmor --check: a node tried as the door would see it at the start of a visit, without a caller,
// saying in plain words what it found and what is wrong. Nothing is written.
#pragma once
#include <ostream>
#include <string>

#include "kit/kit.h"

namespace velmor {

struct NodeCheckOptions {
  std::string config_name;        // the configuration file, as the BBS would name it to the door
  std::string drop_file = {};     // the drop file named on the command line instead of line 1; "" for none
  bool standard_handles = false;  // checked as for /FD, where the door needs no terminal of its own
};

// Writes one line a finding on `out` ("ok", "note" or "problem" first); true when a caller could
// be served.
bool check_node(Kit& kit, const NodeCheckOptions& options, std::ostream& out);

}  // namespace velmor
