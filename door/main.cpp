// velmor: the Top Ten door. The BBS starts it with the configuration file's name first on the
// command line, then the drop file's path where the BBS passes it, and any of LOCAL, /FD, /<irq>,
// %IRQ% and /NA. The sysop runs it with --check to
// try a node, and with --watch to see and serve a node whose door has no terminal.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "door/door.h"
#include "door/node_check.h"
#include "kit/session/command_words.h"
#include "kit/session/session_end.h"
#include "kit/session/sysop_keys.h"
#include "kit/text/string_functions.h"
#include "platform/line_driver.h"
#include "platform/linux_platform.h"
#include "platform/locked_file.h"
#include "platform/program_questions.h"
#include "platform/standard_descriptors.h"
#include "watch/watcher.h"

namespace {

constexpr std::string_view usage =
    "Usage: velmor CONFIG [DROPFILE] [/FD] [LOCAL] [/NA]\n"
    "       velmor --check CONFIG [DROPFILE] [/FD]\n"
    "       velmor --watch [NODE]\n"
    "       velmor --help | --version\n";

constexpr std::string_view what_it_does =
    "Vellimor's Top Ten: a BBS door that shows the caller a menu of Top Ten lists and the list the\n"
    "caller picks, in ANSI colour, mirrored on the sysop's local screen with two status lines. It\n"
    "reads the caller from the drop file the BBS wrote, and writes the minutes and level back.\n"
    "\n"
    "  CONFIG     the door's configuration file; its first line names the drop file\n"
    "  DROPFILE   the drop file's path, where the BBS passes it (e.g. /srv/bbs/node3/door.sys):\n"
    "             used instead of the configuration's first line, so one file serves every node;\n"
    "             it is the argument whose name ends as a drop file does (DOOR.SYS, door32.sys, ...)\n"
    "  /FD        the caller is on standard input and output (a pty, a socket or pipes)\n"
    "             without it, on serial port n of the drop file (VELMOR_COM<n>, else /dev/ttyS<n-1>)\n"
    "  LOCAL      a sysop's session on this terminal, without a drop file\n"
    "  /NA        ANSI on for callers whose terminal does not answer the ANSI query\n"
    "  --check CONFIG [DROPFILE] [/FD]  tries the node as the door would see it, with no caller, and says\n"
    "             what is wrong; exit status 0 when a caller could be served. Nothing is written.\n"
    "  --watch [NODE]  in the door's directory: shows the screen of the node's door, which has no\n"
    "             terminal of its own (/FD), and takes the sysop's keys for it; Ctrl-] leaves.\n"
    "             Without NODE, lists the nodes that can be watched.\n"
    "  -h, --help this text;  --version  the program's version\n"
    "\n"
    "The BBS starts the door in the door's directory, which holds the title screens velmor and\n"
    "velmorg, the list index tentrix.idx and the configuration. See velmor(1).\n";

// The sysop's keys on the local screen (or a watcher's), from the kit's table of them.
std::string sysop_keys_help() {
  constexpr size_t keys_width = 14;
  std::string text = "\nThe sysop's keys:\n";
  for (const velmor::SysopKey& k : velmor::sysop_keys())
    if (!k.help.empty())
      text += "  " + std::string(k.help_keys) +
              std::string(keys_width - std::min(k.help_keys.size(), keys_width - 2), ' ') + std::string(k.help) + "\n";
  return text;
}

// What is wrong with a command line the door cannot take; "" when it can. An option word is never
// taken as a configuration file's name, so a mistyped option writes nothing, not even TAMBLN.ERR.
std::string command_line_problem(int argc, char** argv) {
  if (argc < 2) return "";
  const std::string_view first = argv[1];
  const bool no_file = argc < 3 || argv[2][0] == '-' || velmor::upper_case(argv[2]) == "/FD";
  if (first == "--check" && no_file) return "--check needs the node's configuration file";
  if (first == "--watch" && argc > 3) return "--watch takes one node at most";
  const bool known = first == "--check" || first == "--watch";
  const std::string_view option = velmor::first_option_word(argc, argv, known ? 2 : 1);
  return option.empty() ? "" : "unknown option " + std::string(option);
}

// velmor --watch [NODE]: the listing, or a watch until the sysop leaves; the exit status.
int watch(int argc, char** argv) {
  if (argc == 2) {
    const std::string nodes = velmor::watchable_nodes();
    std::fputs(nodes.empty() ? "No node can be watched from this directory.\n" : nodes.c_str(), stdout);
    return 0;
  }
  const velmor::WatchEnd end = velmor::watch_node(argv[2]);
  std::fprintf(end.status == 0 ? stdout : stderr, "%s\n", end.message.c_str());
  return end.status;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that nothing the door opens can take the number of a closed standard handle.
  const velmor::ClosedStandardHandles closed = velmor::reopen_closed_standard_handles();
  const std::string version = "velmor " + velmor::trim_blanks(velmor::program_version);
  const std::string help = std::string(what_it_does) + sysop_keys_help();
  if (velmor::answered_a_question(argc, argv, {.usage = usage, .help = help, .version = version})) return 0;
  if (const std::string problem = command_line_problem(argc, argv); !problem.empty())
    return velmor::refuse_command_line("velmor", problem, usage);
  if ((argc == 2 || argc == 3) && std::string_view(argv[1]) == "--watch") return watch(argc, argv);
  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  if (argc >= 3 && std::string_view(argv[1]) == "--check") {
    const std::string checked = command_line.substr(command_line.find(' ') + 1);  // CONFIG and what follows
    velmor::LinuxPlatform os({.headless = true, .closed = closed});
    velmor::Kit kit(os);
    return velmor::check_node(kit,
                              {.config_name = argv[2],
                               .drop_file = velmor::drop_file_word(checked),
                               .standard_handles = velmor::has_command_word(checked, "/FD")},
                              std::cout)
               ? 0
               : 1;
  }

  velmor::install_hangup_signals();
  // A BBS may run its doors under a file-size limit: the drop file's write-back then fails as on a
  // full disk, and takes its temporary file away, instead of the door being killed.
  velmor::treat_file_size_limit_as_failure();
  // With /FD the standard handles are the caller's line: the door draws nothing on them.
  const bool standard_handles = velmor::has_command_word(command_line, "/FD");
  velmor::LinuxPlatform os({.headless = standard_handles, .closed = closed});
  velmor::Kit kit(os);
  return velmor::run_with_endings(kit, [&] { velmor::run_door(kit, command_line); });
}
