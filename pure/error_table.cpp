/*
 * Looks up the display text of an error number in a fixed table.
 */
#include "pure/error_table.h"

#include <array>
#include <utility>

namespace velmor {

std::string error_text(int16_t number) {
  // The size must match the number of entries: with fewer, the rest would be filled with number 0
  // and a null text, which a lookup of 0 would then find.
  static constexpr std::array<std::pair<int16_t, const char*>, 31> table{{
      {1, "NEXT without FOR"},    {2, "Syntax Error"},           {3, "RETURN without GOSUB"},
      {4, "Out of DATA"},         {5, "Illegal Function Call"},  {6, "Overflow"},
      {7, "Out of Memory"},       {9, "Subscript out of range"}, {10, "Duplicate Definition"},
      {11, "Division by Zero"},   {13, "Type Mismatch"},         {14, "Out of String Space"},
      {24, "Device Timeout"},     {26, "FOR without NEXT"},      {29, "WHILE without WEND"},
      {30, "WEND without WHILE"}, {50, "FIELD overflow"},        {52, "Bad File Number"},
      {53, "File not found"},     {54, "Bad File Mode"},         {55, "File already OPEN"},
      {57, "Device I/O Error"},   {58, "File Already Exists"},   {61, "Disk Full"},
      {62, "Input Past End"},     {63, "Bad record number"},     {64, "Bad file name"},
      {68, "Device unavailable"}, {70, "Permission denied"},     {75, "Path/File access error"},
      {76, "Path not found"},
  }};
  // The numbers have gaps, so they are compared one by one instead of used as an index; 8, for
  // example, falls through to the default text.
  for (const auto& [n, text] : table)
    if (n == number) return text;
  return "Undefined error";
}

}  // namespace velmor
