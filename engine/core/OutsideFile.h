// Reading files that come from outside the program (scenes, templates, clips, sounds): every
// one is read whole, so each reader caps its size, and JSON readers cap the nesting before a
// parser builds (and later copies or prints, recursively) a tree from it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

class OutsideFile {
  public:
    /// Deep enough for any file the game writes; shallow enough that the recursive copy and print
    /// of a parsed tree stay far from the stack's end.
    static constexpr int kMaxJsonDepth = 100;

    /// Reads the whole file into `out` unless it is larger than `maxBytes`. On failure `out` is
    /// empty and `error` says why without naming the file ("cannot open the file", "the file is
    /// 70000000 bytes, more than the limit of 67108864").
    static bool Read(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& error);

    /// Scans JSON text, outside strings, for arrays and objects nested deeper than `maxDepth`.
    /// Empty when the text stays within; otherwise the fault without the file name ("nested
    /// deeper than 100 levels at line 1, column 112"). Syntax is the parser's concern: the scan
    /// only counts brackets, so it accepts whatever the parser would reject for other reasons.
    static std::string JsonNestingError(std::string_view text, int maxDepth = kMaxJsonDepth);
};

}  // namespace eng
