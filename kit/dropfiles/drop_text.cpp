#include "kit/dropfiles/drop_text.h"

#include "kit/dropfiles/session_record.h"

namespace velmor {

int16_t flag_from_yes(std::string_view line) { return line == "Y" ? flag_on : flag_off; }

std::string yes_no(int16_t flag) { return flag != flag_off ? "Y" : "N"; }

}  // namespace velmor
