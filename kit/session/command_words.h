// The door's command line word by word. On Linux the BBS hands the door its arguments one by one
// (joined here by blanks), so a switch is a whole word in any case, never a part of a path:
// /usr/local/etc/velmor/node1.cfg holds neither LOCAL nor /FD.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmor {

// The words of the command line, up to the first CR or NUL as DOS ends a command tail.
std::vector<std::string> command_words(std::string_view command_line);

// True when one of the words is `word` (given in upper case), in any case.
bool has_command_word(std::string_view command_line, std::string_view word);

// The drop file that the command line names after the configuration file, which overrides the
// configuration's line 1: the first later word whose name ends as a drop file the door reads ends
// (DOOR.SYS, door32.sys, DORINFO1.DEF, ...), kept in its own case; "" when there is none. No switch
// (LOCAL, /FD, /NA, /<irq>) and no option ("-...") ends so.
std::string drop_file_word(std::string_view command_line);

}  // namespace velmor
