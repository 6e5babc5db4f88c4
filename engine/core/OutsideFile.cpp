/*
 * Loads a whole file into memory under a size limit and checks how deeply JSON text nests before a
 * parser sees it. The two functions share no state: a caller reads first, then passes the text to
 * the scan if it is JSON.
 */
#include "engine/core/OutsideFile.h"

#include <fstream>

namespace eng {

bool OutsideFile::Read(const std::string& path, size_t maxBytes, std::string& out,
                       std::string& error) {
    out.clear();
    // Opening at the end makes tellg give the size, which is checked before any memory is taken.
    // An empty file succeeds with empty output.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0) {
        error = "cannot read the file";
        return false;
    }
    if (static_cast<unsigned long long>(size) > maxBytes) {
        error = "the file is " + std::to_string(size) + " bytes, more than the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(out.data(), static_cast<std::streamsize>(size))) {
        out.clear();
        error = "cannot read the file";
        return false;
    }
    return true;
}

std::string OutsideFile::JsonNestingError(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    size_t line = 1, column = 0;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        // Brackets inside a string don't count, and an escaped quote doesn't end it.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth)
                    return "nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                           std::to_string(line) + ", column " + std::to_string(column);
                break;
            case ']':
            case '}':
                // Stray closers stop at zero; a negative depth would let later nesting exceed the
                // limit.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return {};
}

}  // namespace eng
